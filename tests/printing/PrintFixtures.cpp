/*
 * Implements the print tests' fakes. RecordingPrinter appends each device call to the shared
 * PrintLog and paints every page into a white image of the whole sheet. ScriptedHost answers the
 * run's dialog, prompts and Cancel from its public fields and logs what it was asked, and
 * PrintDesk builds a project to print. StretchBlt draws into the newest page of the newest
 * document, so a printer must see StartDoc and then StartPage first. InkBox measures where a
 * colour landed on a recorded sheet.
 */
#include "tests/printing/PrintFixtures.h"

#include "printing/core/PdfSheetWriter.h"
#include "tests/common/TestSupport.h"

#include <QPainter>

#include <cstdlib>

namespace printtest {

// The stored mode sets the size and mode of every page started after this call, so a sheet's
// settings must be reset before its StartPage.
Result<> RecordingPrinter::ResetDC(const DevMode& mode) {
    mode_ = mode;
    log_.calls << QStringLiteral("ResetDC %1/%2/%3/%4")
                      .arg(mode.paperSize)
                      .arg(mode.orientation)
                      .arg(mode.defaultSource)
                      .arg(mode.mediaType);
    return {};
}

Result<> RecordingPrinter::StartDoc(const QString& documentName) {
    log_.calls << QStringLiteral("StartDoc");
    // The call is logged before this check, so a failed start still shows in calls but adds no
    // RecordedDoc.
    if (log_.failStartDoc) return Failure(QStringLiteral("The printer is offline."));
    log_.docs.push_back(RecordedDoc{documentName, name_, {}, false, false});
    return {};
}

Result<> RecordingPrinter::StartPage() {
    log_.calls << QStringLiteral("StartPage");
    RecordedPage page;
    page.mode = mode_;
    // The sheet is the paper's full size, millimetres times dpi over 25.4, rounded up: A4 at 100
    // dpi gives 826.77 → 827 by 1169.29 → 1170 pixels.
    const QSizeF mm = PageLayoutOf(mode_).fullRect(QPageLayout::Millimeter).size();
    page.sheet = QImage(qCeil(mm.width() * log_.dpi / 25.4), qCeil(mm.height() * log_.dpi / 25.4),
                        QImage::Format_RGB32);
    page.sheet.fill(Qt::white);
    // Needs a document from a successful StartDoc, since back() is taken unchecked.
    log_.docs.back().pages.push_back(std::move(page));
    return {};
}

void RecordingPrinter::StretchBlt(const QImage& bitmap, const QRect& target) {
    log_.calls << QStringLiteral("StretchBlt");
    // Draws into the last page of the last document, so StartPage must have run for this sheet.
    RecordedPage& page = log_.docs.back().pages.back();
    page.targets.push_back(target);
    QPainter p(&page.sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The printable area starts at the offsets; nothing lands in the margin.
    p.setClipRect(QRect(log_.offsetX, log_.offsetY, page.sheet.width(), page.sheet.height()));
    // Targets are measured from the printable area, so the offsets are added back: with offsetX
    // 12, a target at x 107 lands at sheet pixel 119. Anything left of or above the offsets is
    // clipped away.
    p.drawImage(target.translated(log_.offsetX, log_.offsetY), bitmap);
}

Result<> RecordingPrinter::EndPage() {
    log_.calls << QStringLiteral("EndPage");
    return {};
}

Result<> RecordingPrinter::EndDoc() {
    log_.calls << QStringLiteral("EndDoc");
    if (log_.failEndDoc) return Failure(QStringLiteral("The spooler refused the job."));
    // Only a document whose EndDoc succeeds is marked ended; with failEndDoc it stays false.
    log_.docs.back().ended = true;
    return {};
}

void RecordingPrinter::AbortDoc() {
    log_.calls << QStringLiteral("AbortDoc");
    // Guarded because an abort can come when no document was recorded.
    if (!log_.docs.empty()) log_.docs.back().aborted = true;
}

std::unique_ptr<Printer> ScriptedHost::PreparePrinting(const LabelTemplate& jobTemplate,
                                                       bool direct) {
    // Recorded before the dialog, so a cancelled dialog still lists its template here.
    preparedFor.push_back(jobTemplate);
    if (direct) {
        events << QStringLiteral("direct");
    } else {
        ++printerDialogs;
        events << QStringLiteral("dialog");
        // A null printer is how a cancelled dialog reaches the run.
        if (cancelPrinterDialog) return nullptr;
    }
    // Every printer writes to the host's log and is named "Recorder", the name the load-paper
    // prompt shows.
    return std::make_unique<RecordingPrinter>(log_, QStringLiteral("Recorder"));
}

bool ScriptedHost::PromptLoadPaper(const QString& text) {
    events << QStringLiteral("prompt:") + text;
    // With the queue used up, every later prompt is answered Print.
    if (promptAnswers.empty()) return true;
    const bool answer = promptAnswers.front();
    promptAnswers.pop_front();
    return answer;
}

bool ScriptedHost::BeginPrinting(Printer&, const QString& documentName) {
    events << QStringLiteral("begin:") + documentName;
    // Counts sheets from 1 and clears the last sheet's Cancel, even when the file dialog is
    // cancelled below.
    ++sheet_;
    aborted_ = false;
    return !cancelFileDialog;
}

void ScriptedHost::RunPumping(const std::function<void()>& work) {
    // The work runs synchronously; the abort is set after it, so only UserAborted checks made
    // after the work returns see it. The default abortDuringSheet of 0 never matches, because
    // sheet_ is at least 1 here.
    work();
    // The user presses Cancel while this sheet spools.
    if (sheet_ == abortDuringSheet) aborted_ = true;
}

void ScriptedHost::EndPrinting() {
    events << QStringLiteral("end");
}

void ScriptedHost::ReportFailure(const QString& text) {
    events << QStringLiteral("failure:") + text;
}

// Each member is built from the one declared before it. The pages for the label type are then
// created, and the modified flag is cleared so the project starts unmodified before the editor's
// first update.
PrintDesk::PrintDesk(int labelType)
    : catalogue(testsupport::DataPath(QStringLiteral("catalogue/print.ani"))),
      context(catalogue, labelType), doc(context), editor(&doc) {
    doc.CreatePagesForLabelType();
    doc.SetModifiedFlag(false);
    editor.OnInitialUpdate();
}

void PrintDesk::UseTemplate(int index, int templateId) {
    // The editor acts on its current page, so the page is made current before its template is set
    // and applied.
    MakePageCurrent(editor, index);
    editor.Page()->templateId = templateId;
    editor.ApplyPageTemplate();
}

void PrintDesk::ColourPages() {
    // The same colours as kDiscColour, kSecondColour and kThirdColour, in page order.
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    // Stops at three pages, or sooner if the project has fewer.
    for (std::size_t i = 0; i < doc.Pages().size() && i < 3; ++i) {
        doc.Pages()[i]->backgroundColor = colours[i];
        doc.Pages()[i]->showBorder = 0; // the outline would cover the label's first pixels
    }
}

QRect InkBox(const QImage& image, QRgb colour, int tolerance) {
    // The bounds start past the opposite edges, so any matching pixel shrinks them; a right still
    // at -1 means nothing matched.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Reads each row as QRgb, so the image must use a 32-bit format such as the recorder's
        // RGB32.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // The distance is the sum of the channel differences. With the default 60, a pixel
            // (230, 20, 20) is 25 + 20 + 20 = 65 from pure red and is left out.
            if (std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                    std::abs(qBlue(p) - qBlue(colour)) >
                tolerance)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    // Built from corner points, so right and bottom are the last matching pixels themselves, not
    // one past them.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace printtest
