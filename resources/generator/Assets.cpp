/*
 * Turns drawn pictures into the bytes of the files the generator writes, and collects those files
 * in memory. The 24-bit BMP is written by hand: a header, then the pixel rows. The zlib form
 * compresses that same BMP and puts its uncompressed length in front. Icons and cursors go through
 * Qt's PNG writer instead. Each Add method builds a path from the id and appends one Asset to
 * items_ in call order, and nothing checks for repeated paths.
 */
#include "resources/generator/Assets.h"

#include <QBuffer>
#include <QImageWriter>

#include <cstdint>
#include <zlib.h>

namespace resgen {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 3780; // 96 dots per inch

// Little-endian, low byte first: 0x1234 appends 0x34 and then 0x12.
void PutU16(QByteArray& out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}

// The four bytes go out lowest first, as in PutU16.
void PutU32(QByteArray& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((v >> shift) & 0xff));
}

} // namespace

QByteArray EncodeBmp24(const QImage& image) {
    // RGB32 lets each scan line be read as an array of QRgb, and it drops alpha, which a 24-bit
    // bitmap cannot hold.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const std::uint32_t w = static_cast<std::uint32_t>(rgb.width());
    const std::uint32_t h = static_cast<std::uint32_t>(rgb.height());
    // Rounds each row up to a multiple of 4 bytes: a width of 5 needs 15 bytes, which become 16.
    const std::uint32_t stride = (w * 3 + 3) / 4 * 4;
    const std::uint32_t bitsSize = stride * h;
    // The pixel data starts right after the two headers, at byte 54.
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

    QByteArray out;
    out.reserve(static_cast<qsizetype>(offset + bitsSize));
    // BITMAPFILEHEADER
    out.append("BM", 2);
    // The whole file size; the next two zero fields are reserved.
    PutU32(out, offset + bitsSize);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, offset);
    // BITMAPINFOHEADER: bottom-up (positive height), one plane, 24 bits, uncompressed.
    PutU32(out, kInfoHeaderSize);
    PutU32(out, w);
    PutU32(out, h);
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, bitsSize);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    // A 24-bit image has no palette, so the used and important colour counts are zero.
    PutU32(out, 0);
    PutU32(out, 0);
    // y-- > 0 visits h-1 down to 0, so the bottom row is written first; with h equal to 0 no rows
    // are written.
    for (std::uint32_t y = h; y-- > 0;) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(y)));
        for (std::uint32_t x = 0; x < w; ++x) {
            out.append(static_cast<char>(qBlue(row[x])));
            out.append(static_cast<char>(qGreen(row[x])));
            out.append(static_cast<char>(qRed(row[x])));
        }
        // Writes zero bytes from w*3 up to stride.
        for (std::uint32_t pad = w * 3; pad < stride; ++pad)
            out.append('\0');
    }
    return out;
}

QByteArray EncodePng(const QImage& image) {
    // Qt's writer gets straight, unpremultiplied alpha, and the same fixed resolution as the BMP
    // header.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    argb.setDotsPerMeterX(kPixelsPerMetre);
    argb.setDotsPerMeterY(kPixelsPerMetre);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    // On failure the result is empty, and the callers add it as it is.
    if (!writer.write(argb)) return {};
    return out;
}

QByteArray EncodeZlibImage(const QByteArray& bmp) {
    const uLong sourceSize = static_cast<uLong>(bmp.size());
    // compressBound is zlib's worst-case output size, so any result fits after the 4 bytes kept
    // for the length.
    uLongf packedSize = compressBound(sourceSize);
    QByteArray out(static_cast<qsizetype>(4 + packedSize), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data() + 4), &packedSize,
                  reinterpret_cast<const Bytef*>(bmp.constData()), sourceSize,
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return {};
    }
    // compress2 has set packedSize to the real compressed length, so the spare space is cut off.
    out.resize(static_cast<qsizetype>(4 + packedSize));
    // A 105 x 65 picture gives a stride of 316 and 316*65+54 = 20594 bytes, written as 0x72 0x50
    // 0x00 0x00.
    const auto size = static_cast<std::uint32_t>(bmp.size());
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((size >> (8 * i)) & 0xff);
    return out;
}

// Draw, then encode as a BMP, then compress; all four image adders mark their file embedded.
void AssetList::AddZlibImage(int id, const QImage& image) {
    AddFile(QStringLiteral("ZLIBIMAGE/%1").arg(id), EncodeZlibImage(EncodeBmp24(image)), true);
}

void AssetList::AddBitmap(int id, const QImage& image) {
    AddFile(QStringLiteral("bitmaps/%1.bmp").arg(id), EncodeBmp24(image), true);
}

void AssetList::AddIcon(int id, const QImage& image) {
    AddFile(QStringLiteral("icons/%1.png").arg(id), EncodePng(image), true);
}

void AssetList::AddCursor(int id, const QImage& image) {
    AddFile(QStringLiteral("cursors/%1.png").arg(id), EncodePng(image), true);
}

void AssetList::AddFile(const QString& path, const QByteArray& bytes, bool embedded) {
    items_.push_back({path, bytes, embedded});
}

} // namespace resgen
