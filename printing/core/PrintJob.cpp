/*
 * Carries out a print run over an editor's pages. PrintLabels reads the templates of the disc,
 * back-or-case and front pages and decides which pages share a sheet. It then calls PrintSheet for
 * back or case, front and disc in that order. PrintSheet gets a printer from the host, shows the
 * page, may prompt for paper and starts the document, and PrintPages draws the page and any pages
 * sharing its sheet. OnPrepareDC gives the printer the template's settings and stores its offsets,
 * which OnPrint subtracts when it places the bitmap. The run's flags carry from one sheet to the
 * next.
 */
#include "printing/core/PrintJob.h"

#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "view/PageEditor.h"
#include "view/PageRenderer.h"
#include "view/PrintRender.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// The document name a printing system shows is kept this short.
constexpr int kMaxDocumentName = 31;

const CVellumarkDoc* DocumentOf(const PageEditor& editor) {
    return editor.Document();
}

std::int16_t To16(std::int32_t v) {
    // A value a device mode cannot hold is left to the printer.
    if (v < std::numeric_limits<std::int16_t>::min() ||
        v > std::numeric_limits<std::int16_t>::max())
        return 0;
    // For example, a paper size of 70000 becomes 0, while 9 stays 9.
    return static_cast<std::int16_t>(v);
}

} // namespace

void MakePageCurrent(PageEditor& editor, int index) {
    const CVellumarkDoc* doc = DocumentOf(editor);
    if (!doc || doc->Pages().empty()) return;
    // Out-of-range indexes are clamped: on a three-page project, index 5 shows index 2 and -1
    // shows index 0. The page number set below is 1-based, so index 2 is page 3.
    index = std::clamp(index, 0, static_cast<int>(doc->Pages().size()) - 1);
    editor.SetCurrentPageNumber(index + 1);
    editor.SwitchToPage(index);
    editor.ApplyPageTemplate();
}

void MakePageCurrent(PageEditor& editor, PagePosition position) {
    // Positions 1 to 3 become indexes 0 to 2, so Front on a two-page project clamps to index 1,
    // the last page.
    MakePageCurrent(editor, static_cast<int>(position) - 1);
}

int CurrentPageIndex(const PageEditor& editor) {
    const CVellumarkDoc* doc = DocumentOf(editor);
    // -1 when there is no document or the editor shows no page.
    return doc && editor.Page() ? doc->PageIndex(editor.Page()) : -1;
}

QString LoadPaperText(const LabelTemplate& t, const QString& printerName) {
    // A disc printed directly gets the disc wording, which has no [LABELPAPER], so the first
    // replace below finds nothing in it.
    QString text =
        t.isDirectToDisc != 0
            ? QStringLiteral("Please load a printable disc into your printer ([PRINTERNAME]).\n"
                             "You should refer to the printer's instruction manual to find out "
                             "how to do this.\n\nWhen you are ready press the 'Print' button "
                             "below.")
            : QStringLiteral("Please insert a sheet of '[LABELPAPER]' into your printer "
                             "([PRINTERNAME]).\n\nWhen you are ready press the 'Print' button "
                             "below.");
    // The paper's name first: a name that itself says [PRINTERNAME] is filled in too.
    text.replace(QStringLiteral("[LABELPAPER]"), t.friendlyName);
    text.replace(QStringLiteral("[PRINTERNAME]"), printerName);
    return text;
}

DevMode DevModeOf(const LabelTemplate& t) {
    DevMode mode;
    // Any other orientation, such as 3, becomes 0; paper size and tray are narrowed through To16.
    mode.orientation = (t.printOrientation == 1 || t.printOrientation == 2)
                           ? static_cast<std::int16_t>(t.printOrientation)
                           : std::int16_t{0};
    mode.paperSize = To16(t.paperSize);
    mode.defaultSource = To16(t.paperTray);
    mode.mediaType = t.paperType;
    return mode;
}

PrintJob::PrintJob(PageEditor& editor, PrintHost& host)
    : editor_(editor), host_(host), painter_(std::make_unique<BandPainter>()) {}

PrintJob::~PrintJob() = default;

LabelTemplate PrintJob::TemplateAt(PagePosition position) {
    MakePageCurrent(editor_, position);
    const CVellumarkDoc* doc = DocumentOf(editor_);
    const CoverPage* page = editor_.Page();
    return doc && page ? doc->Context().TemplateById(page->templateId) : LabelTemplate{};
}

