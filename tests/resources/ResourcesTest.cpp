/*
 * Checks the built-in resource set against a table of expected ids, formats and pixel sizes, and
 * checks the picture rules that callers depend on: magenta backgrounds, grey disabled toolbar
 * images, alpha in icons, hot spots on drawn pixels and the position of highlighted labels in
 * diagrams. The resources lookups are called directly. Embedded reads raw bytes from the Qt
 * resource system or from disk, so file headers can be inspected too. Compressed images go through
 * InflateZlibImage to give BMP files, which are parsed both by ReadBmp24 and by QImage. The last
 * two tests run the generator as a child process. One compares every file it writes with the
 * built-in copy byte for byte; the other checks how it reports a failed write.
 */
#include "resources/Resources.h"
#include "tests/resources/BitmapFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace resources;
using resourcetest::BmpHeader;
using resourcetest::InflateZlibImage;
using resourcetest::ReadBmp24;

// Format decides how a resource is reached: ZlibImage ones are inflated into BMP files, Bitmap
// ones are BMP files under :/bitmaps, and Icon and Cursor ones are PNG files under :/icons and
// :/cursors.
enum class Format { ZlibImage, Bitmap, Icon, Cursor };

// One table row; width and height are the decoded picture's size in pixels.
struct Expected {
    int id;
    Format format;
    int width;
    int height;
};

// Every resource that resources/README.md lists, with its size.
const std::vector<Expected>& AllResources() {
    // Built once, on the first call, and shared by every test after it. The row count, 18 listed
    // plus 21 diagrams plus 28 icons (67), is also checked against the generator's file list, so
    // each row must match one generated file.
    static const std::vector<Expected> all = [] {
        std::vector<Expected> v = {
            {281, Format::ZlibImage, 360, 170}, {306, Format::ZlibImage, 413, 250},
            {171, Format::Bitmap, 288, 24},     {185, Format::Bitmap, 288, 24},
            {237, Format::Bitmap, 18, 18},      {294, Format::Bitmap, 24, 24},
            {295, Format::Bitmap, 24, 24},      {296, Format::Bitmap, 16, 16},
            {297, Format::Bitmap, 16, 16},      {307, Format::Bitmap, 16, 16},
            {308, Format::Bitmap, 16, 16},      {128, Format::Icon, 32, 32},
            {242, Format::Icon, 32, 32},        {312, Format::Icon, 16, 16},
            {313, Format::Icon, 16, 16},        {314, Format::Icon, 16, 16},
            {246, Format::Cursor, 32, 32},      {287, Format::Cursor, 32, 32},
        };
        // The diagram pictures all share one size of 105 by 65, which DiagramsFillTheLabelTheyMean
        // relies on.
        for (int id : {318, 319, 320, 321, 322, 323, 324, 325, 326, 327, 328,
                       330, 331, 332, 333, 334, 335, 336, 337, 340, 341})
            v.push_back({id, Format::ZlibImage, 105, 65});
        for (int id : {218, 220, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233,
                       238, 239, 240, 241, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258})
            v.push_back({id, Format::Icon, 32, 32});
        return v;
    }();
    return all;
}

// QFile opens ":/" resource paths and plain file paths alike. A file that cannot be opened gives
// an empty array rather than an error, so callers see a missing file as zero bytes.
QByteArray Embedded(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bitmap file a resource of this format holds.
Result<QByteArray> BitmapFileOf(const Expected& e) {
    // Compressed resources hold a BMP file only after inflation, and an inflation failure carries
    // its message in the Result; the other formats are read straight from their embedded .bmp
    // file.
    if (e.format == Format::ZlibImage) return InflateZlibImage(ZlibImage(e.id));
    return Embedded(QStringLiteral(":/bitmaps/%1.bmp").arg(e.id));
}

QImage DecodedBitmap(const Expected& e) {
    const Result<QByteArray> file = BitmapFileOf(e);
    // A failed read gives a null QImage of size 0 by 0, so the size comparisons fail instead of
    // touching pixels.
    return file ? QImage::fromData(*file, "BMP") : QImage();
}

// The colour the bitmaps below use wherever the background should show through.
const QRgb kMagenta = qRgb(255, 0, 255);

// Needs at least one fully clear pixel (alpha 0) and one fully opaque pixel (alpha 255); partly
// transparent pixels count toward neither, and an empty image gives false.
bool HasTransparentAndOpaquePixels(const QImage& image) {
    bool clear = false, solid = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            clear = clear || a == 0;
            solid = solid || a == 255;
        }
    }
    return clear && solid;
}

