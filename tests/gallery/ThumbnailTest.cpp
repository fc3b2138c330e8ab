// The thumbnail's fit rule and its pixels, and the reduced JPEG decoding it uses.
#include "gallery/Thumbnail.h"
#include "imaging/Decoders.h"
#include "imaging/ImageCodec.h"
#include "tests/gallery/GalleryFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using gallery::FitRect;
using gallery::RenderThumbnail;
using namespace galleryfixtures;

namespace {

// Both colours lack the alpha byte so they compare with At's masked result; white fills the
// thumbnail and grey draws its outline.
constexpr unsigned kWhite = 0xffffff;
constexpr unsigned kGrey = 0xc0c0c0;

// Encodes with Qt's JPEG writer into memory; JPEG is lossy, so decoded colours are only near the
// source.
std::vector<std::uint8_t> JpegOf(const QImage& image, int quality = 90) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return {bytes.begin(), bytes.end()};
}

unsigned At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xffffffu;
}

// Compares the blue, green and red bytes one by one; any channel off by more than the tolerance
// fails.
bool Near(unsigned a, unsigned b, int tolerance = 12) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

} // namespace

// The thumbnail is 100 x 75 and r is height / width. When r > 0.75 the height is 75 and the width
// is 75 / r, otherwise the width is 100 and the height is 100 * r, then the picture is centred and
// rounded down. For 3000 x 2000, the height is 66.7, taken as 66, and y is (75 - 66) / 2 = 4.5,
// taken as 4. right and bottom are exclusive.
TEST(Thumbnail, FitRule) {
    const struct {
        int w, h;
        Rect fit;
    } cases[] = {
        {200, 400, {31, 0, 68, 75}},  // r = 2: 37 x 75 at x 31
        {400, 200, {0, 12, 100, 62}}, // r = 0.5: 100 x 50 at y 12
        {100, 75, {0, 0, 100, 75}},   // fills the thumbnail
        {4, 3, {0, 0, 100, 75}},      // r = 0.75 exactly is not taller
        {3000, 2000, {0, 4, 100, 70}}, {1, 10000, {49, 0, 50, 75}}, // never thinner than a pixel
        {10000, 1, {0, 37, 100, 38}},  {0, 10, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Rect r = FitRect(c.w, c.h);
        EXPECT_EQ(r.left, c.fit.left) << c.w << " x " << c.h;
        EXPECT_EQ(r.top, c.fit.top) << c.w << " x " << c.h;
        EXPECT_EQ(r.right, c.fit.right) << c.w << " x " << c.h;
        EXPECT_EQ(r.bottom, c.fit.bottom) << c.w << " x " << c.h;
    }
}

// 200 x 400 fits at x 31 to 68, so column 30 is white, columns 31 to 67 are red (200 is 0xc8) and
// column 68 is white again. The border row and column are grey.
TEST(Thumbnail, PictureFittedOnWhiteInsideAGreyOutline) {
    QTemporaryDir dir;
    const QString tall = dir.path() + "/tall.png";
    WritePicture(tall, 200, 400, QColor(200, 0, 0));
    const Result<QImage> t = RenderThumbnail(tall);
    ASSERT_TRUE(t.Ok()) << t.Error().toStdString();
    ASSERT_EQ(t->size(), QSize(100, 75));
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 74}, {99, 74}, {50, 0}, {0, 37}})
        EXPECT_EQ(At(*t, x, y), kGrey) << x << "," << y;
    EXPECT_EQ(At(*t, 30, 37), kWhite);
    EXPECT_EQ(At(*t, 31, 37), 0xc80000u);
    EXPECT_EQ(At(*t, 67, 37), 0xc80000u);
    EXPECT_EQ(At(*t, 68, 37), kWhite);

    // 400 x 200 fits at rows 12 to 62, so rows 12 to 61 are blue.
    const QString wide = dir.path() + "/wide.bmp";
    WritePicture(wide, 400, 200, QColor(0, 0, 200));
    const Result<QImage> w = RenderThumbnail(wide);
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(At(*w, 50, 11), kWhite);
    EXPECT_EQ(At(*w, 50, 12), 0x0000c8u);
    EXPECT_EQ(At(*w, 50, 61), 0x0000c8u);
    EXPECT_EQ(At(*w, 50, 62), kWhite);
}

