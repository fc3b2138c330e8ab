#pragma once
// One packed device-independent bitmap (BITMAPINFOHEADER, colour table, bits), as dialogs
// show it for their banners and label diagrams. It is drawn unscaled with its top-left
// corner at the painter's origin, ignoring any alpha. A lock makes replacing the bitmap
// and drawing it exclude each other.
//
// The colour table is biClrUsed entries of 4 bytes when that is not 0, otherwise 2^biBitCount
// entries for 8 bits per pixel or fewer and none above; with BI_BITFIELDS the three masks
// follow a 40-byte header as well. The bits start after the header, the table and the masks.
#include "platform/Result.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class QPainter;

class DibPicture {
public:
    // Packed bitmaps larger than this are refused: far beyond any banner.
    static constexpr std::size_t kMaxDibBytes = std::size_t{256} << 20;

    DibPicture() = default;
    DibPicture(const DibPicture&) = delete;
    DibPicture& operator=(const DibPicture&) = delete;

    // Replaces the held bitmap with a copy of `count` bytes; a null `bytes` frees it.
    // Repaints nothing. Fails, holding nothing, above kMaxDibBytes or when memory runs out.
    Result<> SetDib(const std::uint8_t* bytes, std::size_t count);

    bool IsEmpty() const;
    // The bytes of the held bitmap, 0 when none.
    std::size_t DibSize() const;

    // The held bitmap as an opaque image, or a Failure when none is held or its header,
    // table or bits do not describe a bitmap that fits in the bytes held.
    Result<QImage> ToImage() const;
    // Draws the bitmap unscaled at (0, 0) of the painter; nothing when ToImage fails.
    void Paint(QPainter& painter) const;

private:
    mutable std::mutex lock_;
    // A 14-byte bitmap file header made by SetDib, then the packed bitmap; empty when none.
    // The file header lets the one bitmap decoder read it.
    std::vector<std::uint8_t> file_;
};
