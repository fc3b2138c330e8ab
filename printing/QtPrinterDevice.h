#pragma once
// A printer of the printing system (CUPS through QPrinter), or a PDF file when the user
// prints to a file. A sheet's drawing is kept until EndDoc and only then sent, so a
// cancelled sheet sends nothing; a file is written beside its target and put in its place
// only when complete.
#include "platform/Printer.h"

#include <QPrinter>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QtPrinterDevice : public Printer {
public:
    // The resolution a sheet printed to a file is rendered at.
    static constexpr int kFileDpi = 300;

    // The printer named printerName (the default printer when empty) at its own resolution;
    // toFile: PDF into the file SetOutputFile names instead.
    explicit QtPrinterDevice(const QString& printerName, bool toFile = false, int copies = 1);
    ~QtPrinterDevice() override;

    QString DeviceName() const override;
    QString OutputFile() const override { return outputFile_; }
    // Paper size (a code Qt does not know keeps the printer's), orientation, and for a
    // printer the tray and media type as its CUPS options.
    Result<> ResetDC(const DevMode& mode) override;
    DevMode Mode() const override { return mode_; }
    int LogPixelsX() const override;
    int LogPixelsY() const override;
    int PhysicalOffsetX() const override;
    int PhysicalOffsetY() const override;
    Result<> StartDoc(const QString& documentName) override;
    Result<> StartPage() override;
    void StretchBlt(const QImage& bitmap, const QRect& target) override;
    Result<> EndPage() override { return {}; }
    Result<> EndDoc() override;
    void AbortDoc() override;

    // Printing to a file: the file the sheet goes into.
    bool PrintsToFile() const { return toFile_; }
    void SetOutputFile(const QString& path) { outputFile_ = path; }

    const QPrinter& QtPrinter() const { return printer_; }
    // The CUPS options the printer's job will carry ("InputSlot", "Manual", ...).
    QStringList CupsOptions() const { return cupsOptions_; }

private:
    struct Draw {
        QImage bitmap;
        QRect target;
    };

    QPrinter printer_;
    bool toFile_ = false;
    QString outputFile_;
    DevMode mode_;
    QStringList cupsOptions_;
    std::vector<std::vector<Draw>> pages_;
    bool started_ = false;
};

// The CUPS options of a device mode's tray and media type: InputSlot and MediaType with
// the keywords PPD files use for the Windows codes (DMBIN 4 "Manual", 7 "Auto", ...;
// DMMEDIA 1 "Plain", 2 "Transparency", 3 "Glossy"). Codes without a keyword (0, and the
// drivers' own codes from 256 on) leave the printer's choice.
QStringList CupsOptionsFor(const DevMode& mode);
