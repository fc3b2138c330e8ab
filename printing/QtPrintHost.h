#pragma once
// The print run in the program: the printer defaults of the application, the printer dialog
// and the load-paper prompt through ui::Current(), Qt's printers (QtPrinterDevice), a
// "Printing" status window whose Cancel works while a sheet is rendered and spooled, and
// the main window disabled meanwhile.
#include "platform/Ui.h"
#include "printing/PrintStatusDialog.h"
#include "printing/core/PrintJob.h"

#include <QPointer>

#include <functional>

class PrinterDefaults;
class QWidget;

class QtPrintHost : public PrintHost {
public:
    // mainWindow is disabled while a sheet prints (may be null); endPrinting runs after each
    // sheet's document (the frame shows its bars again).
    QtPrintHost(PrinterDefaults& defaults, QWidget* mainWindow,
                std::function<void()> endPrinting = {});
    ~QtPrintHost() override;

    std::unique_ptr<Printer> PreparePrinting(const LabelTemplate& jobTemplate,
                                             bool direct) override;
    void SetPrinterDeviceName(const QString& name) override;
    QString PrinterDeviceName() const override;
    bool PromptLoadPaper(const QString& text) override;
    bool BeginPrinting(Printer& printer, const QString& documentName) override;
    void SetStatusPage(int page) override;
    void RunPumping(const std::function<void()>& work) override;
    bool UserAborted() override;
    void EndPrinting() override;
    void ReportFailure(const QString& text) override;

    // The status window while a sheet prints, or null.
    PrintStatusDialog* StatusWindow() const { return status_.data(); }

private:
    // The file the file dialog proposes for the next sheet printed to a file in this run.
    QString ProposedFile() const;

    PrinterDefaults& defaults_;
    QPointer<QWidget> mainWindow_;
    std::function<void()> endPrinting_;
    ui::PrinterChoice choice_; // the run's answer to the printer dialog
    int fileSheets_ = 0;       // sheets of the run given a file so far
    QString firstFile_;        // the file the run's first such sheet went into
    QPointer<PrintStatusDialog> status_;
};
