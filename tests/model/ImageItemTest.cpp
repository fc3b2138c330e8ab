// Picture items: the file's bytes kept as read, the picture decoded from them, turned with
// the item and stretched into its rectangle.
#include "model/ImageItem.h"
#include "model/ItemRecord.h"
#include "platform/DeviceContext.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Format_RGB32 stores no alpha, so pixels read back with alpha 0xff and compare equal to these
// opaque constants.
constexpr QRgb kRed = 0xffff0000u;
constexpr QRgb kGreen = 0xff00ff00u;
constexpr QRgb kBlue = 0xff0000ffu;
constexpr QRgb kYellow = 0xffffff00u;
constexpr QRgb kWhite = 0xffffffffu;

// A w x h picture whose four quadrants are red, green (top) and blue, yellow (bottom).
QImage Quadrants(int w, int h) {
    // The halves use integer division, so for a 4 x 2 picture row 0 is red, red, green, green and
    // row 1 is blue, blue, yellow, yellow.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kYellow));
    return img;
}

// Encodes in memory with QImageWriter. The result is the exact byte sequence later written to disk
// and compared with what the item keeps.
QByteArray Encode(const QImage& img, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(img);
    return bytes;
}

// Writes into the temporary directory, whose files go when the test's QTemporaryDir is destroyed,
// and returns the full path that the item constructors take.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Converts to the byte vector type of ItemData::imageBytes so that the two compare directly with
// EXPECT_EQ.
std::vector<std::uint8_t> AsBytes(const QByteArray& a) {
    return {a.begin(), a.end()};
}

// Forces the alpha byte to 0xff so a pixel compares with the opaque colour constants whatever
// alpha the surface reports.
QRgb At(const QImage& img, int x, int y) {
    return img.pixel(x, y) | 0xff000000u;
}

} // namespace

