/*
 * Holds one packed bitmap behind a 14-byte BMP file header that SetDib builds, so that the same
 * bitmap decoder used for files can read it. SetDib copies the caller's bytes and works out where
 * the bits start with BitsOffset. ToImage checks that offset, decodes with DecodeBmp and copies
 * the result into an opaque RGB32 QImage. Every public method except Paint takes lock_ for its
 * whole body; Paint goes through ToImage, so it draws only after the lock is released.
 */
#include "imaging/DibPicture.h"

#include "imaging/Decoders.h"
#include "platform/ByteIO.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Size of the BMP file header placed in front of the packed bitmap; 12 is the size of the core
// header, whose width, height and bit count are 16-bit fields.
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kBiBitfields = 3;

// Little-endian 16-bit read; the caller has already checked that both bytes lie inside the data.
std::uint16_t GetU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Where the bits of a packed bitmap start, counted from its first byte: after the header,
// the colour table and (BI_BITFIELDS behind a 40-byte header) the three masks. Computed in
// 64 bits from whatever the header claims; 0 when the header itself is cut short.
std::uint64_t BitsOffset(const std::uint8_t* dib, std::size_t count) {
    // A result of 0 makes SetDib write an offset of 14, which ToImage rejects because it is not
    // above kFileHeaderBytes.
    if (count < 4) return 0;
    const std::uint32_t headerBytes = bytes::GetU32(dib);
    if (headerBytes == kCoreHeaderBytes) {
        if (count < kCoreHeaderBytes) return 0;
        // The core header keeps its bit count at offset 10, and its colour entries are 3 bytes.
        // For example, 8 bits per pixel gives 12 + 256 * 3 = 780.
        const unsigned bitCount = GetU16(dib + 10);
        return kCoreHeaderBytes + (bitCount <= 8 ? (std::uint64_t{1} << bitCount) * 3 : 0);
    }
    // Header sizes other than 12 that are below 40 are not recognised as any layout.
    if (headerBytes < 40 || count < 40) return 0;
    const unsigned bitCount = GetU16(dib + 14);
    const std::uint32_t compression = bytes::GetU32(dib + 16);
    // For a 40-byte header with 8 bits and colorsUsed 0, this gives 40 + 256 * 4 = 1064. With
    // 16-bit BI_BITFIELDS it gives 40 + 0 + 12 = 52.
    const std::uint32_t colorsUsed = bytes::GetU32(dib + 32);
    std::uint64_t table = 0;
    if (colorsUsed != 0)
        table = std::uint64_t{colorsUsed} * 4;
    else if (bitCount <= 8)
        table = (std::uint64_t{1} << bitCount) * 4;
    // The masks are counted separately only behind a header of exactly 40 bytes; longer headers
    // already include them in headerBytes.
    const std::uint64_t masks = (compression == kBiBitfields && headerBytes == 40) ? 12 : 0;
    return headerBytes + table + masks;
}

QImage ToQImage(const imaging::Picture& picture) {
    // A null QImage, which is what allocation failure produces, is returned as is; ToImage reports
    // it as lack of memory.
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x)
            line[x] = picture.ColorAt(x, y);
    }
    return image;
}

} // namespace

Result<> DibPicture::SetDib(const std::uint8_t* bytes, std::size_t count) {
    std::lock_guard<std::mutex> hold(lock_);
    if (bytes == nullptr) {
        // Swapping with an empty vector releases the capacity, which clear() would keep.
        std::vector<std::uint8_t>().swap(file_);
        return {};
    }
    if (count > kMaxDibBytes) {
        std::vector<std::uint8_t>().swap(file_);
        return Failure(QStringLiteral("The picture is too large."));
    }
    try {
        // resize can throw bad_alloc. The handler leaves file_ empty, so a failed call holds
        // nothing.
        file_.resize(kFileHeaderBytes + count);
    } catch (const std::bad_alloc&) {
        std::vector<std::uint8_t>().swap(file_);
        return Failure(QStringLiteral("There is not enough memory for the picture."));
    }
    std::memcpy(file_.data() + kFileHeaderBytes, bytes, count);
    // The file header the decoder expects. A claimed offset past the end (kMaxDibBytes
    // keeps every real one within 32 bits) is written as 0xffffffff and fails decoding.
    const std::uint64_t bits = kFileHeaderBytes + BitsOffset(bytes, count);
    file_[0] = 'B';
    file_[1] = 'M';
    // Total file size, 14 + count. It fits in 32 bits because count is at most kMaxDibBytes.
    bytes::PutU32(file_.data() + 2, static_cast<std::uint32_t>(file_.size()));
    bytes::PutU32(file_.data() + 6, 0);
    bytes::PutU32(file_.data() + 10, static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                         bits, std::uint64_t{0xffffffffu})));
    return {};
}

bool DibPicture::IsEmpty() const {
    std::lock_guard<std::mutex> hold(lock_);
    return file_.empty();
}

std::size_t DibPicture::DibSize() const {
    std::lock_guard<std::mutex> hold(lock_);
    // Reports the packed bitmap's size, without the synthesised header.
    return file_.empty() ? 0 : file_.size() - kFileHeaderBytes;
}

Result<QImage> DibPicture::ToImage() const {
    std::lock_guard<std::mutex> hold(lock_);
    if (file_.empty()) return Failure(QStringLiteral("There is no picture."));
    const std::uint32_t bits = bytes::GetU32(file_.data() + 10);
    // Rejects the offset of 14 written for a cut header, and every offset at or past the end,
    // including the clamped 0xffffffff.
    if (bits <= kFileHeaderBytes || bits >= file_.size()) {
        return Failure(QStringLiteral("The picture is damaged."), Failure::Kind::Damaged);
    }
    // DecodeBmp checks everything else: the header fields, the table and whether the bits fit.
    const Result<imaging::Picture> picture = imaging::DecodeBmp(file_.data(), file_.size());
    if (!picture) return Failure(QStringLiteral("The picture is damaged."), Failure::Kind::Damaged);
    try {
        QImage image = ToQImage(*picture);
        if (image.isNull()) {
            return Failure(QStringLiteral("There is not enough memory for the picture."));
        }
        return image;
    } catch (const std::bad_alloc&) {
        return Failure(QStringLiteral("There is not enough memory for the picture."));
    }
}

void DibPicture::Paint(QPainter& painter) const {
    // Failures are silent; the painter is left untouched when there is no picture or it cannot be
    // decoded.
    if (const Result<QImage> image = ToImage()) painter.drawImage(QPoint(0, 0), *image);
}
