// The print run through the real printing system: a private CUPS scheduler with a PDF
// queue whose printer has an unprintable margin, a standard CD project printed through Qt's
// printers with the printer dialog answered by the scripted Ui, and the PDF the queue
// produced measured: one page per sheet, A4, and every label where its stock puts it.
#include "model/CoverPage.h"
#include "printing/PrinterDefaults.h"
#include "printing/QtPrintHost.h"
#include "printing/core/ExportPdf.h"
#include "printing/core/PrintJob.h"
#include "tests/common/ScriptedUi.h"
#include "tests/common/TestSupport.h"
#include "tests/printing/PdfTools.h"
#include "tests/printing/PrintFixtures.h"
#include "tests/printing/PrivateCups.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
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

// A text attribute as a job record holds it: the name and the value, each after its length.
QByteArray IppAttribute(const QByteArray& name, const QByteArray& value) {
    auto counted = [](const QByteArray& s) {
        return QByteArray(1, char(s.size() >> 8)) + char(s.size() & 0xff) + s;
    };
    return counted(name) + counted(value);
}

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

// One scheduler with its queue for the suite; it is stopped after the last test.
class CupsPrinting : public testing::Test {
protected:
    static void SetUpTestSuite() {
        cups_ = std::make_unique<Result<std::unique_ptr<PrivateCups>>>(PrivateCups::Start());
        if (!*cups_) return;
        const Result<> added =
            (**cups_)->AddQueue(kQueue, testsupport::ReadAll(testsupport::DataPath(
                                            QStringLiteral("printers/label-test-printer.ppd"))));
        if (!added)
            *cups_ = Failure(QStringLiteral("lpadmin: ") + added.Error() + (**cups_)->ErrorLog());
    }
    static void TearDownTestSuite() { cups_.reset(); }

    void SetUp() override {
        if (!PopplerAvailable()) GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are needed";
        if (!*cups_) {
            // Only a machine without the printing system may skip; CI installs it.
            if (qEnvironmentVariable("CI") == QStringLiteral("true"))
                FAIL() << cups_->Error().toStdString();
            GTEST_SKIP() << cups_->Error().toStdString();
        }
    }

    // Prints the project's ticked pages to the queue, the printer dialog answered once, and
    // gives the PDF each sheet produced, in printing order.
    QStringList PrintToQueue(PrintDesk& desk) {
        QStringList pdfs;
        Defaults defaults;
        // After each sheet the job is in the queue: wait for it and keep what it produced.
        QtPrintHost host(defaults, nullptr, [&] {
            const QString pdf = out_.filePath(QStringLiteral("sheet-%1.pdf").arg(pdfs.size() + 1));
            const Result<> collected = (**cups_)->CollectOutput(kQueue, pdf);
            EXPECT_TRUE(collected) << collected.Error().toStdString();
            if (collected) pdfs << pdf;
        });
        PrintJob job(desk.editor, host);
        job.SetSelections(AllPagesOf(desk.doc.Context().CurrentLabelType()));
        testsupport::ScriptedUi ui;
        ui.AnswerPrinter(ui::PrinterChoice{kQueue, false, QString(), 1});
        job.PrintLabels();
        EXPECT_EQ(ui.Calls().size(), 1u); // the printer dialog, once for the run
        for (const PrintedSheet& sheet : job.Sheets())
            EXPECT_TRUE(sheet.printed);
        EXPECT_EQ(defaults.deviceName, kQueue);
        return pdfs;
    }

    // The single page of a sheet's PDF: its size in millimetres, and its picture at kDpi.
    static constexpr int kDpi = 100;
    static std::pair<QSizeF, QImage> PageOf(const QString& pdf) {
        const Result<std::vector<QSizeF>> sizes = PdfPageSizes(pdf);
        const Result<std::vector<QImage>> pages = RasterisePdf(pdf, kDpi);
        EXPECT_TRUE(sizes && pages && sizes->size() == 1 && pages->size() == 1)
            << pdf.toStdString();
        if (!sizes || !pages || sizes->empty() || pages->empty()) return {};
        return {(*sizes)[0] / kPointsPerMm, (*pages)[0]};
    }

    static std::unique_ptr<Result<std::unique_ptr<PrivateCups>>> cups_;
    QTemporaryDir out_;
};

std::unique_ptr<Result<std::unique_ptr<PrivateCups>>> CupsPrinting::cups_;

TEST_F(CupsPrinting, AStandardCdProjectPrintsEachLabelInItsPlace) {
    PrintDesk desk(StandardCd);
    desk.ColourPages();
    const QStringList pdfs = PrintToQueue(desk);
    ASSERT_EQ(pdfs.size(), 2); // the covers share their sheet; the disc has its own

    const auto [coversSize, covers] = PageOf(pdfs[0]);
    EXPECT_NEAR(coversSize.width(), 210, 0.5);
    EXPECT_NEAR(coversSize.height(), 297, 0.5);
    ExpectLabelAt(covers, kSecondColour, QRectF(30, 150, 150, 118), kDpi);
    ExpectLabelAt(covers, kThirdColour, QRectF(44.67, 15, 120.65, 120.65), kDpi);
    const auto [discSize, disc] = PageOf(pdfs[1]);
    EXPECT_NEAR(discSize.width(), 210, 0.5);
    ExpectLabelAt(disc, kDiscColour, QRectF(46, 20, 118, 118), kDpi);

    // The stock's tray (7, automatic) and media (1, plain) went with the jobs. The
    // scheduler writes its job records a little after the jobs end.
    const QByteArray slot = IppAttribute("InputSlot", "Auto");
    const QByteArray media = IppAttribute("MediaType", "Plain");
    QByteArray jobs;
    for (int wait = 0; wait < 200 && jobs.count(slot) < 2; ++wait) {
        QThread::msleep(50);
        jobs = (**cups_)->JobRecords();
    }
    EXPECT_EQ(jobs.count(slot), 2);
    EXPECT_EQ(jobs.count(media), 2);
}

TEST_F(CupsPrinting, ALandscapeSheetArrivesAsAPortraitPageWithItsContentTurned) {
    PrintDesk desk(StandardDvd);
    desk.ColourPages();
    const QStringList pdfs = PrintToQueue(desk);
    ASSERT_EQ(pdfs.size(), 2);
    // The printing system takes the sheet as portrait paper with the picture turned a
    // quarter: the wrap (274 x 183 mm at 11.5, 13.5 on landscape A4) stands upright.
    const auto [wrapSize, wrap] = PageOf(pdfs[0]);
    EXPECT_NEAR(wrapSize.width(), 210, 0.5);
    EXPECT_NEAR(wrapSize.height(), 297, 0.5);
    ExpectLabelAt(wrap, kSecondColour, QRectF(13.5, 11.5, 183, 274), kDpi);
    const auto [discSize, disc] = PageOf(pdfs[1]);
    EXPECT_NEAR(discSize.width(), 210, 0.5);
    ExpectLabelAt(disc, kDiscColour, QRectF(46, 20, 118, 118), kDpi);
}
