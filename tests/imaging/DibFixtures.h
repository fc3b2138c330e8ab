#pragma once
// Windows bitmaps and compressed picture resources made in memory: packed bitmaps as
// dialogs hold them, bitmap files, and "ZLIBIMAGE" resources (announced size and zlib
// stream) around any payload.
#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <optional>
#include <vector>

namespace dibfixtures {

// A packed 24-bit bitmap of the image: 40-byte header, rows bottom-up (top-down with
// topDown) padded to 4 bytes.
QByteArray PackedDib24(const QImage& image, bool topDown = false);

// A packed 8-bit bitmap: 40-byte header with biClrUsed = colorsUsed, then the colour
// table (colorsUsed entries, or 256 when 0, entries beyond `palette` black), then the
// rows of indices (row 0 at the top) bottom-up.
QByteArray PackedDib8(int width, int height, const std::vector<std::uint8_t>& indices,
                      const std::vector<QRgb>& palette, std::uint32_t colorsUsed);

// A bitmap file: the 14-byte file header in front of a packed bitmap whose bits start
// `bitsOffset` bytes into it.
QByteArray BitmapFile(const QByteArray& packedDib, std::uint32_t bitsOffset);

// A "ZLIBIMAGE" resource: the announced size (the payload's own unless given) and the
// payload compressed at the default level.
QByteArray ZlibImage(const QByteArray& payload,
                     std::optional<std::uint32_t> announced = std::nullopt);

// A picture whose colours change from pixel to pixel, for comparing whole images.
QImage Gradient(int width, int height, int seed = 0);

} // namespace dibfixtures
