#pragma once
// How a page is rendered for a printer: the size of the off-screen bitmap and the render
// itself.
#include "model/PageMetrics.h"

#include <QImage>

#include <cstdint>

class BandPainter;
class CoverPage;
struct CoverPageFields;

// How a page is rendered for a printer: the label's size in printer pixels, and an
// off-screen bitmap that is the design size doubled until it reaches that size, so the
// printer's stretch only ever shrinks (oversampling) — unless the doubling would pass
// kMaxPrintBitmapBytes, where it stops one step earlier.
struct PrintRender {
    static constexpr std::int64_t kMaxPrintBitmapBytes = 40'000'000;

    int labelWidth = 0; // printer pixels
    int labelHeight = 0;
    std::uint8_t printScaleExponent = 0; // the bitmap is the design size times 2^this
    PageMetrics printMetrics;            // width/height = the bitmap's size
};

// Millimetres to printer pixels, rounded up.
int MillimetresToPixels(double mm, int dpi);
PrintRender ComputePrintRender(const CoverPageFields& page, int dpiX, int dpiY);

// The page as the print job renders it: a bitmap of the plan's print sizes at the plan's
// scale, white paper outside the label, no selection, at dpi dots per inch. Null when the
// bitmap cannot be made (a page without size, or memory). With a painter the bitmap is
// painted in bands on its threads (the same pixels).
QImage RenderPageForPrint(const CoverPage& page, const PrintRender& plan, int dpi,
                          BandPainter* painter = nullptr);