TEST(Resources, EveryResourceIsThereInItsSizeAndFormat) {
    for (const Expected& e : AllResources()) {
        // One loop covers all 67 rows, so each failure is tagged with its resource id.
        SCOPED_TRACE(e.id);
        switch (e.format) {
        case Format::ZlibImage:
        case Format::Bitmap: {
            // Bitmaps are checked at three levels: the raw 24-bit header, Qt's BMP decoder and,
            // for plain bitmaps only, the Bitmap lookup. An ASSERT here ends the whole test at the
            // first broken resource.
            const Result<QByteArray> file = BitmapFileOf(e);
            ASSERT_TRUE(file) << qPrintable(file.Error());
            const Result<BmpHeader> header = ReadBmp24(*file);
            ASSERT_TRUE(header) << qPrintable(header.Error());
            EXPECT_EQ(header->width, e.width);
            EXPECT_EQ(header->height, e.height);
            EXPECT_EQ(DecodedBitmap(e).size(), QSize(e.width, e.height));
            // Compressed ids are left out here because Bitmap gives a null image for them, as
            // UnknownIdsGiveNothing shows.
            if (e.format == Format::Bitmap) {
                EXPECT_EQ(Bitmap(e.id).size(), QSize(e.width, e.height));
            }
            break;
        }
        case Format::Icon:
        case Format::Cursor: {
            const QString folder = e.format == Format::Icon ? "icons" : "cursors";
            // The stored file must begin with the PNG signature; after that, the decoded image
            // must be the right size and must hold both clear and opaque pixels.
            EXPECT_TRUE(Embedded(QStringLiteral(":/%1/%2.png").arg(folder).arg(e.id))
                            .startsWith("\x89PNG\r\n\x1a\n"));
            const QImage image = e.format == Format::Icon ? Icon(e.id) : CursorImage(e.id);
            EXPECT_EQ(image.size(), QSize(e.width, e.height));
            EXPECT_TRUE(image.hasAlphaChannel());
            EXPECT_TRUE(HasTransparentAndOpaquePixels(image));
            break;
        }
        }
    }
}

// 183654 bytes is a 360 by 170 24-bit BMP: rows of 1080 bytes (already a multiple of 4) times 170,
// plus 54 header bytes. 310054 bytes matches 413 by 250, whose 1239-byte rows pad to 1240.
TEST(Resources, BannersInflateToTheirKnownSizes) {
    for (auto [id, size] : {std::pair{kBannerNewLabel, 183654}, std::pair{kBannerPrint, 310054}}) {
        const Result<QByteArray> file = InflateZlibImage(ZlibImage(id));
        ASSERT_TRUE(file) << qPrintable(file.Error());
        EXPECT_EQ(file->size(), size) << id;
    }
}

// Each lookup must come back empty both for ids that exist nowhere and for ids of another format,
// so no lookup falls through to another one's table. A cursor without a hot spot gives QPoint(),
// which is (0, 0).
TEST(Resources, UnknownIdsGiveNothing) {
    EXPECT_TRUE(ZlibImage(999).isEmpty());
    EXPECT_TRUE(ZlibImage(kIconPen).isEmpty());
    EXPECT_TRUE(Bitmap(kBannerNewLabel).isNull()); // compressed, read with ZlibImage
    EXPECT_TRUE(Icon(-1).isNull());
    EXPECT_TRUE(Icon(kCursorPen).isNull());
    EXPECT_TRUE(CursorImage(kAppIcon).isNull());
    EXPECT_EQ(CursorHotSpot(kAppIcon), QPoint());
    EXPECT_TRUE(AppIcon(17).isNull());
}

