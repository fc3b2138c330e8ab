/*
 * Builds BMP data for tests. PackedDib24 and PackedDib8 each produce a packed DIB: a 40-byte info
 * header, an optional palette, then padded pixel rows. BitmapFile puts the 14-byte "BM" file
 * header in front of such a DIB, and ZlibImage compresses any payload behind a 4-byte size.
 * Gradient gives repeatable pictures to feed them.
 */
#include "tests/imaging/DibFixtures.h"

#include "platform/ByteIO.h"

#include <zlib.h>

#include <stdexcept>

namespace dibfixtures {
namespace {

constexpr int kInfoHeaderBytes = 40;

// Writes planes = 1 and compression 0. The image size goes at offset 20 and the colours used at
// offset 32; the other fields stay zero. A negative height marks rows stored top-down.
QByteArray InfoHeader(int width, int height, int bitCount, std::uint32_t imageBytes,
                      std::uint32_t colorsUsed) {
    QByteArray h(kInfoHeaderBytes, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(h.data());
    bytes::PutU32(p, kInfoHeaderBytes);
    bytes::PutI32(p + 4, width);
    bytes::PutI32(p + 8, height);
    bytes::PutI16(p + 12, 1);
    bytes::PutI16(p + 14, static_cast<std::int16_t>(bitCount));
    bytes::PutU32(p + 16, 0); // BI_RGB
    bytes::PutU32(p + 20, imageBytes);
    bytes::PutU32(p + 32, colorsUsed);
    return h;
}

// Rows pad to whole 4-byte words: width 3 at 24 bits is (72 + 31) / 32 = 3 words, 12 bytes, of
// which 3 are padding.
int Stride(int width, int bitCount) {
    return ((width * bitCount + 31) / 32) * 4;
}

} // namespace

// Converting to RGB32 drops alpha. Rows go bottom-up unless topDown, and each pixel is stored
// blue, green, red.
QByteArray PackedDib24(const QImage& image, bool topDown) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int stride = Stride(rgb.width(), 24);
    QByteArray dib = InfoHeader(rgb.width(), topDown ? -rgb.height() : rgb.height(), 24,
                                static_cast<std::uint32_t>(stride * rgb.height()), 0);
    for (int row = 0; row < rgb.height(); ++row) {
        const int y = topDown ? row : rgb.height() - 1 - row;
        QByteArray line(stride, '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            line[3 * x] = static_cast<char>(qBlue(c));
            line[3 * x + 1] = static_cast<char>(qGreen(c));
            line[3 * x + 2] = static_cast<char>(qRed(c));
        }
        dib += line;
    }
    return dib;
}

QByteArray PackedDib8(int width, int height, const std::vector<std::uint8_t>& indices,
                      const std::vector<QRgb>& palette, std::uint32_t colorsUsed) {
    const int stride = Stride(width, 8);
    QByteArray dib =
        InfoHeader(width, height, 8, static_cast<std::uint32_t>(stride * height), colorsUsed);
    // colorsUsed 0 means a full 256-entry table. Entries past the palette are black, and each
    // entry is blue, green, red, 0.
    const std::uint32_t entries = colorsUsed != 0 ? colorsUsed : 256;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        const char entry[4] = {static_cast<char>(qBlue(c)), static_cast<char>(qGreen(c)),
                               static_cast<char>(qRed(c)), 0};
        dib.append(entry, 4);
    }
    // indices is read top row first, width * height bytes, while the file rows are written
    // bottom-up with a positive height.
    for (int row = height - 1; row >= 0; --row) {
        QByteArray line(stride, '\0');
        for (int x = 0; x < width; ++x)
            line[x] = static_cast<char>(indices[static_cast<std::size_t>(row * width + x)]);
        dib += line;
    }
    return dib;
}

// bitsOffset counts from the DIB start, for example 40 for PackedDib24 or 40 + 4 * entries for
// PackedDib8. The stored offset adds the 14-byte header; the reserved bytes stay zero.
QByteArray BitmapFile(const QByteArray& packedDib, std::uint32_t bitsOffset) {
    QByteArray file(14, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(file.data());
    p[0] = 'B';
    p[1] = 'M';
    bytes::PutU32(p + 2, static_cast<std::uint32_t>(14 + packedDib.size()));
    bytes::PutU32(p + 10, 14 + bitsOffset);
    return file + packedDib;
}

// announced lets a test claim a size other than the payload's real length. The buffer is sized by
// compressBound, then trimmed to the compressed length, and the function throws if compression
// fails.
QByteArray ZlibImage(const QByteArray& payload, std::optional<std::uint32_t> announced) {
    uLongf packedSize = compressBound(static_cast<uLong>(payload.size()));
    QByteArray resource(4 + static_cast<qsizetype>(packedSize), '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(resource.data());
    if (compress2(p + 4, &packedSize, reinterpret_cast<const Bytef*>(payload.constData()),
                  static_cast<uLong>(payload.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("compress2 failed");
    bytes::PutU32(p, announced.value_or(static_cast<std::uint32_t>(payload.size())));
    resource.resize(4 + static_cast<qsizetype>(packedSize));
    return resource;
}

// The same seed always gives the same pixels; each channel wraps through & 255.
QImage Gradient(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y,
                qRgb((x * 7 + seed) & 255, (y * 5 + seed * 3) & 255, (x * y + seed * 11) & 255));
    return image;
}

} // namespace dibfixtures