void PrintJob::PrintLabels() {
    // The printer dialog is shown again for each run, and the sheets and cancel flag start empty;
    // promptEverySheet_ is worked out afresh below.
    sheets_.clear();
    skipPrinterDialog_ = false;
    printRunCancelled_ = false;
    const CVellumarkDoc* doc = DocumentOf(editor_);
    if (!doc || doc->Pages().empty() || !editor_.Page()) return;
    // Taken before TemplateAt, because reading each template makes its page current.
    const int remembered = CurrentPageIndex(editor_);

    // On a project with fewer pages, clamping makes a missing position read the last page's
    // template.
    const LabelTemplate a = TemplateAt(PagePosition::Disc);
    const LabelTemplate b = TemplateAt(PagePosition::CaseOrBack);
    const LabelTemplate c = TemplateAt(PagePosition::Front);
    MakePageCurrent(editor_, remembered);

    // Rows the Print dialog does not show for this project print nothing: ticked, a front
    // cover row of a two-page project would print its case a second time onto itself.
    PrintSelections s = selections_;
    // Three or more pages means separate covers; with two pages, only the case row can print. For
    // example, on a two-page project both cover flags become false and printCase stays as ticked.
    const bool standardCd = doc->Pages().size() >= 3;
    s.printFrontCover = s.printFrontCover && standardCd;
    s.printBackCover = s.printBackCover && standardCd;
    s.printCase = s.printCase && !standardCd;
    // Pages whose templates have the same id print on one sheet. Back and case exclude each other,
    // so at most one of the first two flags is true.
    discOnBackCoverSheet_ = s.printDisc && s.printBackCover && a.id == b.id;
    discOnCaseSheet_ = s.printDisc && s.printCase && a.id == b.id;
    discOnFrontCoverSheet_ = s.printDisc && s.printFrontCover && a.id == c.id;
    frontOnBackCoverSheet_ = s.printBackCover && s.printFrontCover && b.id == c.id;
    promptEverySheet_ = (s.printBackCover && b.showInsertPaperScreen != 0) ||
                        (s.printDisc && a.showInsertPaperScreen != 0) ||
                        (s.printFrontCover && c.showInsertPaperScreen != 0);

    // printRunCancelled_ is set only when a sheet's PreparePrinting returns null, so one dialog
    // cancel stops the sheets after it.
    if (s.printBackCover || s.printCase) PrintSheet(Sheet::CaseOrBack, b);
    if (s.printFrontCover && !frontOnBackCoverSheet_ && !printRunCancelled_)
        PrintSheet(Sheet::Front, c);
    // The disc gets its own sheet only when no other sheet carries it.
    if (s.printDisc && !discOnBackCoverSheet_ && !discOnCaseSheet_ && !discOnFrontCoverSheet_ &&
        !printRunCancelled_)
        PrintSheet(Sheet::Disc, a);

    MakePageCurrent(editor_, remembered);
}

void PrintJob::PrintSheet(Sheet sheet, const LabelTemplate& jobTemplate) {
    printRunCancelled_ = false;
    // Recorded before anything can fail, so a cancelled or skipped sheet still appears in Sheets
    // with printed false.
    sheets_.push_back(PrintedSheet{jobTemplate, {}, false});
    const std::unique_ptr<Printer> printer = host_.PreparePrinting(jobTemplate, skipPrinterDialog_);
    if (!printer) {
        printRunCancelled_ = true;
        return;
    }
    switch (sheet) {
    case Sheet::CaseOrBack: MakePageCurrent(editor_, PagePosition::CaseOrBack); break;
    case Sheet::Front: MakePageCurrent(editor_, PagePosition::Front); break;
    case Sheet::Disc: MakePageCurrent(editor_, PagePosition::Disc); break;
    }
    // After the first printer, later sheets of the run are made with the direct flag, which skips
    // the dialog.
    skipPrinterDialog_ = true;
    host_.SetPrinterDeviceName(printer->DeviceName());

    if (jobTemplate.showInsertPaperScreen != 0 || promptEverySheet_) {
        const LabelTemplate current =
            DocumentOf(editor_)->Context().TemplateById(editor_.Page()->templateId);
        // Once any sheet has prompted, every later sheet prompts as well. The text uses the
        // template of the page just made current.
        promptEverySheet_ = true;
        if (!host_.PromptLoadPaper(LoadPaperText(current, host_.PrinterDeviceName()))) return;
    }

    const QString name = DocumentName();
    if (!host_.BeginPrinting(*printer, name)) return;
    if (const Result<> started = printer->StartDoc(name); !started) {
        host_.EndPrinting();
        host_.ReportFailure(QStringLiteral("Could not start print job."));
        return;
    }
    // sheets_ gets no new entry while the pages print, so this reference stays valid.
    PrintedSheet& record = sheets_.back();
    if (PrintPages(*printer, sheet, record)) {
        // Handing a sheet to the printing system takes a while: the window stays live.
        Result<> ended = Failure(QString());
        host_.RunPumping([&] { ended = printer->EndDoc(); });
        if (ended) {
            record.printed = true;
        } else {
            // The document never reached its printer or file: saying nothing would pass
            // the sheet off as printed.
            host_.EndPrinting();
            host_.ReportFailure(
                QStringLiteral("The labels could not be printed.\n\n%1").arg(ended.Error()));
            return;
        }
    } else {
        // printed stays false for an aborted sheet.
        printer->AbortDoc();
    }
    host_.EndPrinting();
}