// The hot spot must lie inside the image and on a pixel that is not fully clear, so the point a
// cursor acts at is visibly drawn.
TEST(Resources, CursorsAreDrawnAroundTheirHotSpots) {
    for (int id : {kCursorPen, kCursorHand}) {
        const QImage image = CursorImage(id);
        const QPoint hot = CursorHotSpot(id);
        ASSERT_TRUE(image.rect().contains(hot)) << id;
        EXPECT_GT(qAlpha(image.pixel(hot)), 0) << id;
    }
    EXPECT_EQ(CursorHotSpot(kCursorPen), QPoint(1, 30));
}

TEST(Resources, AppIconComesInEverySize) {
    for (int size : kAppIconSizes) {
        const QImage image = AppIcon(size);
        EXPECT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_TRUE(HasTransparentAndOpaquePixels(image)) << size;
    }
    // QImage equality compares format, size and pixels, so the 32-pixel app icon and the icon
    // looked up by kAppIcon must be the same picture.
    EXPECT_EQ(Icon(kAppIcon), AppIcon(32));
}

// A pixel that is nearly but not exactly magenta would show as a pink fringe.
bool NearlyMagenta(QRgb c) {
    // Exact magenta is excluded. For example, (250, 40, 250) counts as nearly magenta, while (255,
    // 0, 255) and (180, 40, 250) do not.
    return c != kMagenta && qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) > 200;
}

TEST(Resources, TransparentBitmapsAreMagentaWhereTheBackgroundShows) {
    for (int id : {kToolbarImages, kToolbarDisabledImages, kColorSwatchFrame, kLinkNormal,
                   kLinkHighlighted, kRadioOff, kRadioOn, kCheckOff, kCheckOn}) {
        SCOPED_TRACE(id);
        const QImage image = Bitmap(id);
        ASSERT_FALSE(image.isNull());
        int clear = 0, drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                // The conditional is used as a statement to bump exactly one of the two counters.
                c == kMagenta ? ++clear : ++drawn;
                EXPECT_FALSE(NearlyMagenta(c)) << x << "," << y;
            }
        }
        EXPECT_GT(clear, 0);
        // More than an eighth of the pixels must be drawn, with integer division: a 16 by 16
        // bitmap needs more than 32 and a 288 by 24 strip more than 864.
        EXPECT_GT(drawn, image.width() * image.height() / 8);
    }
    // The swatch's colour shows through its middle, inside an opaque frame.
    const QImage swatch = Bitmap(kColorSwatchFrame);
    // The centre pixel must stay clear, while the corner and a pixel on the left edge are part of
    // the frame.
    EXPECT_EQ(swatch.pixel(9, 9), kMagenta);
    EXPECT_NE(swatch.pixel(0, 0), kMagenta);
    EXPECT_NE(swatch.pixel(1, 9), kMagenta);
    // Radio and check pictures are clear in their corners, over the banner.
    for (int id : {kRadioOff, kRadioOn, kCheckOff, kCheckOn, kLinkNormal})
        EXPECT_EQ(Bitmap(id).pixel(0, 0), kMagenta) << id;
}

