#pragma once
// Readers of the resource formats written from their layouts, independent of the generator
// and of Qt's own BMP reader.
#include "platform/Result.h"

#include <QByteArray>

#include <cstdint>

namespace resourcetest {

// What the headers of a Windows bitmap file say.
struct BmpHeader {
    std::uint32_t fileSize = 0;
    std::uint32_t bitsOffset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // positive: bottom-up
    std::uint16_t bitCount = 0;
};

// The headers of bytes, which must be a whole uncompressed 24-bit bitmap file: "BM", the
// file size equal to the byte count, a 40-byte BITMAPINFOHEADER right after the 14-byte
// file header, bits right after that, and exactly the rows the size needs, each padded to
// 4 bytes.
Result<BmpHeader> ReadBmp24(const QByteArray& bytes);

// The bitmap file a compressed bitmap resource holds: the stream after the 4-byte
// little-endian size must inflate, with zlib, to exactly that many bytes.
Result<QByteArray> InflateZlibImage(const QByteArray& resource);

} // namespace resourcetest