bool PrintJob::PrintPages(Printer& printer, Sheet sheet, PrintedSheet& record) {
    // Settings are given before the page starts and again after StartPage; OnPrint uses the
    // offsets read last.
    OnPrepareDC(printer);
    host_.SetStatusPage(1);
    if (!printer.StartPage()) return false;
    OnPrepareDC(printer);
    host_.RunPumping([&] { OnPrint(printer, record); });
    // The front page goes onto the same page of the document as the back cover, then the disc if
    // it shares the sheet.
    if (sheet == Sheet::CaseOrBack && frontOnBackCoverSheet_ && !host_.UserAborted()) {
        MakePageCurrent(editor_, PagePosition::Front);
        host_.RunPumping([&] { OnPrint(printer, record); });
    }
    const bool discToo = (sheet == Sheet::CaseOrBack && discOnBackCoverSheet_) ||
                         (sheet == Sheet::Front && discOnFrontCoverSheet_) ||
                         (sheet == Sheet::CaseOrBack && discOnCaseSheet_);
    if (discToo && !host_.UserAborted()) {
        MakePageCurrent(editor_, PagePosition::Disc);
        host_.RunPumping([&] { OnPrint(printer, record); });
    }
    // EndPage is skipped once the user has aborted. The abort is checked again after it, because
    // the user can cancel while it runs.
    if (host_.UserAborted() || !printer.EndPage()) return false;
    return !host_.UserAborted();
}

void PrintJob::OnPrepareDC(Printer& printer) {
    // With no current page the printer keeps its settings, and only the offsets are read.
    const CoverPage* page = editor_.Page();
    if (page) {
        const LabelTemplate t = DocumentOf(editor_)->Context().TemplateById(page->templateId);
        // A printer that refuses the stock's settings still prints with its own.
        static_cast<void>(printer.ResetDC(DevModeOf(t)));
    }
    // Taken after the settings: another paper size can move the printable area.
    printOffsetX_ = printer.PhysicalOffsetX();
    printOffsetY_ = printer.PhysicalOffsetY();
}

void PrintJob::OnPrint(Printer& printer, PrintedSheet& record) {
    const CoverPage* page = editor_.Page();
    if (!page) return;
    const int dpiX = printer.LogPixelsX();
    const int dpiY = printer.LogPixelsY();
    const PrintRender plan = ComputePrintRender(*page, dpiX, dpiY);
    // Positions are measured from the sheet's edges and the drawing origin is the printable
    // area's corner: taking the offset off always lands the label where the template says,
    // also when it starts inside the unprintable margin (that strip is simply not printed).
    const int x = MillimetresToPixels(page->positionX, dpiX) - printOffsetX_;
    // For example, 10 mm at 300 dpi is about 118 pixels; with a printer offset of 50, the label is
    // drawn at x 68.
    const int y = MillimetresToPixels(page->positionY, dpiY) - printOffsetY_;
    // Listed before rendering, so a page whose bitmap comes out null is still recorded as placed.
    record.labels.push_back(PlacedLabel{CurrentPageIndex(editor_), page->positionX, page->positionY,
                                        page->width, page->height});
    // Painted at the screen resolution, then stretched by the printer to the plan's label size in
    // printer pixels.
    QImage bitmap = RenderPageForPrint(*page, plan, kBitmapDpi, painter_.get());
    if (bitmap.isNull()) return; // a page without size prints nothing
    printer.StretchBlt(bitmap, QRect(x, y, plan.labelWidth, plan.labelHeight));
}

QString PrintJob::DocumentName() const {
    const CVellumarkDoc* doc = DocumentOf(editor_);
    const QString title = doc && !doc->PathName().isEmpty() ? QFileInfo(doc->PathName()).fileName()
                                                            : QStringLiteral("Untitled");
    // Only the file name is kept, not its folder; a 40-character name keeps its first 31
    // characters, and an unsaved project is named Untitled.
    return title.left(kMaxDocumentName);
}
