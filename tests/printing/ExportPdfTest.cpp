// The batch tool's print run into a PDF file: one page per sheet with the sheet's paper,
// every label at its place in millimetres, and a file that is written whole or not at all.
#include "printing/core/ExportPdf.h"

#include "tests/common/TestSupport.h"
#include "tests/printing/PdfTools.h"
#include "tests/printing/PrintFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printtest;

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

// Within half a millimetre on a page rasterised at dpi.
void ExpectLabelAt(const QRect& ink, double x, double y, double w, double h, int dpi) {
    // Pixels per millimetre are dpi / 25.4, so at 100 dpi the half-millimetre tolerance is about
    // 1.97 pixels. QRect's right() and bottom() name the last inked pixel, hence the +1 when
    // comparing with the label's far edge: a label at x = 30 mm that is 150 mm wide should end
    // near 180 × 100 / 25.4 ≈ 708.7 pixels.
    const double halfMm = 0.5 * dpi / 25.4;
    EXPECT_NEAR(ink.left(), x * dpi / 25.4, halfMm);
    EXPECT_NEAR(ink.top(), y * dpi / 25.4, halfMm);
    EXPECT_NEAR(ink.right() + 1, (x + w) * dpi / 25.4, halfMm);
    EXPECT_NEAR(ink.bottom() + 1, (y + h) * dpi / 25.4, halfMm);
}

} // namespace

TEST(ExportPdf, EverySheetIsAPageOfItsPaperWithEachLabelInItsPlace) {
    if (!PopplerAvailable()) GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are needed";
    PrintDesk desk(StandardCd);
    desk.ColourPages();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    // The sheets come back in printing order, and their stock ids are checked in that order below.
    const Result<std::vector<PrintedSheet>> sheets = ExportPdf(desk.doc, pdf, 150);
    ASSERT_TRUE(sheets) << sheets.Error().toStdString();
    ASSERT_EQ(sheets->size(), 2u);
    // The covers sheet (stock 2, front and back) prints before the disc sheet (stock 1).
    EXPECT_EQ((*sheets)[0].sheetTemplate.id, 2);
    EXPECT_EQ((*sheets)[1].sheetTemplate.id, 1);

    const Result<std::vector<QSizeF>> sizes = PdfPageSizes(pdf);
    ASSERT_TRUE(sizes) << sizes.Error().toStdString();
    ASSERT_EQ(sizes->size(), 2u);
    // Both sheets are A4 portrait, each side checked to within half a point.
    for (const QSizeF& size : *sizes) {
        EXPECT_NEAR(size.width(), 210 * kPointsPerMm, 0.5);
        EXPECT_NEAR(size.height(), 297 * kPointsPerMm, 0.5);
    }
    const Result<std::vector<QImage>> pages = RasterisePdf(pdf, 100);
    ASSERT_TRUE(pages) << pages.Error().toStdString();
    ASSERT_EQ(pages->size(), 2u);
    // Each label is found by its own colour. The first page holds stock 2's first label, 120.65 mm
    // square at (44.67, 15), and its second label, 150 × 118 mm at (30, 150). The second page
    // holds the 118 mm disc at (46, 20).
    ExpectLabelAt(InkBox((*pages)[0], kSecondColour), 30, 150, 150, 118, 100);
    ExpectLabelAt(InkBox((*pages)[0], kThirdColour), 44.67, 15, 120.65, 120.65, 100);
    ExpectLabelAt(InkBox((*pages)[1], kDiscColour), 46, 20, 118, 118, 100);
}

TEST(ExportPdf, ALandscapeSheetIsALandscapePage) {
    if (!PopplerAvailable()) GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are needed";
    PrintDesk desk(StandardDvd);
    desk.ColourPages();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dvd.pdf"));
    const Result<std::vector<PrintedSheet>> sheets = ExportPdf(desk.doc, pdf, 300);
    ASSERT_TRUE(sheets) << sheets.Error().toStdString();
    const Result<std::vector<QSizeF>> sizes = PdfPageSizes(pdf);
    ASSERT_TRUE(sizes);
    ASSERT_EQ(sizes->size(), 2u);
    // The landscape sheet's page is 297 mm wide and 210 mm high, so its width is about 841.9
    // points.
    EXPECT_NEAR((*sizes)[0].width(), 297 * kPointsPerMm, 0.5);
    EXPECT_NEAR((*sizes)[0].height(), 210 * kPointsPerMm, 0.5);
    const Result<std::vector<QImage>> pages = RasterisePdf(pdf, 100);
    ASSERT_TRUE(pages);
    ExpectLabelAt(InkBox((*pages)[0], kSecondColour), 11.5, 13.5, 274, 183, 100);
}

// ExportPdf must fail when the target is a folder. When the disk runs out part-way, the existing
// file's bytes must stay as they were, with no stray file left beside it.
TEST(ExportPdf, AFailedWriteLeavesNothingAndKeepsAnEarlierFile) {
    PrintDesk desk(StandardCd);
    QTemporaryDir dir;
    // A folder in the way: nothing can be written.
    EXPECT_FALSE(ExportPdf(desk.doc, dir.path(), 100));

    // A successful export first gives the size of a whole file, so the second limit can fall just
    // 100 bytes short of finishing it.
    const QString pdf = dir.filePath(QStringLiteral("old.pdf"));
    ASSERT_TRUE(ExportPdf(desk.doc, pdf, 150));
    const qint64 whole = QFile(pdf).size();
    // The disk fills up part of the way, or with only the last few bytes left to write.
    for (const qint64 limit : {qint64{1500}, whole - 100}) {
        // Any failure is labelled with the file size limit in force.
        SCOPED_TRACE(limit);
        testsupport::WriteAll(pdf, QByteArray("the user's own file"));
        Result<std::vector<PrintedSheet>> sheets = Failure(QString());
        // The helper's own result is asserted, so a false return from it stops the test before the
        // checks below.
        ASSERT_TRUE(
            testsupport::WithFileSizeLimit(limit, [&] { sheets = ExportPdf(desk.doc, pdf, 150); }));
        EXPECT_FALSE(sheets);
        EXPECT_EQ(testsupport::ReadAll(pdf), QByteArray("the user's own file"));
        // Only old.pdf is left in the folder, so no partly written or temporary file survives the
        // failed export.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.pdf")});
    }
}
