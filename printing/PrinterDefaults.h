#pragma once
// The application's printer settings as the print job changes them: the printer runs
// start from, the label stock's settings written into it before each sheet's printer dialog,
// and the name of the printer a run goes to. The application object provides it; printing
// sits below the application and knows it only through this.
#include "platform/Result.h"
#include "printing/PrinterSettings.h"

#include <QString>

#include <optional>

class PrinterDefaults {
public:
    virtual ~PrinterDefaults() = default;

    // The settings print runs start from; nothing when no printer is installed.
    virtual std::optional<PrinterSettings> CurrentPrinterSettings() const = 0;
    // Each fails, changing nothing, without printer settings; an orientation other than 1
    // or 2 is refused.
    virtual Result<> SetPrinterOrientation(int orientation) = 0;
    virtual Result<> SetPrinterPaperSize(int paperSize) = 0;
    virtual Result<> SetPrinterPaperSource(int paperSource) = 0;
    virtual Result<> SetPrinterMediaType(int mediaType) = 0;
    // The printer the user chose in the printer dialog becomes the one runs start from.
    virtual void UsePrinterNamed(const QString& name) = 0;

    // The printer of the run in progress, as the load-paper prompt names it.
    virtual QString PrinterDeviceName() const = 0;
    virtual void SetPrinterDeviceName(const QString& name) = 0;
};
