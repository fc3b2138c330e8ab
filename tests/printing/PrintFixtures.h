#pragma once
// What the print tests share: a printer that records every call and keeps every page as an
// image of the whole sheet, a host that answers the run's questions from a script, and a
// project over the print tests' catalogue shown by a page editor.
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/LabelContext.h"
#include "platform/Printer.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "printing/core/PrintJob.h"
#include "view/PageEditor.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace printtest {

// A sheet's paper in device pixels, and what was drawn where.
struct RecordedPage {
    QImage sheet; // the whole sheet, white paper; drawing lands at the printable area
    DevMode mode;
    std::vector<QRect> targets; // StretchBlt targets, from the drawing origin
};

struct RecordedDoc {
    QString name;
    QString printer;
    std::vector<RecordedPage> pages;
    bool ended = false;
    bool aborted = false;
};

// Shared by the printers of one run, so a test sees every sheet.
struct PrintLog {
    std::vector<RecordedDoc> docs;
    QStringList calls; // "StartDoc", "ResetDC 9/1", "StartPage", ...
    int dpi = 50;
    int offsetX = 0; // device pixels
    int offsetY = 0;
    bool failStartDoc = false;
    bool failEndDoc = false;
};

class RecordingPrinter : public Printer {
public:
    RecordingPrinter(PrintLog& log, QString name) : log_(log), name_(std::move(name)) {}
    QString DeviceName() const override { return name_; }
    QString OutputFile() const override { return {}; }
    Result<> ResetDC(const DevMode& mode) override;
    DevMode Mode() const override { return mode_; }
    int LogPixelsX() const override { return log_.dpi; }
    int LogPixelsY() const override { return log_.dpi; }
    int PhysicalOffsetX() const override { return log_.offsetX; }
    int PhysicalOffsetY() const override { return log_.offsetY; }
    Result<> StartDoc(const QString& documentName) override;
    Result<> StartPage() override;
    void StretchBlt(const QImage& bitmap, const QRect& target) override;
    Result<> EndPage() override;
    Result<> EndDoc() override;
    void AbortDoc() override;

private:
    PrintLog& log_;
    QString name_;
    DevMode mode_;
};

// Answers a run's questions: the printer dialog (cancelled when asked to), the load-paper
// prompt (answers queued; Print when none is left), the status window's Cancel (pressed while
// the given sheet, counted from 1, renders), and records what it was asked.
class ScriptedHost : public PrintHost {
public:
    explicit ScriptedHost(PrintLog& log) : log_(log) {}

    bool cancelPrinterDialog = false;
    std::deque<bool> promptAnswers;
    int abortDuringSheet = 0;
    bool cancelFileDialog = false;

    QStringList events; // "dialog", "direct", "prompt:<text>", "begin:<name>", "end", ...
    int printerDialogs = 0;
    std::vector<LabelTemplate> preparedFor;

    std::unique_ptr<Printer> PreparePrinting(const LabelTemplate& jobTemplate,
                                             bool direct) override;
    void SetPrinterDeviceName(const QString& name) override { deviceName_ = name; }
    QString PrinterDeviceName() const override { return deviceName_; }
    bool PromptLoadPaper(const QString& text) override;
    bool BeginPrinting(Printer& printer, const QString& documentName) override;
    void SetStatusPage(int page) override { events << QStringLiteral("page:%1").arg(page); }
    void RunPumping(const std::function<void()>& work) override;
    bool UserAborted() override { return aborted_; }
    void EndPrinting() override;
    void ReportFailure(const QString& text) override;

private:
    PrintLog& log_;
    QString deviceName_;
    int sheet_ = 0;
    bool aborted_ = false;
};

// A project of a label type over tests/data/catalogue/print.ani, shown by an editor.
struct PrintDesk {
    LabelTemplateCatalogue catalogue;
    CatalogueLabelContext context;
    CVellumarkDoc doc;
    PageEditor editor;

    explicit PrintDesk(int labelType = StandardCd);
    CoverPage& PageAt(int index) { return *doc.Pages().at(index); }
    // Gives the page at index another template, as the paper-type bar does.
    void UseTemplate(int index, int templateId);
    // Fills every page with its own background colour (disc red, second page green, third
    // blue) and takes its border off.
    void ColourPages();
};

constexpr QRgb kDiscColour = qRgb(255, 0, 0);
constexpr QRgb kSecondColour = qRgb(0, 160, 0);
constexpr QRgb kThirdColour = qRgb(0, 0, 255);

// The bounding box of the pixels within tolerance of colour, or an empty rectangle.
QRect InkBox(const QImage& image, QRgb colour, int tolerance = 60);

} // namespace printtest
