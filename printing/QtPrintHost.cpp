#include "printing/QtPrintHost.h"

#include "printing/LoadPaperPrompt.h"
#include "printing/PrintStatusDialog.h"
#include "printing/PrinterDefaults.h"
#include "printing/QtPrinterDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

QtPrintHost::QtPrintHost(PrinterDefaults& defaults, QWidget* mainWindow,
                         std::function<void()> endPrinting)
    : defaults_(defaults), mainWindow_(mainWindow), endPrinting_(std::move(endPrinting)) {}

QtPrintHost::~QtPrintHost() {
    delete status_.data();
}

std::unique_ptr<Printer> QtPrintHost::PreparePrinting(const LabelTemplate& jobTemplate,
                                                      bool direct) {
    // The stock's settings go into the defaults first, so the dialog opens with them. Each
    // fails only without a printer (then the dialog can still print to a file) or for an
    // orientation that is neither portrait nor landscape (the old one stays).
    static_cast<void>(defaults_.SetPrinterOrientation(jobTemplate.printOrientation));
    static_cast<void>(defaults_.SetPrinterPaperSize(jobTemplate.paperSize));
    static_cast<void>(defaults_.SetPrinterMediaType(jobTemplate.paperType));
    static_cast<void>(defaults_.SetPrinterPaperSource(jobTemplate.paperTray));
    if (!direct) {
        const std::optional<PrinterSettings> settings = defaults_.CurrentPrinterSettings();
        ui::PrinterChoice initial;
        initial.printerName = settings ? settings->printerName : QString();
        initial.printToFile = !settings;
        initial.outputFile = QDir::home().filePath(QStringLiteral("Output.pdf"));
        const std::optional<ui::PrinterChoice> chosen = ui::Current().ChoosePrinter(initial);
        if (!chosen) return nullptr;
        choice_ = *chosen;
        fileSheets_ = 0;
        if (!choice_.printToFile && !choice_.printerName.isEmpty())
            defaults_.UsePrinterNamed(choice_.printerName);
    }
    auto printer =
        std::make_unique<QtPrinterDevice>(choice_.printerName, choice_.printToFile, choice_.copies);
    static_cast<void>(printer->ResetDC(DevModeOf(jobTemplate)));
    return printer;
}

void QtPrintHost::SetPrinterDeviceName(const QString& name) {
    defaults_.SetPrinterDeviceName(name);
}

QString QtPrintHost::PrinterDeviceName() const {
    return defaults_.PrinterDeviceName();
}

bool QtPrintHost::PromptLoadPaper(const QString& text) {
    const int result = ui::Current().RunDialog({QStringLiteral("Print"), text, [&] {
                                                    LoadPaperPrompt prompt(text, mainWindow_);
                                                    return prompt.exec();
                                                }});
    return result == LoadPaperPrompt::kPrint;
}

QString QtPrintHost::ProposedFile() const {
    if (fileSheets_ == 0)
        return choice_.outputFile.isEmpty() ? QStringLiteral("Output.pdf") : choice_.outputFile;
    // Each sheet is a document of its own: the next one is proposed beside the file the
    // first went into instead of over it.
    const QFileInfo info(firstFile_);
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("pdf") : info.suffix();
    return info.dir().filePath(
        QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(fileSheets_ + 1).arg(suffix));
}

bool QtPrintHost::BeginPrinting(Printer& printer, const QString& documentName) {
    auto* device = dynamic_cast<QtPrinterDevice*>(&printer);
    QString destination = QStringLiteral("on %1").arg(printer.DeviceName());
    if (device && device->PrintsToFile()) {
        std::optional<QString> file;
        QString proposed = ProposedFile();
        // A No to replacing a file asks for another one, as a save dialog does.
        for (;;) {
            file = ui::Current().GetSaveFileName(
                {QStringLiteral("Print to File"), proposed,
                 QStringLiteral("PDF Files (*.pdf);;All Files (*)"), QStringLiteral("pdf")});
            if (!file || file->isEmpty()) return false;
            if (!QFileInfo::exists(*file) ||
                ui::Current().MessageBox(QStringLiteral("Overwrite?"),
                                         QStringLiteral("Overwrite the existing file?"),
                                         ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes)
                break;
            proposed = *file;
        }
        if (fileSheets_++ == 0) firstFile_ = *file;
        device->SetOutputFile(*file);
        destination = QStringLiteral("to %1").arg(QDir::toNativeSeparators(*file));
    }
    if (mainWindow_) mainWindow_->setEnabled(false);
    delete status_.data();
    status_ = new PrintStatusDialog(documentName, destination, mainWindow_);
    // A window of its own, enabled while its parent is not.
    status_->setWindowFlag(Qt::Window);
    status_->setEnabled(true);
    status_->show();
    return true;
}

void QtPrintHost::SetStatusPage(int page) {
    if (status_) status_->SetPage(page);
}

void QtPrintHost::RunPumping(const std::function<void()>& work) {
    // The work runs beside the event loop, which keeps the status window's Cancel alive.
    QEventLoop loop;
    QThread* thread = QThread::create(work);
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->isFinished()) loop.exec();
    thread->wait();
    delete thread;
}

bool QtPrintHost::UserAborted() {
    QCoreApplication::processEvents();
    return status_ && status_->CancelPressed();
}

void QtPrintHost::EndPrinting() {
    if (mainWindow_) mainWindow_->setEnabled(true);
    delete status_.data();
    if (endPrinting_) endPrinting_();
}

void QtPrintHost::ReportFailure(const QString& text) {
    ui::Current().MessageBox(QStringLiteral("Print"), text, ui::Icon::Stop, ui::Buttons::Ok);
}
