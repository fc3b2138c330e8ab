/*
 * Runs the interactive print job with nothing interactive. ExportHost answers every prompt yes,
 * runs work at once and records the first failure reported. Each PreparePrinting call gets a new
 * SheetOfPdf, and all of them write into one PdfSheetWriter. ExportPdf builds an editor on the
 * document, selects all pages of its label type and prints, and it finishes the PDF only after
 * that. Any failure before Finish leaves the writer to its destructor, which cancels the temporary
 * file.
 */
#include "printing/core/ExportPdf.h"

#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "printing/core/PdfSheetWriter.h"
#include "view/PageEditor.h"

namespace {

// One sheet's view of the shared PDF writer: the run ends each sheet's document, the file
// goes on.
class SheetOfPdf : public Printer {
public:
    // Holds only a reference; the PdfSheetWriter must outlive it.
    explicit SheetOfPdf(PdfSheetWriter& pdf) : pdf_(pdf) {}
    QString DeviceName() const override { return pdf_.DeviceName(); }
    QString OutputFile() const override { return pdf_.OutputFile(); }
    Result<> ResetDC(const DevMode& mode) override { return pdf_.ResetDC(mode); }
    DevMode Mode() const override { return pdf_.Mode(); }
    int LogPixelsX() const override { return pdf_.LogPixelsX(); }
    int LogPixelsY() const override { return pdf_.LogPixelsY(); }
    // The PDF page is laid out with zero margins, so drawing starts at the paper's corner.
    int PhysicalOffsetX() const override { return 0; }
    int PhysicalOffsetY() const override { return 0; }
    // PdfSheetWriter::StartDoc opens the file only on the first call, so later sheets add pages to
    // the same document.
    Result<> StartDoc(const QString& name) override { return pdf_.StartDoc(name); }
    Result<> StartPage() override { return pdf_.StartPage(); }
    void StretchBlt(const QImage& bitmap, const QRect& target) override {
        pdf_.StretchBlt(bitmap, target);
    }
    Result<> EndPage() override { return pdf_.EndPage(); }
    Result<> EndDoc() override { return pdf_.EndDoc(); }
    void AbortDoc() override { pdf_.AbortDoc(); }

private:
    PdfSheetWriter& pdf_;
};

// Answers the run without a user: the PDF is the printer, every sheet is printed.
class ExportHost : public PrintHost {
public:
    explicit ExportHost(PdfSheetWriter& pdf) : pdf_(pdf) {}

    // Each call gets a new view of the same writer; the template and flag are ignored.
    std::unique_ptr<Printer> PreparePrinting(const LabelTemplate&, bool) override {
        return std::make_unique<SheetOfPdf>(pdf_);
    }
    void SetPrinterDeviceName(const QString& name) override { printerName_ = name; }
    QString PrinterDeviceName() const override { return printerName_; }
    bool PromptLoadPaper(const QString&) override { return true; }
    bool BeginPrinting(Printer&, const QString&) override { return true; }
    void SetStatusPage(int) override {}
    // Runs work synchronously, with no event pumping between steps.
    void RunPumping(const std::function<void()>& work) override { work(); }
    bool UserAborted() override { return false; }
    void EndPrinting() override {}
    // Keeps only the first failure; later reports are dropped.
    void ReportFailure(const QString& text) override {
        if (failure_.isEmpty()) failure_ = text;
    }
    const QString& FailureText() const { return failure_; }

private:
    PdfSheetWriter& pdf_;
    QString printerName_;
    QString failure_;
};

} // namespace

// Example: a StandardCd project gets disc, front cover and back cover; any other type gets disc
// and case.
PrintSelections AllPagesOf(int labelType) {
    PrintSelections s;
    const bool standardCd = labelType == StandardCd;
    s.printDisc = true;
    s.printFrontCover = standardCd;
    s.printBackCover = standardCd;
    s.printCase = !standardCd;
    return s;
}

Result<std::vector<PrintedSheet>> ExportPdf(CVellumarkDoc& document, const QString& path, int dpi) {
    if (document.Pages().empty()) return Failure(QStringLiteral("The label has no pages."));
    PageEditor editor(&document);
    editor.OnInitialUpdate();
    MakePageCurrent(editor, 0);
    // pdf is declared before host and job, which hold references to it, so it is destroyed after
    // them.
    PdfSheetWriter pdf(path, dpi);
    ExportHost host(pdf);
    PrintJob job(editor, host);
    job.SetSelections(AllPagesOf(document.Context().CurrentLabelType()));
    job.PrintLabels();
    // A reported failure is checked before the per-sheet flags, so its message is the one
    // returned.
    if (!host.FailureText().isEmpty()) return Failure(host.FailureText());
    for (const PrintedSheet& sheet : job.Sheets())
        if (!sheet.printed) return Failure(QStringLiteral("A sheet could not be printed."));
    // Finish runs only after every sheet has printed. Returning earlier leaves the destructor to
    // cancel the temporary file, so nothing new appears at path.
    if (Result<> finished = pdf.Finish(); !finished) return finished.GetFailure();
    return job.Sheets();
}
