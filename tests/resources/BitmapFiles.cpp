/*
 * Checks the program's bitmap resources against their byte layouts, without using Qt's BMP reader.
 * U32 and U16 read little-endian integers. ReadBmp24 accepts only a whole uncompressed 24-bit file
 * with the standard header layout. InflateZlibImage decompresses a resource made of a size prefix
 * followed by a zlib stream, and insists that the output be exactly that size.
 */
#include "tests/resources/BitmapFiles.h"

#include <zlib.h>

namespace resourcetest {
namespace {

// A 14-byte file header followed by a 40-byte info header; the pixel bits must start right after
// them.
constexpr std::uint32_t kHeadersSize = 14 + 40;
// Far above any resource of the program; a damaged size field cannot ask for more.
constexpr std::uint32_t kMaxInflatedSize = 16u << 20;

// The caller must make sure four bytes exist at at; both readers below check the length before
// calling.
std::uint32_t U32(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

std::uint16_t U16(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      static_cast<std::uint8_t>(b[at + 1]) << 8);
}

} // namespace

Result<BmpHeader> ReadBmp24(const QByteArray& bytes) {
    // The 54-byte minimum covers every header offset read below, up to offset 33.
    if (bytes.size() < static_cast<qsizetype>(kHeadersSize) || !bytes.startsWith("BM"))
        return Failure(QStringLiteral("not a bitmap file"));
    BmpHeader h;
    h.fileSize = U32(bytes, 2);
    h.bitsOffset = U32(bytes, 10);
    h.width = static_cast<std::int32_t>(U32(bytes, 18));
    h.height = static_cast<std::int32_t>(U32(bytes, 22));
    h.bitCount = U16(bytes, 28);
    if (h.fileSize != static_cast<std::uint32_t>(bytes.size()))
        return Failure(
            QStringLiteral("file size field %1, file %2").arg(h.fileSize).arg(bytes.size()));
    if (U32(bytes, 14) != 40 || h.bitsOffset != kHeadersSize)
        return Failure(QStringLiteral("not a plain BITMAPINFOHEADER layout"));
    if (U16(bytes, 26) != 1 || h.bitCount != 24 || U32(bytes, 30) != 0)
        return Failure(QStringLiteral("not uncompressed 24-bit"));
    if (h.width <= 0 || h.height <= 0 || h.width > 4096 || h.height > 4096)
        return Failure(QStringLiteral("unexpected dimensions"));
    // Each row is padded to a multiple of 4 bytes: width 3 gives (9+3)/4*4 = 12, and width 5 gives
    // (15+3)/4*4 = 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(h.width) * 3 + 3) / 4 * 4;
    // With width and height limited to 4096, the product stays well within 32 bits.
    if (h.fileSize != kHeadersSize + stride * static_cast<std::uint32_t>(h.height))
        return Failure(QStringLiteral("rows do not fill the file"));
    return h;
}

Result<QByteArray> InflateZlibImage(const QByteArray& resource) {
    if (resource.size() <= 4) return Failure(QStringLiteral("resource too short"));
    const std::uint32_t announced = U32(resource, 0);
    if (announced == 0 || announced > kMaxInflatedSize)
        return Failure(QStringLiteral("announced size %1").arg(announced));
    // One byte of room more than announced shows a stream that is too long.
    QByteArray out(static_cast<qsizetype>(announced) + 1, '\0');
    z_stream s{};
    if (inflateInit(&s) != Z_OK) return Failure(QStringLiteral("inflateInit failed"));
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(resource.constData() + 4));
    s.avail_in = static_cast<uInt>(resource.size() - 4);
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    // A single call with Z_FINISH, since the whole input and the whole output buffer are already
    // in place.
    const int status = inflate(&s, Z_FINISH);
    const uLong produced = s.total_out;
    const uInt unread = s.avail_in;
    inflateEnd(&s);
    if (status != Z_STREAM_END)
        return Failure(QStringLiteral("stream does not end (%1)").arg(status));
    // Bytes left over after the stream ends mean the resource is longer than its stream.
    if (unread != 0) return Failure(QStringLiteral("%1 bytes after the stream").arg(unread));
    // If the stream fills the spare byte, produced exceeds announced and the check fails here.
    if (produced != announced)
        return Failure(
            QStringLiteral("inflated %1 bytes, announced %2").arg(produced).arg(announced));
    out.resize(static_cast<qsizetype>(announced));
    return out;
}

} // namespace resourcetest