// The file's name ends in .PNG while the extension argument varies. Every case must still decode
// the same PNG, keep its bytes unchanged and place the item at its natural size; only the stored
// format value differs, as the table gives it.
TEST(ImageItem, ShowsThePictureAtItsNaturalSizeAndKeepsTheFileBytes) {
    QTemporaryDir dir;
    const QByteArray png = Encode(Quadrants(300, 200), "png");
    const QString path = Write(dir, QStringLiteral("photo.PNG"), png);
    const struct {
        const char* extension;
        int format;
    } cases[] = {{"PNG", 4},
                 {"png", 4},
                 {"Png", 4},
                 {"jpeg", 0},
                 {"", 0},
                 // A misnamed file is found by its content and stored under its real format.
                 {"bmp", 4},
                 {"JPG", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        // The arguments are the top-left position, the file path and the extension the caller
        // supplies for the file.
        ImageItem item(10, 20, path, QString::fromLatin1(c.extension));
        EXPECT_TRUE(item.decodeOk());
        EXPECT_EQ(item.GetKind(), 6);
        // The natural size is measured from the top-left: 10 + 300 = 310 and 20 + 200 = 220.
        EXPECT_EQ(item.GetRect(), (Rect{10, 20, 310, 220}));
        EXPECT_EQ(item.Data().imageFormat, c.format);
        EXPECT_EQ(item.Data().imageBytes, AsBytes(png));
        EXPECT_EQ(item.Data().rotation, 0.0);
        ASSERT_NE(item.GetPicture(), nullptr);
        EXPECT_EQ(item.GetPicture()->Width(), 300u);
    }
}

TEST(ImageItem, FilesThatGiveNoPictureLeaveAnEmptyItemTheEditorDiscards) {
    QTemporaryDir dir;
    const QString text = Write(dir, QStringLiteral("notes.png"), "just some words\n");
    const QString empty = Write(dir, QStringLiteral("empty.png"), {});
    // A real picture one byte too large for an item record could be placed but never
    // saved; the largest that fits is accepted (decoders ignore bytes after the picture).
    const qsizetype largest = kMaxRecordSize - LabelItem::kFixedRecordSize;
    QByteArray padded = Encode(Quadrants(8, 8), "png");
    // Zero padding brings the valid 8 x 8 PNG up to exactly that size, and it must still decode.
    padded.append(largest - padded.size(), '\0');
    EXPECT_TRUE(ImageItem(0, 0, Write(dir, QStringLiteral("fits.png"), padded), "png").decodeOk());
    // One more byte is the smallest size past the limit, so the huge.png case checks the boundary
    // exactly.
    padded.append('\0');
    const QString tooLarge = Write(dir, QStringLiteral("huge.png"), padded);
    const struct {
        const char* name;
        QString path;
        bool keepsBytes;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing.png")), false},
        {"folder", dir.path(), false},
        {"empty", empty, false},
        {"too large to save", tooLarge, false},
        {"not a picture", text, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageItem item(10, 20, c.path, QStringLiteral("png"));
        EXPECT_FALSE(item.decodeOk());
        EXPECT_EQ(item.GetPicture(), nullptr);
        EXPECT_EQ(item.GetRect(), Rect{});
        // Only the text file leaves bytes behind, because it is read but does not decode; the
        // other four cases end with imageBytes empty.
        EXPECT_EQ(!item.Data().imageBytes.empty(), c.keepsBytes);
        QImage surface(4, 4, QImage::Format_RGB32);
        surface.fill(kWhite);
        DeviceContext dc(surface);
        // Drawing an item with no picture must leave the white surface untouched.
        item.Draw(dc, false);
        EXPECT_EQ(At(surface, 0, 0), kWhite);
    }
}

TEST(ImageItem, AQuarterTurnTurnsRectangleAndPictureButNeverTheBytes) {
    QTemporaryDir dir;
    const QByteArray png = Encode(Quadrants(300, 200), "png");
    ImageItem item(10, 20, Write(dir, QStringLiteral("p.png"), png), QStringLiteral("png"));
    // A quarter turn clockwise stores a rotation of 90 and changes the rectangle and the decoded
    // picture, while the encoded bytes stay exactly as read.
    item.Rotate90(90.0);
    EXPECT_EQ(item.Data().rotation, 90.0);
    EXPECT_EQ(item.Data().imageBytes, AsBytes(png));
    // Centre (160, 120): the 300 x 200 box turns into 200 x 300.
    EXPECT_EQ(item.GetRect(), (Rect{60, -30, 260, 270}));
    const ImageCodec* picture = item.GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 200u);
    EXPECT_EQ(picture->Height(), 300u);
    // Clockwise: the blue bottom-left quadrant comes to the top-left.
    EXPECT_EQ(picture->GetPicture().ColorAt(0, 0), kBlue);
    // The red top-left quadrant moves to the top-right, at column 199 of the turned 200-wide
    // picture.
    EXPECT_EQ(picture->GetPicture().ColorAt(199, 0), kRed);

    // A turn makes a new picture: a copy made before keeps the picture it shares.
    const std::unique_ptr<LabelItem> before = item.Clone();
    // Turning back replaces the item's picture with an unturned 300 x 200 one that has red at the
    // top left. The clone made at 90 degrees still holds its 200-wide picture.
    item.Rotate90(-90.0);
    picture = item.GetPicture();
    EXPECT_EQ(picture->Width(), 300u);
    EXPECT_EQ(picture->GetPicture().ColorAt(0, 0), kRed);
    EXPECT_EQ(static_cast<const ImageItem&>(*before).GetPicture()->Width(), 200u);
    // 0.05 degrees is far from a quarter turn, so the picture keeps its width.
    item.Rotate90(0.05); // no turn
    EXPECT_EQ(item.GetPicture()->Width(), 300u);
}

TEST(ImageItem, AnItemReadBackTurnsItsPictureOnceByTheStoredRotation) {
    QTemporaryDir dir;
    ImageItem original(0, 0, Write(dir, QStringLiteral("p.png"), Encode(Quadrants(4, 2), "png")),
                       QStringLiteral("png"));
    original.Rotate90(90.0);
    // Rebuilding from the stored data decodes the original bytes and applies the stored 90 degrees
    // once, giving a 2 x 4 picture with blue at the top left.
    const ImageItem rebuilt(original.Data());
    EXPECT_EQ(rebuilt.Data(), original.Data());
    ASSERT_NE(rebuilt.GetPicture(), nullptr);
    EXPECT_EQ(rebuilt.GetPicture()->Width(), 2u);
    EXPECT_EQ(rebuilt.GetPicture()->Height(), 4u);
    EXPECT_EQ(rebuilt.GetPicture()->GetPicture().ColorAt(0, 0), kBlue);

    const struct {
        double rotation;
        unsigned width;
        QRgb topLeft;
    } cases[] = {
        {180, 4, kYellow}, {270, 2, kGreen}, {-90, 2, kGreen}, {0, 4, kRed}, {91, 2, kBlue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        ItemData data = original.Data();
        data.rotation = c.rotation;
        const ImageItem item(data);
        ASSERT_TRUE(item.GetPicture()->IsValid());
        EXPECT_EQ(item.GetPicture()->Width(), c.width);
        EXPECT_EQ(item.GetPicture()->GetPicture().ColorAt(0, 0), c.topLeft);
    }

    // Bytes that no longer decode give an empty picture that draws nothing.
    ItemData broken = original.Data();
    // The first ten bytes of the encoded PNG are not a complete picture. The item still holds a
    // picture object, but an invalid one.
    broken.imageBytes = std::vector<std::uint8_t>(original.Data().imageBytes.begin(),
                                                  original.Data().imageBytes.begin() + 10);
    const ImageItem empty(broken);
    ASSERT_NE(empty.GetPicture(), nullptr);
    EXPECT_FALSE(empty.GetPicture()->IsValid());

    // A copy shares the decoded picture instead of decoding the bytes again.
    const ImageItem copy(rebuilt);
    // Equal pointers show that the copy shares the decoded picture object with the item it was
    // copied from.
    EXPECT_EQ(copy.GetPicture(), rebuilt.GetPicture());
    EXPECT_EQ(copy.Data(), rebuilt.Data());
}

TEST(ImageItem, ResizeMovesOneCornerFreelyAndDrawingStaysUpright) {
    QTemporaryDir dir;
    const QString path = Write(dir, QStringLiteral("p.png"), Encode(Quadrants(2, 2), "png"));
    // Each handle moves one corner to (x, y) and keeps no aspect ratio. From the 2 x 2 box (10,
    // 10)-(12, 12), handle 1 sets left and top, 2 sets top and right, 3 sets right and bottom and
    // 4 sets left and bottom; handles 0 and 5 change nothing.
    const struct {
        int handle;
        int x, y;
        Rect rect;
    } cases[] = {
        {1, 7, 8, {7, 8, 12, 12}}, {2, 0, 1, {10, 1, 0, 12}},   {3, 20, 30, {10, 10, 20, 30}},
        {4, 1, 2, {1, 10, 12, 2}}, {0, 5, 5, {10, 10, 12, 12}}, {5, 5, 5, {10, 10, 12, 12}},
    };
    for (const auto& c : cases) {
        ImageItem item(10, 10, path, QStringLiteral("png"));
        item.Resize(c.handle, c.x, c.y);
        EXPECT_EQ(item.GetRect(), c.rect) << c.handle;
    }

    // Dragged inside out to (14, 14)-(10, 10): drawn upright in (10, 10)-(14, 14).
    ImageItem item(10, 10, path, QStringLiteral("png"));
    // Moving the top-left corner past the bottom-right one leaves the box inverted, with left 14
    // greater than right 12.
    item.Resize(1, 14, 14);
    EXPECT_EQ(item.GetRect(), (Rect{14, 14, 12, 12}));
    // Pulling the bottom-right corner to (10, 10) gives the inverted box (14, 14)-(10, 10), which
    // covers a 4 x 4 area once ordered.
    item.Resize(3, 10, 10);
    EXPECT_EQ(item.GetRect(), (Rect{14, 14, 10, 10}));
    QImage surface(16, 16, QImage::Format_RGB32);
    surface.fill(kWhite);
    DeviceContext dc(surface);
    // The 2 x 2 picture is stretched to 4 x 4, so each quadrant fills 2 x 2 pixels. Red at (10,
    // 10) shows the inverted box did not mirror the picture, and (14, 14) stays white because the
    // right and bottom edges are exclusive.
    item.Draw(dc, false);
    EXPECT_EQ(At(surface, 10, 10), kRed);
    EXPECT_EQ(At(surface, 11, 11), kRed);
    EXPECT_EQ(At(surface, 13, 10), kGreen);
    EXPECT_EQ(At(surface, 10, 13), kBlue);
    EXPECT_EQ(At(surface, 13, 13), kYellow);
    EXPECT_EQ(At(surface, 14, 14), kWhite);
    EXPECT_EQ(At(surface, 9, 9), kWhite);
}