TEST(Resources, ToolbarStripsKeepTheirTransparentColourInTheFirstPixelOfTheBits) {
    // The strip holds ToolbarImage::Count square cells side by side, so its width must be that
    // count times kToolbarImageWidth.
    const int count = static_cast<int>(ToolbarImage::Count);
    for (int id : {kToolbarImages, kToolbarDisabledImages}) {
        SCOPED_TRACE(id);
        const QByteArray file = Embedded(QStringLiteral(":/bitmaps/%1.bmp").arg(id));
        // At least 58 bytes, so that the first pixel's three bytes at offsets 54 to 56 exist
        // behind the 54 bytes of headers.
        ASSERT_GT(file.size(), 57);
        // Bottom-up: the first pixel of the bits is the bottom-left one, stored B, G, R.
        EXPECT_EQ(file.mid(54, 3), QByteArray("\xff\x00\xff", 3));
        const QImage strip = Bitmap(id);
        EXPECT_EQ(strip.width(), count * kToolbarImageWidth);
        for (int i = 0; i < count; ++i) {
            // Each cell is a square of kToolbarImageWidth on each side, taken from the top of the
            // strip.
            const QImage cell =
                strip.copy(i * kToolbarImageWidth, 0, kToolbarImageWidth, kToolbarImageWidth);
            int drawn = 0;
            bool grey = true;
            for (int y = 0; y < cell.height(); ++y) {
                for (int x = 0; x < cell.width(); ++x) {
                    const QRgb c = cell.pixel(x, y);
                    if (c == kMagenta) continue;
                    ++drawn;
                    // grey stays true only while every non-magenta pixel has equal red, green and
                    // blue. A cell with nothing drawn would also stay grey, which the drawn > 60
                    // check rules out.
                    grey = grey && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
                }
            }
            EXPECT_GT(drawn, 60) << "image " << i;
            // The disabled strip must be entirely grey, and every cell of the normal strip must
            // hold some colour.
            EXPECT_EQ(grey, id == kToolbarDisabledImages) << "image " << i;
        }
    }
}

// Which label of the sheet a diagram means.
enum class Meant { Upper, Lower, Whole, None };

// Where the sheet lies in every diagram, and the blue of a meant label.
const QRect kSheet(6, 3, 42, 59);
// Inside kSheet the diagrams draw the meant label in this colour, (47, 109, 181) in decimal.
const QColor kMeantBlue(0x2f, 0x6d, 0xb5);

bool IsMeantBlue(QRgb c) {
    // Each channel must lie within 11 of the blue; red, for example, passes from 36 to 58.
    return std::abs(qRed(c) - kMeantBlue.red()) < 12 &&
           std::abs(qGreen(c) - kMeantBlue.green()) < 12 &&
           std::abs(qBlue(c) - kMeantBlue.blue()) < 12;
}

TEST(Resources, DiagramsFillTheLabelTheyMean) {
    const std::pair<int, Meant> diagrams[] = {
        {kDiagramTwoDiscsLower, Meant::Lower},
        {kDiagramTwoDiscsUpper, Meant::Upper},
        {kDiagramPrintableDisc, Meant::Whole},
        {kDiagramBackOverFrontUpper, Meant::Upper},
        {kDiagramBackOverFrontLower, Meant::Lower},
        {kDiagramCoverNoLower, Meant::None},
        {kDiagramDvdWrap, Meant::Whole},
        {kDiagramDvdWrapNoLower, Meant::None},
        {kDiagramSlimlineNoLower, Meant::None},
        {kDiagramSlimlineUpper, Meant::Upper},
        {kDiagramDiscOverFrontUpper, Meant::Upper},
        {kDiagramDiscOverFrontLower, Meant::Lower},
        {kDiagramTwoFrontsUpper, Meant::Upper},
        {kDiagramTwoFrontsLower, Meant::Lower},
        {kDiagramTwoSlimlinesLower, Meant::Lower},
        {kDiagramOneDisc, Meant::Upper},
        {kDiagramOneDiscNoLower, Meant::None},
        {kDiagramTwoBacksUpper, Meant::Upper},
        {kDiagramTwoBacksLower, Meant::Lower},
        {kDiagramFrontOverBackUpper, Meant::Upper},
        {kDiagramFrontOverBackLower, Meant::Lower},
    };
    for (auto [id, meant] : diagrams) {
        SCOPED_TRACE(id);
        // DecodedBitmap uses only the id and format, so the width and height given here play no
        // part.
        const QImage image = DecodedBitmap({id, Format::ZlibImage, 105, 65});
        ASSERT_FALSE(image.isNull());
        long count = 0, sumY = 0;
        // QRect's right() and bottom() are the last pixels inside, so the loops use <=: x runs
        // from 6 to 47 and y from 3 to 61.
        for (int y = kSheet.top(); y <= kSheet.bottom(); ++y) {
            for (int x = kSheet.left(); x <= kSheet.right(); ++x) {
                if (!IsMeantBlue(image.pixel(x, y))) continue;
                ++count;
                sumY += y;
            }
        }
        if (meant == Meant::None) {
            EXPECT_EQ(count, 0);
            continue;
        }
        // At least 151 blue pixels are needed before the centre means anything; the ASSERT also
        // keeps the division below from dividing by zero.
        ASSERT_GT(count, 150);
        const double centreY = static_cast<double>(sumY) / count;
        // (3 + 61) / 2 gives 32, so an upper label needs its blue centred above y = 24 and a lower
        // one below y = 40. Whole labels are checked only by the count.
        const double middle = kSheet.center().y();
        if (meant == Meant::Upper) {
            EXPECT_LT(centreY, middle - 8);
        } else if (meant == Meant::Lower) {
            EXPECT_GT(centreY, middle + 8);
        }
    }
}