// A transparent PNG with an opaque green square in its middle: transparent pixels come out white,
// and the centre keeps green 150 (0x96).
TEST(Thumbnail, TransparentPartsShowWhite) {
    QTemporaryDir dir;
    QImage image(80, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 20; y < 40; ++y)
        for (int x = 30; x < 50; ++x)
            image.setPixel(x, y, qRgba(0, 150, 0, 255));
    ASSERT_TRUE(image.save(dir.path() + "/clip.png"));
    const Result<QImage> t = RenderThumbnail(dir.path() + "/clip.png");
    ASSERT_TRUE(t.Ok());
    EXPECT_EQ(At(*t, 10, 10), kWhite);
    EXPECT_EQ(CentreColor(*t), 0x009600u);
}

// Junk bytes, a zero-length file, a missing path and a folder each give a failed Result, not an
// empty image.
TEST(Thumbnail, UnreadableFilesGiveNoThumbnail) {
    QTemporaryDir dir;
    WriteJunk(dir.path() + "/junk.jpg");
    QFile empty(dir.path() + "/empty.png");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const QString& path : {dir.path() + "/junk.jpg", dir.path() + "/empty.png",
                                dir.path() + "/missing.png", dir.path()})
        EXPECT_FALSE(RenderThumbnail(path).Ok()) << path.toStdString();
}

// The split sits at x 1500 of a 3001-wide picture.
TEST(Thumbnail, LargeJpegIsDecodedReducedWithTheWholePicturesFit) {
    // Left half red, right half blue: the reduced decode keeps the split where it was.
    QImage image(3001, 2000, QImage::Format_RGB32);
    image.fill(QColor(220, 30, 30));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1500; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(30, 30, 220));
    const std::vector<std::uint8_t> bytes = JpegOf(image);
    const Result<imaging::PictureSize> size = imaging::ReadJpegSize(bytes.data(), bytes.size());
    ASSERT_TRUE(size.Ok());
    EXPECT_EQ(size->width, 3001);
    EXPECT_EQ(size->height, 2000);
    const Result<imaging::Picture> eighth =
        imaging::DecodeJpegReduced(bytes.data(), bytes.size(), 1);
    ASSERT_TRUE(eighth.Ok());
    EXPECT_EQ(eighth->width, 376); // sizes round up
    EXPECT_EQ(eighth->height, 250);
    EXPECT_FALSE(imaging::DecodeJpegReduced(bytes.data(), bytes.size(), 9).Ok());

    QTemporaryDir dir;
    QFile file(dir.path() + "/photo.jpg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    const Result<QImage> t = RenderThumbnail(file.fileName());
    ASSERT_TRUE(t.Ok());
    // 3001 x 2000: r = 0.666..., 100 x 66 at y 4.
    EXPECT_EQ(At(*t, 50, 3), kWhite);
    // Row 4 is the first fitted row and its left half is red; row 69 is the last, and x 75 is in
    // the blue half.
    EXPECT_TRUE(Near(At(*t, 25, 4), 0xdc1e1e));
    EXPECT_TRUE(Near(At(*t, 75, 69), 0x1e1edc));
    EXPECT_EQ(At(*t, 50, 70), kWhite);
}

// At 8/8 the reduced decode gives the same pixels as the full decode, and 4/8 halves 64 x 48 to 32
// x 24.
TEST(Thumbnail, ReducedDecodeMatchesTheFullDecodeAtEightEighths) {
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    const std::vector<std::uint8_t> bytes = JpegOf(image);
    const Result<imaging::Picture> full = imaging::DecodeJpeg(bytes.data(), bytes.size());
    const Result<imaging::Picture> same = imaging::DecodeJpegReduced(bytes.data(), bytes.size(), 8);
    ASSERT_TRUE(full.Ok() && same.Ok());
    EXPECT_EQ(full->pixels, same->pixels);
    const Result<imaging::Picture> half = imaging::DecodeJpegReduced(bytes.data(), bytes.size(), 4);
    ASSERT_TRUE(half.Ok());
    EXPECT_EQ(half->width, 32);
    EXPECT_EQ(half->height, 24);
}
