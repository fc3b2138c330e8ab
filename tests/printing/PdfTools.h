#pragma once
// Reading PDF files back with poppler's tools: the page count and sizes (pdfinfo) and the
// pages as pictures (pdftoppm).
#include "platform/Result.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <vector>

namespace printtest {

// Whether pdfinfo and pdftoppm can be run.
bool PopplerAvailable();
// Each page's size in points, in page order.
Result<std::vector<QSizeF>> PdfPageSizes(const QString& pdf);
// Each page as a picture of dpi dots per inch.
Result<std::vector<QImage>> RasterisePdf(const QString& pdf, int dpi);

} // namespace printtest