// The files a generator run lists for embedding, by their paths under ":/".
QStringList QrcFiles(const QString& qrcPath) {
    QStringList files;
    const QString qrc = QString::fromUtf8(Embedded(qrcPath));
    static const QRegularExpression entry(QStringLiteral("<file>([^<]+)</file>"));
    for (auto it = entry.globalMatch(qrc); it.hasNext();)
        files << it.next().captured(1);
    return files;
}

TEST(Resources, GeneratorMakesTheSameBytesAsTheBuiltIn) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess run;
    // VM_RESGEN_PATH is a build-time macro naming the generator; the output folder is its only
    // argument.
    run.start(QStringLiteral(VM_RESGEN_PATH), {out.path()});
    // Waits at most 60000 ms, so a generator that hangs fails the assertion instead of blocking
    // the run.
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    const QStringList files = QrcFiles(out.filePath("resources.qrc"));
    // Expects one file per table row plus one app icon per entry of kAppIconSizes.
    EXPECT_EQ(files.size(), static_cast<int>(AllResources().size() + std::size(kAppIconSizes)));
    for (const QString& path : files) {
        const QByteArray made = Embedded(out.filePath(path));
        EXPECT_FALSE(made.isEmpty()) << qPrintable(path);
        // Each generated path, read under ":/", must be the very bytes the program has built in.
        EXPECT_TRUE(made == Embedded(":/" + path)) << qPrintable(path);
    }
    // The desktop icons are the same pictures, laid out as an icon theme.
    for (int size : kAppIconSizes) {
        // arg fills both %1 markers with the same number, giving for example
        // "desktop/hicolor/48x48/apps/vellumark.png".
        const QString png = QStringLiteral("desktop/hicolor/%1x%1/apps/vellumark.png").arg(size);
        EXPECT_TRUE(Embedded(out.filePath(png)) ==
                    Embedded(QStringLiteral(":/appicon/%1.png").arg(size)))
            << size;
    }
    EXPECT_TRUE(Embedded(out.filePath("desktop/hicolor/scalable/apps/vellumark.svg"))
                    .startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\""));
}

TEST(Resources, GeneratorSaysWhyItCannotWrite) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // A plain file named "file" makes "file/inside" impossible to create as a folder, so the
    // generator's write must fail.
    QFile blocker(out.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcess run;
    run.start(QStringLiteral(VM_RESGEN_PATH), {out.filePath("file/inside")});
    ASSERT_TRUE(run.waitForFinished(60000));
    // A write failure must end with exit code 1 and a stderr message that names the program.
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(run.readAllStandardError().startsWith("vm_resgen: cannot"));
}

} // namespace
