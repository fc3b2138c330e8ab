/*
 * The application object. At construction it gathers the installed printers, the default printer's
 * settings and the recent-file list. InitInstance creates the frame and the document manager, then
 * opens the first project. It acts as the frame's PrinterDefaults and handles the About and Print
 * Setup commands that the frame signals. Its setters change the printer settings and return a
 * Failure when no default printer was found. Replaceable callbacks can stand in for the label-type
 * chooser and the print-setup dialog; when none is set, the built-in dialogs run.
 */
#include "app/CVellumarkApp.h"

#include "app/AboutDialog.h"
#include "app/CMainFrame.h"
#include "app/DocumentManager.h"
#include "app/RecentFileList.h"
#include "platform/Ui.h"
#include "printing/NewLabelDialog.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"

#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

namespace {

Failure NoPrinter() {
    return Failure(QStringLiteral("No printer is installed."));
}

PrinterList ListPrinters() {
    PrinterList list;
    // Share and port names are empty, one per printer, so the four lists keep the same length.
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        list.names << info.printerName();
        list.shareNames << QString();
        list.locations << info.location();
        list.portNames << QString();
    }
    return list;
}

// The default printer's own settings, or nothing without a printer.
std::optional<PrinterSettings> DefaultPrinterSettings() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return std::nullopt;
    PrinterSettings s;
    s.printerName = info.printerName();
    const QPageSize size = info.defaultPageSize();
    // A paper code is taken only when the default page size has a Windows paper id; windowsId
    // gives 0 for a size with none, and then the field keeps its default.
    if (size.isValid() && size.windowsId() > 0) s.paperSize = size.windowsId();
    return s;
}

// The printing system's page set-up over the settings, which it changes when accepted.
void RunPageSetup(std::optional<PrinterSettings>& settings, QWidget* parent) {
    if (!settings) return;
    QPrinter printer(QPrinterInfo::printerInfo(settings->printerName));
    // 2 means landscape; any other stored value opens the dialog as portrait.
    printer.setPageOrientation(settings->orientation == 2 ? QPageLayout::Landscape
                                                          : QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::id(settings->paperSize)));
    QPageSetupDialog dialog(&printer, parent);
    // Cancelling leaves the settings unchanged.
    if (dialog.exec() != QDialog::Accepted) return;
    settings->printerName = printer.printerName();
    settings->orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    const int code = printer.pageLayout().pageSize().windowsId();
    // The old paper size is kept when the chosen size has no Windows paper id.
    if (code > 0) settings->paperSize = code;
}

} // namespace

CVellumarkApp::CVellumarkApp(QSettings* settings, QObject* parent)
    : QObject(parent), printerList_(ListPrinters()), printer_(DefaultPrinterSettings()),
      recent_(std::make_unique<RecentFileList>(settings)) {}

CVellumarkApp::~CVellumarkApp() {
    // The views go before their project, the project before the frame's catalogue.
    if (frame_) frame_->SetDocumentManager(nullptr);
    manager_.reset();
    frame_.reset();
}

bool CVellumarkApp::InitInstance(const QStringList& arguments) {
    // The frame is made first, because the manager is built over it and the recent list.
    frame_ = std::make_unique<CMainFrame>(LabelTemplateCatalogue::DefaultPath());
    manager_ = std::make_unique<DocumentManager>(*frame_, *recent_);
    // The callback that was set runs instead of the dialog when there is one; the NewLabelDialog's
    // result is not read here.
    manager_->SetLabelTypeChooser([this] {
        if (chooseLabelType_) return chooseLabelType_();
        NewLabelDialog dialog(*frame_, frame_.get());
        dialog.exec();
    });
    // The printer defaults come before the manager, so the print host already exists when
    // SetDocumentManager shows the first project and a job can be made for its view.
    frame_->SetPrinterDefaults(this);
    frame_->SetDocumentManager(manager_.get());
    connect(frame_.get(), &CMainFrame::applicationCommand, this,
            &CVellumarkApp::OnApplicationCommand);
    // The size the window returns to from maximised, and what it keeps where nothing
    // maximises it (no window manager).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame_->resize(frame_->size().expandedTo(screen->availableGeometry().size() * 0.85));
    frame_->showMaximized();

    // The first argument is the program itself. Only the first file after it is opened; the others
    // are ignored.
    const QStringList files = arguments.mid(1);
    if (files.isEmpty())
        manager_->NewDocument();
    else
        manager_->OpenDocument(files.front());
    return true;
}

void CVellumarkApp::SetLabelTypeChooser(std::function<void()> choose) {
    chooseLabelType_ = std::move(choose);
}

void CVellumarkApp::SetPrintSetupDialog(std::function<void(std::optional<PrinterSettings>&)> run) {
    runPrintSetup_ = std::move(run);
}

// Ids other than About and PrintSetup are ignored.
void CVellumarkApp::OnApplicationCommand(cmd::CommandId id) {
    if (id == cmd::About) OnAppAbout();
    if (id == cmd::PrintSetup) OnFilePrintSetup();
}

void CVellumarkApp::OnFilePrintSetup() {
    if (!printer_) {
        // Say why nothing opens rather than ignore the command.
        ui::Current().MessageBox(QStringLiteral("Print Setup"),
                                 QStringLiteral("No printers are installed. Add a printer in "
                                                "the system's printer settings first."),
                                 ui::Icon::Information, ui::Buttons::Ok);
        return;
    }
    // A callback that was set replaces the Qt page set-up; both change printer_ in place.
    if (runPrintSetup_)
        runPrintSetup_(printer_);
    else
        RunPageSetup(printer_, frame_.get());
}

void CVellumarkApp::OnAppAbout() {
    AboutDialog dialog(frame_.get());
    dialog.exec();
}

Result<> CVellumarkApp::SetPrinterOrientation(int orientation) {
    if (!printer_) return NoPrinter();
    // Only 1 (portrait) and 2 (landscape) pass; the settings are not changed otherwise.
    if (orientation != 1 && orientation != 2)
        return Failure(QStringLiteral("The orientation must be portrait (1) or landscape (2)."));
    printer_->orientation = orientation;
    return {};
}

Result<> CVellumarkApp::SetPrinterPaperSize(int paperSize) {
    if (!printer_) return NoPrinter();
    // The paper size is stored without any range check.
    printer_->paperSize = paperSize;
    return {};
}

Result<> CVellumarkApp::SetPrinterPaperSource(int paperSource) {
    if (!printer_) return NoPrinter();
    printer_->paperSource = paperSource;
    return {};
}

Result<> CVellumarkApp::SetPrinterMediaType(int mediaType) {
    if (!printer_) return NoPrinter();
    printer_->mediaType = mediaType;
    return {};
}

void CVellumarkApp::UsePrinterNamed(const QString& name) {
    // An existing printer only gets its name changed; its other fields stay as they were.
    if (printer_) {
        printer_->printerName = name;
        return;
    }
    // A printer the dialog found that the list at start-up did not have.
    PrinterSettings settings;
    settings.printerName = name;
    // The new settings have default values in every field but the name, and from now on the
    // setters no longer fail.
    printer_ = settings;
}
