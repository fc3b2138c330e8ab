#pragma once
// The gallery's thumbnails: a picture fitted into 100 x 75 pixels, drawn by nearest pixels
// over white (its transparent parts show the white), with a one-pixel grey outline around
// the whole thumbnail.
#include "platform/Result.h"
#include "platform/Types.h"

#include <QImage>
#include <QString>

namespace gallery {

constexpr int kThumbnailWidth = 100;
constexpr int kThumbnailHeight = 75;

// Where a width x height picture lies in the thumbnail. With r = height / width, a picture
// with r > 0.75 is 75 pixels high and trunc(75 / r) wide, centred across; any other is 100
// pixels wide and trunc(100 r) high, centred down (centring truncates). Never thinner than
// one pixel.
Rect FitRect(int width, int height);

// The thumbnail of a picture file, or a failure when the file cannot be read or decoded.
// JPEG files are decoded reduced, at the smallest of the library's sizes that still holds
// the fitted rectangle's pixels. Safe to call from any thread.
Result<QImage> RenderThumbnail(const QString& path);

} // namespace gallery
