// Packed bitmaps as dialogs hold them: 24-bit and colour-table pictures (the table's
// length from biClrUsed or the bit depth), replacing and freeing, painting unscaled at the
// origin, and bitmaps whose header claims more than their bytes hold.
#include "imaging/DibPicture.h"

#include "platform/ByteIO.h"
#include "tests/imaging/DibFixtures.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using dibfixtures::Gradient;
using dibfixtures::PackedDib24;
using dibfixtures::PackedDib8;

Result<> Set(DibPicture& picture, const QByteArray& dib) {
    return picture.SetDib(reinterpret_cast<const std::uint8_t*>(dib.constData()),
                          static_cast<std::size_t>(dib.size()));
}

QImage Opaque(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST(DibPictureTest, StartsEmptyAndPaintsNothing) {
    const DibPicture picture;
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.DibSize(), 0u);
    EXPECT_FALSE(picture.ToImage());
}

// Rows bottom-up and top-down, widths whose rows need padding.
TEST(DibPictureTest, Shows24BitPicturesPixelForPixel) {
    for (const bool topDown : {false, true}) {
        for (const int width : {1, 2, 3, 5, 8}) {
            const QImage source = Gradient(width, 4, width);
            DibPicture picture;
            ASSERT_TRUE(Set(picture, PackedDib24(source, topDown)));
            const Result<QImage> image = picture.ToImage();
            ASSERT_TRUE(image) << width << " " << image.Error().toStdString();
            EXPECT_EQ(Opaque(*image), source) << "width " << width << " topDown " << topDown;
        }
    }
}

// An 8-bit picture whose table is cut short by biClrUsed: the bits follow the short table.
// With biClrUsed 0 the table has all 256 entries.
TEST(DibPictureTest, ColourTableLengthComesFromColorsUsedOrTheBitDepth) {
    const std::vector<QRgb> palette = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255)};
    const std::vector<std::uint8_t> indices = {0, 1, 2, 2, 1, 0};
    QImage expected(3, 2, QImage::Format_RGB32);
    for (int i = 0; i < 6; ++i)
        expected.setPixel(i % 3, i / 3, palette[indices[static_cast<std::size_t>(i)]]);

    for (const std::uint32_t colorsUsed : {0u, 3u, 16u}) {
        DibPicture picture;
        ASSERT_TRUE(Set(picture, PackedDib8(3, 2, indices, palette, colorsUsed)));
        const Result<QImage> image = picture.ToImage();
        ASSERT_TRUE(image) << colorsUsed;
        EXPECT_EQ(Opaque(*image), expected) << "biClrUsed " << colorsUsed;
    }
}

// The held copy is the caller's bytes at the time: later changes to them show nothing.
TEST(DibPictureTest, KeepsItsOwnCopyAndReplacesIt) {
    const QImage first = Gradient(105, 65, 1);
    const QImage second = Gradient(105, 65, 2);
    QByteArray bytes = PackedDib24(first);
    DibPicture picture;
    ASSERT_TRUE(Set(picture, bytes));
    bytes.fill('\0');
    EXPECT_EQ(Opaque(*picture.ToImage()), first);

    // An equally sized second diagram replaces the first one's pixels.
    ASSERT_TRUE(Set(picture, PackedDib24(second)));
    EXPECT_EQ(Opaque(*picture.ToImage()), second);
    // A smaller one replaces it wholly too.
    const QImage small = Gradient(7, 3, 3);
    ASSERT_TRUE(Set(picture, PackedDib24(small)));
    EXPECT_EQ(Opaque(*picture.ToImage()), small);
    EXPECT_EQ(picture.DibSize(), static_cast<std::size_t>(PackedDib24(small).size()));
}

TEST(DibPictureTest, NullFreesThePicture) {
    DibPicture picture;
    ASSERT_TRUE(Set(picture, PackedDib24(Gradient(4, 4))));
    ASSERT_TRUE(picture.SetDib(nullptr, 123));
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.DibSize(), 0u);
    EXPECT_FALSE(picture.ToImage());
}

TEST(DibPictureTest, PaintsUnscaledAtThePainterOrigin) {
    const QImage source = Gradient(6, 5, 4);
    DibPicture picture;
    ASSERT_TRUE(Set(picture, PackedDib24(source)));
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        picture.Paint(p);
    }
    EXPECT_EQ(canvas.copy(0, 0, 6, 5), source);
    EXPECT_EQ(canvas.pixel(6, 0), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(0, 5), qRgb(255, 255, 255));
}

QByteArray WithU32(QByteArray dib, int at, std::uint32_t value) {
    bytes::PutU32(reinterpret_cast<std::uint8_t*>(dib.data()) + at, value);
    return dib;
}

// Headers that promise more than the bytes hold are refused when drawn, and painting
// them draws nothing.
TEST(DibPictureTest, RefusesBitmapsTheirBytesCannotHold) {
    const QByteArray good = PackedDib24(Gradient(8, 8));
    const std::vector<std::uint8_t> indices(4, 1);
    const QByteArray eight = PackedDib8(2, 2, indices, {qRgb(1, 2, 3), qRgb(4, 5, 6)}, 2);
    struct Case {
        const char* name;
        QByteArray dib;
    };
    const Case cases[] = {
        {"three bytes", good.left(3)},
        {"header cut short", good.left(30)},
        {"header only", good.left(40)},
        {"last row missing", good.left(good.size() - 24)},
        {"height far beyond the bits", WithU32(good, 8, 100000)},
        {"width far beyond the bits", WithU32(good, 4, 0x7fffffff)},
        {"colour table longer than the bytes", WithU32(eight, 32, 0x40000000)},
        {"colour table past 32 bits", WithU32(eight, 32, 0xffffffff)},
        {"header size nonsense", WithU32(good, 0, 0xfffffff0)},
    };
    for (const Case& c : cases) {
        DibPicture picture;
        ASSERT_TRUE(Set(picture, c.dib)) << c.name;
        EXPECT_FALSE(picture.ToImage()) << c.name;
        QImage canvas(4, 4, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        picture.Paint(p);
        p.end();
        EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255)) << c.name;
    }
}

// Replacing and drawing exclude each other: every drawn picture is one of the two whole.
TEST(DibPictureTest, DrawingWhileReplacingSeesWholePictures) {
    const QImage a = Gradient(64, 32, 5);
    const QImage b = Gradient(32, 64, 6);
    const QByteArray dibA = PackedDib24(a);
    const QByteArray dibB = PackedDib24(b);
    DibPicture picture;
    ASSERT_TRUE(Set(picture, dibA));
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i)
            (void)Set(picture, i % 2 ? dibA : dibB);
    });
    int mixed = 0;
    for (int i = 0; i < 300; ++i) {
        const Result<QImage> image = picture.ToImage();
        if (!image || (Opaque(*image) != a && Opaque(*image) != b)) ++mixed;
    }
    stop = true;
    writer.join();
    EXPECT_EQ(mixed, 0);
}

} // namespace
