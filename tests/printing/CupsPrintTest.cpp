// The print run through the real printing system: a private CUPS scheduler with a PDF
// queue whose printer has an unprintable margin, a standard CD project printed through Qt's
// printers with the printer dialog answered by the scripted Ui, and the PDF the queue
// produced measured: one page per sheet, A4, and every label where its stock puts it.
#include "model/CoverPage.h"
#include "printing/PrinterDefaults.h"
#include "printing/QtPrintHost.h"
#include "printing/core/PrintJob.h"
#include "tests/common/ScriptedUi.h"
#include "tests/common/TestSupport.h"
#include "tests/printing/PdfTools.h"
#include "tests/printing/PrintFixtures.h"
#include "tests/printing/PrivateCups.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printtest;

namespace {

const QString kQueue = QStringLiteral("VellumarkLabels");
constexpr double kPointsPerMm = 72 / 25.4;

// The application's printer settings, as the program keeps them.
class Defaults : public PrinterDefaults {
public:
    std::optional<PrinterSettings> settings = PrinterSettings{kQueue};
    QString deviceName;

    std::optional<PrinterSettings> CurrentPrinterSettings() const override { return settings; }
    Result<> SetPrinterOrientation(int orientation) override {
        settings->orientation = orientation;
        return {};
    }
    Result<> SetPrinterPaperSize(int paperSize) override {
        settings->paperSize = paperSize;
        return {};
    }
    Result<> SetPrinterPaperSource(int paperSource) override {
        settings->paperSource = paperSource;
        return {};
    }
    Result<> SetPrinterMediaType(int mediaType) override {
        settings->mediaType = mediaType;
        return {};
    }
    void UsePrinterNamed(const QString& name) override { settings->printerName = name; }
    QString PrinterDeviceName() const override { return deviceName; }
    void SetPrinterDeviceName(const QString& name) override { deviceName = name; }
};

void ExpectLabelAt(const QImage& page, QRgb colour, QRectF mm, int dpi) {
    const QRect ink = InkBox(page, colour);
    ASSERT_FALSE(ink.isEmpty()) << "no label of this colour on the page";
    const double halfMm = 0.5 * dpi / 25.4;
    const double k = dpi / 25.4;
    EXPECT_NEAR(ink.left(), mm.left() * k, halfMm);
    EXPECT_NEAR(ink.top(), mm.top() * k, halfMm);
    EXPECT_NEAR(ink.right() + 1, mm.right() * k, halfMm);
    EXPECT_NEAR(ink.bottom() + 1, mm.bottom() * k, halfMm);
}

} // namespace

TEST(CupsPrinting, AStandardCdProjectPrintsEachLabelInItsPlaceOnARealQueue) {
    if (!PopplerAvailable()) GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are needed";
    Result<std::unique_ptr<PrivateCups>> cups = PrivateCups::Start();
    if (!cups) {
        // Only a machine without the printing system may skip; CI installs it.
        if (qEnvironmentVariable("CI") == QStringLiteral("true"))
            FAIL() << cups.Error().toStdString();
        GTEST_SKIP() << cups.Error().toStdString();
    }
    ASSERT_TRUE((*cups)->AddQueue(kQueue, testsupport::ReadAll(testsupport::DataPath(
                                              QStringLiteral("printers/label-test-printer.ppd")))))
        << (*cups)->ErrorLog().toStdString();

    PrintDesk desk(StandardCd);
    desk.ColourPages();
    QTemporaryDir out;
    QStringList pdfs;
    Defaults defaults;
    // After each sheet the job is in the queue: wait for it and keep what it produced.
    QtPrintHost host(defaults, nullptr, [&] {
        const QString pdf = out.filePath(QStringLiteral("sheet-%1.pdf").arg(pdfs.size() + 1));
        const Result<> collected = (*cups)->CollectOutput(kQueue, pdf);
        EXPECT_TRUE(collected) << collected.Error().toStdString();
        if (collected) pdfs << pdf;
    });
    PrintJob job(desk.editor, host);
    {
        testsupport::ScriptedUi ui;
        ui.AnswerPrinter(ui::PrinterChoice{kQueue, false, QString(), 1});
        job.PrintLabels();
        ASSERT_EQ(ui.Calls().size(), 1u); // the printer dialog, once for the run
        EXPECT_EQ(ui.Calls()[0].printer.printerName, kQueue);
    }
    ASSERT_EQ(job.Sheets().size(), 2u);
    for (const PrintedSheet& sheet : job.Sheets())
        EXPECT_TRUE(sheet.printed);
    EXPECT_EQ(defaults.deviceName, kQueue);
    ASSERT_EQ(pdfs.size(), 2);

    // The covers share their sheet; the disc has its own.
    const struct {
        std::vector<std::pair<QRgb, QRectF>> labels;
    } expected[] = {
        {{{kSecondColour, QRectF(30, 150, 150, 118)},
          {kThirdColour, QRectF(44.67, 15, 120.65, 120.65)}}},
        {{{kDiscColour, QRectF(46, 20, 118, 118)}}},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(pdfs[i].toStdString());
        const Result<std::vector<QSizeF>> sizes = PdfPageSizes(pdfs[i]);
        ASSERT_TRUE(sizes) << sizes.Error().toStdString();
        ASSERT_EQ(sizes->size(), 1u);
        EXPECT_NEAR((*sizes)[0].width(), 210 * kPointsPerMm, 1);
        EXPECT_NEAR((*sizes)[0].height(), 297 * kPointsPerMm, 1);
        const Result<std::vector<QImage>> pages = RasterisePdf(pdfs[i], 100);
        ASSERT_TRUE(pages) << pages.Error().toStdString();
        ASSERT_EQ(pages->size(), 1u);
        for (const auto& [colour, mm] : expected[i].labels)
            ExpectLabelAt((*pages)[0], colour, mm, 100);
    }
}
