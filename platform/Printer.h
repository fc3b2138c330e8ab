#pragma once
// A printer as the print job drives it: the device-mode subset the label stock needs
// (orientation, paper size, paper source, media type), its resolution and the physical
// offsets of its printable area, and the document and page calls of one print job. The
// program's printers are Qt's (printing/QtPrinterDevice.h); the batch tool writes PDF
// (printing/core/PdfSheetWriter.h); tests record.
#include "platform/Result.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>

// The printer settings a label template carries, with the Windows codes they are stored
// with: orientation 1 portrait, 2 landscape; paper size a DMPAPER code (1 Letter, 9 A4,
// ...); paper source a DMBIN code (4 manual, 7 automatic, ...); media type a DMMEDIA code
// (1 plain, 2 transparency, 3 glossy, ...). 0 leaves a value to the printer.
struct DevMode {
    std::int16_t orientation = 1;
    std::int16_t paperSize = 0;
    std::int16_t defaultSource = 0;
    std::int32_t mediaType = 0;

    friend bool operator==(const DevMode&, const DevMode&) = default;
};

class Printer {
public:
    virtual ~Printer() = default;

    // The printer's name as the printing system lists it.
    virtual QString DeviceName() const = 0;
    // The file the job goes to, or empty when it goes to the printer.
    virtual QString OutputFile() const = 0;

    // Takes the settings for the pages that follow (the device context is reset). Fails,
    // changing nothing, when the printer cannot take them at all.
    virtual Result<> ResetDC(const DevMode& mode) = 0;
    virtual DevMode Mode() const = 0;

    // Dots per inch across and down.
    virtual int LogPixelsX() const = 0;
    virtual int LogPixelsY() const = 0;
    // Device pixels from the sheet's left and top edges to the printable area, where the
    // page's drawing origin lies.
    virtual int PhysicalOffsetX() const = 0;
    virtual int PhysicalOffsetY() const = 0;

    virtual Result<> StartDoc(const QString& documentName) = 0;
    virtual Result<> StartPage() = 0;
    // Draws bitmap stretched smoothly onto target, in device pixels from the drawing origin.
    // Only between StartPage and EndPage.
    virtual void StretchBlt(const QImage& bitmap, const QRect& target) = 0;
    virtual Result<> EndPage() = 0;
    // Ends the document: it goes to the printer or its file. Fails when it cannot.
    virtual Result<> EndDoc() = 0;
    // Drops the document: nothing of it is printed or left behind.
    virtual void AbortDoc() = 0;
};
