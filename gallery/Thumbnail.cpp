#include "gallery/Thumbnail.h"

#include "imaging/Decoders.h"
#include "imaging/ImageCodec.h"
#include "platform/DeviceContext.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace gallery {
namespace {

// The largest file read for a thumbnail: as large as any picture the decoders accept.
constexpr qint64 kMaxFileBytes = 0x7fffffff;
const COLORREF kOutline = RGB(192, 192, 192);

Result<std::vector<std::uint8_t>> ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("cannot open %1").arg(path), Failure::Kind::CannotOpen);
    const qint64 size = file.size();
    if (size <= 0 || size > kMaxFileBytes)
        return Failure(QStringLiteral("%1 is no picture file of a usable size").arg(path));
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return Failure(QStringLiteral("not enough memory to read %1").arg(path));
    }
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()) + done, size - done);
        if (got <= 0)
            return Failure(QStringLiteral("cannot read %1").arg(path), Failure::Kind::CannotOpen);
        done += got;
    }
    return bytes;
}

// The smallest reduction in eighths whose picture still has a pixel for every pixel of fit.
int ReductionFor(imaging::PictureSize full, const Rect& fit) {
    for (int eighths = 1; eighths < 8; ++eighths) {
        const std::int64_t w = (std::int64_t{full.width} * eighths + 7) / 8;
        const std::int64_t h = (std::int64_t{full.height} * eighths + 7) / 8;
        if (w >= fit.Width() && h >= fit.Height()) return eighths;
    }
    return 8;
}

// A picture decoded for the thumbnail, and the size its fit is computed from (the whole
// picture's, also when a reduced one was decoded).
struct ThumbnailSource {
    ImageCodec codec;
    imaging::PictureSize full;
};

// JPEG: decoded reduced. Fails for anything else, or when the reduced decode fails.
Result<ThumbnailSource> DecodeReducedJpeg(const std::vector<std::uint8_t>& bytes) {
    const Result<imaging::PictureSize> full = imaging::ReadJpegSize(bytes.data(), bytes.size());
    if (!full) return full.GetFailure();
    const int eighths = ReductionFor(*full, FitRect(full->width, full->height));
    Result<imaging::Picture> picture =
        imaging::DecodeJpegReduced(bytes.data(), bytes.size(), eighths);
    if (!picture) return picture.GetFailure();
    ThumbnailSource source{ImageCodec(Jpg), *full};
    if (!source.codec.SetPicture(std::move(picture).Value()))
        return Failure(QStringLiteral("unusable JPEG picture"));
    return source;
}

Result<ThumbnailSource> DecodeForThumbnail(const std::vector<std::uint8_t>& bytes) {
    if (Result<ThumbnailSource> jpeg = DecodeReducedJpeg(bytes)) return jpeg;
    ThumbnailSource source{ImageCodec(Detect), {}};
    if (!source.codec.DecodeMemory(bytes.data(), bytes.size(), Detect))
        return Failure(QString::fromStdString(source.codec.LastError()));
    source.full = {static_cast<int>(source.codec.Width()), static_cast<int>(source.codec.Height())};
    return source;
}

void Outline(DeviceContext& dc, const Rect& r, COLORREF color) {
    dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, color);
    dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, color);
    dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, color);
    dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, color);
}

} // namespace

Rect FitRect(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const double r = static_cast<double>(height) / static_cast<double>(width);
    if (r > 0.75) {
        const int w = std::max(1, static_cast<int>(kThumbnailHeight / r));
        const int x = (kThumbnailWidth - w) / 2;
        return {x, 0, x + w, kThumbnailHeight};
    }
    const int h = std::max(1, static_cast<int>(kThumbnailWidth * r));
    const int y = (kThumbnailHeight - h) / 2;
    return {0, y, kThumbnailWidth, y + h};
}

Result<QImage> RenderThumbnail(const QString& path) {
    const Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes) return bytes.GetFailure();
    const Result<ThumbnailSource> source = DecodeForThumbnail(*bytes);
    if (!source) return source.GetFailure();
    QImage thumbnail(kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
    if (thumbnail.isNull()) return Failure(QStringLiteral("not enough memory for a thumbnail"));
    {
        DeviceContext dc(thumbnail);
        const Rect whole{0, 0, kThumbnailWidth, kThumbnailHeight};
        dc.FillSolidRect(whole, RGB(255, 255, 255));
        const Rect fit = FitRect(source->full.width, source->full.height);
        // Transparent parts show the white ground: copying the stored colours under them
        // would give most PNG and GIF clipart a black or random backdrop.
        source->codec.DrawInRect(&dc, fit);
        Outline(dc, whole, kOutline);
    }
    return thumbnail;
}

} // namespace gallery
