#pragma once
// One print run over the pages of a project as a page editor shows them: the pages ticked
// in the Print dialog go out as sheets, one print job per sheet, back cover (or case) first,
// then front cover, then disc; pages whose templates are the same sheet share it. Each page
// is rendered into an off-screen bitmap (the design size doubled until it covers the label
// at the printer's resolution, within PrintRender::kMaxPrintBitmapBytes) and stretched onto
// the printer at the label's place on the sheet in millimetres. Everything the run asks of
// the program around it (printer dialog, load-paper prompt, status window) goes through a
// PrintHost, so the run is the same for the program, the batch tool and tests.
#include "platform/Printer.h"
#include "printing/catalogue/LabelTemplate.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class BandPainter;
class CoverPage;
class PageEditor;

// The items ticked in the Print dialog; they last from one run to the next.
struct PrintSelections {
    bool printDisc = true;
    bool printBackCover = true;
    bool printFrontCover = true;
    bool printCase = true;

    bool Any() const { return printDisc || printBackCover || printFrontCover || printCase; }
    friend bool operator==(const PrintSelections&, const PrintSelections&) = default;
};

// Pages by their place among the page buttons.
enum class PagePosition : int { Disc = 1, CaseOrBack = 2, Front = 3 };

// Makes the page at index current as pressing its page button does, then lays it out on
// its template again. A project without that page stays on its last page.
void MakePageCurrent(PageEditor& editor, int index);
void MakePageCurrent(PageEditor& editor, PagePosition position);
// The index of the page the editor shows, or -1.
int CurrentPageIndex(const PageEditor& editor);

// The load-paper prompt's text for a sheet of t on the printer named printerName.
QString LoadPaperText(const LabelTemplate& t, const QString& printerName);

// The template's printer settings as a device mode: orientation only when it is 1 or 2.
DevMode DevModeOf(const LabelTemplate& t);

// What a run needs from the program around it.
class PrintHost {
public:
    virtual ~PrintHost() = default;

    // The job template's printer settings become the printer defaults, then the printer
    // dialog is shown over them unless direct (the dialog was answered earlier in the run),
    // and the printer of one sheet is made. Null when the user cancels the dialog or there
    // is no printer to print with (the user has been told).
    virtual std::unique_ptr<Printer> PreparePrinting(const LabelTemplate& jobTemplate,
                                                     bool direct) = 0;
    // The name of the printer chosen for the run, as the load-paper prompt shows it.
    virtual void SetPrinterDeviceName(const QString& name) = 0;
    virtual QString PrinterDeviceName() const = 0;
    // The load-paper prompt: true for Print, false for Skip.
    virtual bool PromptLoadPaper(const QString& text) = 0;
    // Before a sheet's document starts: where it goes (a file dialog when the printer dialog
    // chose a file), the main window disabled and the status window shown. False when the
    // user cancels the file dialog: the sheet is not printed.
    virtual bool BeginPrinting(Printer& printer, const QString& documentName) = 0;
    // The status window's page text.
    virtual void SetStatusPage(int page) = 0;
    // Runs work while the user interface stays live, so the status window's Cancel works.
    virtual void RunPumping(const std::function<void()>& work) = 0;
    // Whether the user cancelled the document in the status window.
    virtual bool UserAborted() = 0;
    // After a sheet's document: the main window enabled, the bars shown, the status window
    // gone.
    virtual void EndPrinting() = 0;
    // A failure the user must hear of ("Could not start print job.").
    virtual void ReportFailure(const QString& text) = 0;
};

// Where a page went on a sheet, in millimetres from the sheet's top-left corner.
struct PlacedLabel {
    int page = 0; // index in the project, from 0
    double x = 0, y = 0, width = 0, height = 0;
};

// One sheet of a run: its template and what went on it. printed is false for a sheet that
// was skipped, cancelled or failed.
struct PrintedSheet {
    LabelTemplate sheetTemplate;
    std::vector<PlacedLabel> labels;
    bool printed = false;
};

class PrintJob {
public:
    // The screen resolution the off-screen bitmap is painted at (text sizes follow it).
    static constexpr int kBitmapDpi = 96;

    // Neither is owned; both outlive the job.
    PrintJob(PageEditor& editor, PrintHost& host);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    const PrintSelections& Selections() const { return selections_; }
    void SetSelections(const PrintSelections& selections) { selections_ = selections; }

    // One print run over the ticked pages. The page shown before it is shown again after.
    void PrintLabels();

    // What the last run did, sheet by sheet, in printing order.
    const std::vector<PrintedSheet>& Sheets() const { return sheets_; }

    // The run's state, for the dialogs and tests.
    bool PromptEverySheet() const { return promptEverySheet_; }
    bool PrintRunCancelled() const { return printRunCancelled_; }
    bool DiscOnBackCoverSheet() const { return discOnBackCoverSheet_; }
    bool DiscOnCaseSheet() const { return discOnCaseSheet_; }
    bool DiscOnFrontCoverSheet() const { return discOnFrontCoverSheet_; }
    bool FrontOnBackCoverSheet() const { return frontOnBackCoverSheet_; }

private:
    enum class Sheet { CaseOrBack, Front, Disc };

    LabelTemplate TemplateAt(PagePosition position);
    void PrintSheet(Sheet sheet, const LabelTemplate& jobTemplate);
    // The page loop of one sheet's document: false when it was aborted.
    bool PrintPages(Printer& printer, Sheet sheet, PrintedSheet& record);
    // Takes the printer's offsets and gives it the current page's template settings.
    void OnPrepareDC(Printer& printer);
    // Renders the current page and stretches it onto the printer at its label's place.
    void OnPrint(Printer& printer, PrintedSheet& record);
    QString DocumentName() const;

    PageEditor& editor_;
    PrintHost& host_;
    std::unique_ptr<BandPainter> painter_;
    PrintSelections selections_;
    std::vector<PrintedSheet> sheets_;

    bool promptEverySheet_ = false;
    bool skipPrinterDialog_ = false;
    bool printRunCancelled_ = false;
    bool discOnBackCoverSheet_ = false;
    bool discOnCaseSheet_ = false;
    bool discOnFrontCoverSheet_ = false;
    bool frontOnBackCoverSheet_ = false;
    int printOffsetX_ = 0;
    int printOffsetY_ = 0;
};
