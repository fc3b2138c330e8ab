#pragma once
// The application object: the printers and the printer settings of the print runs, the
// start-up of the main window with the open project, the command line, and the application
// commands New, Open, Print Setup and About.
#include "platform/CommandIds.h"
#include "platform/Result.h"
#include "printing/PrinterDefaults.h"
#include "printing/PrinterSettings.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CMainFrame;
class DocumentManager;
class QSettings;
class RecentFileList;

class CVellumarkApp : public QObject, public PrinterDefaults {
    Q_OBJECT

public:
    // Lists the printers and takes the default printer's settings. settings: where the
    // recent-file list lives (the application's own QSettings when null; not owned).
    explicit CVellumarkApp(QSettings* settings = nullptr, QObject* parent = nullptr);
    ~CVellumarkApp() override;

    // Start-up: the main window, shown maximised, then the command line: a label file
    // named there is opened, otherwise a new project is started. A file that cannot be
    // opened has been reported and leaves the window without a project. False when the
    // main window cannot be made.
    bool InitInstance(const QStringList& arguments);

    CMainFrame* MainFrame() const { return frame_.get(); }
    DocumentManager* Manager() const { return manager_.get(); }
    const PrinterList& Printers() const { return printerList_; }

    // The printer settings of the print runs; nothing when no printer is installed.
    const std::optional<PrinterSettings>& Printer() const { return printer_; }
    // Takes other printer settings (Print Setup's choice).
    void UsePrinter(std::optional<PrinterSettings> printer) { printer_ = std::move(printer); }
    // Each fails, changing nothing, without printer settings; an orientation other than 1
    // or 2 is refused.
    Result<> SetPrinterOrientation(int orientation) override;
    Result<> SetPrinterPaperSize(int paperSize) override;
    Result<> SetPrinterPaperSource(int paperSource) override;
    Result<> SetPrinterMediaType(int mediaType) override;

    // --- PrinterDefaults -------------------------------------------------------------------
    std::optional<PrinterSettings> CurrentPrinterSettings() const override { return printer_; }
    void UsePrinterNamed(const QString& name) override;
    QString PrinterDeviceName() const override { return printerDeviceName_; }
    void SetPrinterDeviceName(const QString& name) override { printerDeviceName_ = name; }

    // How "Create a new label" and Print Setup are asked; tests answer them without windows.
    void SetLabelTypeChooser(std::function<void()> choose);
    void SetPrintSetupDialog(std::function<void(std::optional<PrinterSettings>&)> run);

    void OnFilePrintSetup();
    void OnAppAbout();

private:
    void OnApplicationCommand(cmd::CommandId id);

    PrinterList printerList_;
    std::optional<PrinterSettings> printer_;
    QString printerDeviceName_;
    std::unique_ptr<RecentFileList> recent_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<DocumentManager> manager_;
    std::function<void()> chooseLabelType_;
    std::function<void(std::optional<PrinterSettings>&)> runPrintSetup_;
};
