/*
 * Loads, turns and draws one decoded Picture. LoadFile reads a whole file and passes it to
 * DecodeMemory. DecodeMemory uses DecodeAs to run one named decoder, or each decoder in kDecoders
 * order, and stores the resulting picture and format. The codec's own opacity survives every load,
 * Clear and SetPicture, and failure texts go into error_, cut to 255 characters. Rotate either
 * moves pixels exactly in quarter turns or samples into a larger box. DrawInRect picks one of four
 * paths: a direct blit, a device stretch, writing nearest pixels straight onto the device, or
 * compositing transparent pixels over what the device already shows.
 */
#include "imaging/ImageCodec.h"

#include "imaging/Decoders.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

using imaging::Picture;

namespace {

// SetError cuts longer texts to this many bytes.
constexpr std::size_t kMaxErrorLength = 255;
// The largest file LoadFile reads: an uncompressed 32-bit bitmap of kMaxPixels pixels
// with its headers fits; anything bigger cannot hold an acceptable picture anyway.
constexpr qint64 kMaxFileBytes = 0x7fffffff;
// Used when the format code or input is unusable, when no decoder accepts the bytes, and when a
// failure text is empty.
constexpr const char* kUnknownFormat = "Decode: Unknown or wrong format";

using DecodeFn = Result<Picture> (*)(const std::uint8_t*, std::size_t);

// Pairs a format code with its decoder; DecoderFor and the detection loop both walk the same
// table.
struct DecoderEntry {
    int format;
    DecodeFn decode;
};

// Detection order: cheap, unambiguous signatures first; the JPEG-2000 family decoder, which
// also recognises the portable any-maps, comes last.
constexpr DecoderEntry kDecoders[] = {
    {Bmp, imaging::DecodeBmp}, {Jpg, imaging::DecodeJpeg}, {Gif, imaging::DecodeGif},
    {Png, imaging::DecodePng}, {Tif, imaging::DecodeTiff}, {Jpeg2000, imaging::DecodeJpeg2000},
};

DecodeFn DecoderFor(int format) {
    for (const DecoderEntry& d : kDecoders)
        if (d.format == format) return d.decode;
    return nullptr;
}

// Runs one decoder, turning an escaped allocation failure into a failed decode.
Result<Picture> RunDecoder(DecodeFn decode, const std::uint8_t* data, std::size_t size) {
    // Each decoder already catches its own bad_alloc; this catch covers any that escapes one of
    // them.
    try {
        return decode(data, size);
    } catch (const std::bad_alloc&) {
        return imaging::DecodeFailure("Can't allocate memory");
    }
}

// A decoded picture and the code of the decoder that read it.
struct Decoded {
    Picture picture;
    // Detect marks a Decoded that has not been filled; DecodeAs always sets the format of the
    // decoder that succeeded.
    int format = Detect;
};

// Decodes with the decoder of a format code, or with code 0 with each decoder in turn (the
// failure then says only that no decoder knew the bytes).
Result<Decoded> DecodeAs(const std::uint8_t* data, std::size_t size, int format) {
    // Codes outside the range and empty or null input fail before any decoder runs.
    if (format < Detect || format > Jpeg2000 || !data || size == 0)
        return imaging::DecodeFailure(kUnknownFormat);
    if (format != Detect) {
        Result<Picture> picture = RunDecoder(DecoderFor(format), data, size);
        // A named format passes that decoder's own failure text through.
        if (!picture) return Failure(picture.Error());
        return Decoded{std::move(picture).Value(), format};
    }
    // The first decoder that succeeds wins, so the order of kDecoders decides which format
    // ambiguous bytes are read as.
    for (const DecoderEntry& d : kDecoders)
        if (Result<Picture> picture = RunDecoder(d.decode, data, size))
            return Decoded{std::move(picture).Value(), d.format};
    return imaging::DecodeFailure(kUnknownFormat);
}

// Forces alpha to 255, so drawing ignores any alpha kept in the stored colour.
QRgb Opaque(QRgb c) {
    return c | 0xff000000u;
}

// An opaque 32-bit copy of part of the picture, colours as stored.
QImage ToImage(const Picture& p, int sx, int sy, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    if (img.isNull()) return img;
    std::vector<QRgb> lut;
    // Index lookup table of 256 entries, so every possible uint8 index has a colour. Entries
    // missing from the palette are opaque black.
    if (p.IsIndexed()) {
        lut.assign(256, 0xff000000u);
        for (std::size_t k = 0; k < p.palette.size() && k < lut.size(); ++k)
            lut[k] = Opaque(p.palette[k]);
    }
    for (int y = 0; y < h; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Row offset computed in size_t, so a large width times a row number does not overflow
        // int.
        const std::size_t row =
            static_cast<std::size_t>(sy + y) * static_cast<std::size_t>(p.width);
        if (p.IsIndexed()) {
            const std::uint8_t* src = p.indices.data() + row + sx;
            for (int x = 0; x < w; ++x)
                dst[x] = lut[src[x]];
        } else {
            const QRgb* src = p.pixels.data() + row + sx;
            for (int x = 0; x < w; ++x)
                dst[x] = Opaque(src[x]);
        }
    }
    return img;
}

// The whole picture as an opaque 32-bit image; 24-bit pictures are wrapped without a copy
// (the wrapper must not outlive the picture).
QImage WholeImage(const Picture& p) {
    // The wrapper uses the picture's own pixel buffer with a stride of width * 4. Its alpha byte
    // is ignored by Format_RGB32.
    if (!p.IsIndexed())
        return QImage(reinterpret_cast<const uchar*>(p.pixels.data()), p.width, p.height,
                      static_cast<qsizetype>(p.width) * 4, QImage::Format_RGB32);
    return ToImage(p, 0, 0, p.width, p.height);
}

bool HasTransparency(const Picture& p) {
    // Any alpha plane, or opacity below 255, always forces compositing, whatever the format.
    if (!p.alpha.empty() || p.opacity < 255) return true;
    if (p.IsIndexed()) return p.transparentIndex >= 0 || p.paletteAlpha;
    return p.hasTransparentRgb;
}

// A picture with src's colour table, transparency and opacity but no size or pixels yet.
Picture WithoutPixels(const Picture& src) {
    // Width, height, DPI and pixel arrays are left empty; the callers set them for the new shape.
    Picture dst;
    dst.bitCount = src.bitCount;
    dst.palette = src.palette;
    dst.paletteAlpha = src.paletteAlpha;
    dst.transparentIndex = src.transparentIndex;
    dst.hasTransparentRgb = src.hasTransparentRgb;
    dst.transparentRgb = src.transparentRgb;
    dst.opacity = src.opacity;
    return dst;
}

// Exact raster turn by quarter turns clockwise (1, 2 or 3).
void TurnQuarters(const Picture& src, int quarters, Picture& dst) {
    const int W = src.width;
    const int H = src.height;
    dst = WithoutPixels(src);
    // Quarter turns 1 and 3 swap the width and height and the two DPI values; a half turn keeps
    // them.
    const bool swap = quarters != 2;
    dst.width = swap ? H : W;
    dst.height = swap ? W : H;
    dst.dpiX = swap ? src.dpiY : src.dpiX;
    dst.dpiY = swap ? src.dpiX : src.dpiY;
    const std::size_t n = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
    const std::int64_t DW = dst.width;
    const std::int64_t DH = dst.height;
    // Source index of destination (x, y) = base + x * ax + y * ay.
    std::int64_t base = 0, ax = 0, ay = 0;
    switch (quarters) {
    case 1: // the top-left corner goes to the top-right
        // Example with W = 3 and H = 2: destination (1, 0) reads 3 - 3 = 0, the top-left source
        // pixel, and destination (0, 0) reads 3, the bottom-left one.
        base = std::int64_t{H - 1} * W;
        ax = -std::int64_t{W};
        ay = 1;
        break;
    case 2:
        base = std::int64_t{H - 1} * W + (W - 1);
        ax = -1;
        ay = -std::int64_t{W};
        break;
    default: // the top-left corner goes to the bottom-left
        // With W = 3, destination (0, 0) reads index 2, the top-right source pixel. Destination
        // (0, 2) reads 2 - 2 = 0, so the top-left ends up bottom-left.
        base = W - 1;
        ax = W;
        ay = -1;
        break;
    }
    // Walks the destination in tiles so that the strided source reads stay in cache.
    constexpr std::int64_t kTile = 64;
    // Generic over the index, pixel and alpha vectors, so every plane is turned by the same
    // mapping. Each tile row starts its source index at the tile's first column and steps by ax.
    auto turn = [&](const auto& from, auto& to) {
        to.resize(n);
        for (std::int64_t ty = 0; ty < DH; ty += kTile) {
            const std::int64_t yEnd = std::min(ty + kTile, DH);
            for (std::int64_t tx = 0; tx < DW; tx += kTile) {
                const std::int64_t xEnd = std::min(tx + kTile, DW);
                for (std::int64_t y = ty; y < yEnd; ++y) {
                    std::int64_t s = base + tx * ax + y * ay;
                    auto* out = to.data() + y * DW;
                    for (std::int64_t x = tx; x < xEnd; ++x, s += ax)
                        out[x] = from[static_cast<std::size_t>(s)];
                }
            }
        }
    };
    if (src.IsIndexed())
        turn(src.indices, dst.indices);
    else
        turn(src.pixels, dst.pixels);
    // The alpha plane is turned with the same offsets so that it stays aligned with the colours.
    if (!src.alpha.empty()) turn(src.alpha, dst.alpha);
}

// Free rotation: samples the picture into a box that holds every turned corner plus a
// two-pixel margin. Works in bottom-up coordinates (y grows upwards from the bottom row)
// so that a positive angle turns clockwise as displayed.
Result<Picture> TurnFreely(const Picture& src, double angle) {
    const int W = src.width;
    const int H = src.height;
    // The angle is negated for the bottom-up coordinates. A multiple of 360 passed here still
    // gives a valid turn, because sine and cosine are periodic.
    const double t = -angle * std::numbers::pi / 180.0;
    const double c = std::cos(t);
    const double s = std::sin(t);
    const double corners[4][2] = {
        {0, 0}, {double(W), 0}, {0, double(H)}, {double(W - 1), double(H)}};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int k = 0; k < 4; ++k) {
        // Corners are floored before the extents are taken. The two extra pixels in newW and newH
        // then add the margin around them.
        const double x = std::floor(corners[k][0] * c - corners[k][1] * s);
        const double y = std::floor(corners[k][0] * s + corners[k][1] * c);
        if (k == 0 || x < minX) minX = x;
        if (k == 0 || x > maxX) maxX = x;
        if (k == 0 || y < minY) minY = y;
        if (k == 0 || y > maxY) maxY = y;
    }
    const double newW = maxX - minX + 2;
    const double newH = maxY - minY + 2;
    // The negated form also rejects NaN sizes. The kMaxPixels bound is checked before the casts,
    // so they cannot overflow.
    if (!(newW > 0 && newH > 0 && newW <= double(imaging::kMaxPixels) &&
          newH <= double(imaging::kMaxPixels)) ||
        !imaging::SizeAcceptable(static_cast<std::uint64_t>(newW),
                                 static_cast<std::uint64_t>(newH)))
        return Failure(QStringLiteral("Rotate: picture too large"));
    Picture dst = WithoutPixels(src);
    dst.width = static_cast<int>(newW);
    dst.height = static_cast<int>(newH);
    dst.dpiX = src.dpiX;
    dst.dpiY = src.dpiY;
    const std::size_t n =
        static_cast<std::size_t>(dst.width) * static_cast<std::size_t>(dst.height);
    const bool indexed = src.IsIndexed();
    const bool withAlpha = !src.alpha.empty();
    // Uncovered positions: the transparent colour, else the stored first pixel (bottom-left).
    const std::size_t firstPixel = static_cast<std::size_t>(H - 1) * static_cast<std::size_t>(W);
    // Rotating an indexed picture with no transparent index fills the uncovered corners with the
    // colour of the stored bottom-left pixel.
    std::uint8_t fillIndex = 0;
    QRgb fillRgb = 0;
    if (indexed) {
        fillIndex = src.transparentIndex >= 0 ? static_cast<std::uint8_t>(src.transparentIndex)
                                              : src.indices[firstPixel];
        dst.indices.assign(n, fillIndex);
    } else {
        fillRgb = src.hasTransparentRgb ? Opaque(src.transparentRgb) : src.pixels[firstPixel];
        dst.pixels.assign(n, fillRgb);
    }
    // With an alpha plane, uncovered positions are fully transparent, whatever their fill colour.
    if (withAlpha) dst.alpha.assign(n, 0);

    for (int j = 0; j < dst.height; ++j) {
        const double y = j + minY;
        // j counts destination rows from the bottom, so the output row is flipped when it is
        // written.
        const std::size_t rowOut = static_cast<std::size_t>(dst.height - 1 - j) * dst.width;
        for (int i = 0; i < dst.width; ++i) {
            const double x = i + minX;
            // Inverse rotation of the output position, shifted by half a pixel. Every output pixel
            // samples the source pixel whose cell contains that point.
            const double fx = x * c + y * s - 0.5;
            const double fy = y * c - x * s - 0.5;
            // Truncation toward zero, as the sampling rule asks; range-check before converting.
            if (!(fx > -1.0 && fx < double(W) && fy > -1.0 && fy < double(H))) continue;
            const int sx = static_cast<int>(fx);
            const int sy = static_cast<int>(fy);
            // Truncation maps fx in (-1, 0) to column 0, so an fx of -0.5 still samples the first
            // column. This second check is what keeps the index in range.
            if (sx < 0 || sx >= W || sy < 0 || sy >= H) continue;
            // sy counts from the bottom, so it is flipped back to a stored row.
            const std::size_t from = static_cast<std::size_t>(H - 1 - sy) * W + sx;
            const std::size_t to = rowOut + i;
            if (indexed)
                dst.indices[to] = src.indices[from];
            else
                dst.pixels[to] = src.pixels[from];
            if (withAlpha) dst.alpha[to] = src.alpha[from];
        }
    }
    return dst;
}

// The visible destination box: rect cut by the device's clip box and the optional clip.
Rect VisibleBox(const DeviceContext& dc, std::int64_t x0, std::int64_t y0, std::int64_t w,
                std::int64_t h, const Rect* clip) {
    // Works in 64 bits so that x0 + w cannot overflow when the rectangle carries large or damaged
    // coordinates.
    const Rect cb = dc.GetClipBox();
    std::int64_t l = std::max<std::int64_t>(x0, cb.left);
    std::int64_t t = std::max<std::int64_t>(y0, cb.top);
    std::int64_t r = std::min<std::int64_t>(x0 + w, cb.right);
    std::int64_t b = std::min<std::int64_t>(y0 + h, cb.bottom);
    if (clip) {
        const Rect c = clip->Normalized();
        l = std::max<std::int64_t>(l, c.left);
        t = std::max<std::int64_t>(t, c.top);
        r = std::min<std::int64_t>(r, c.right);
        b = std::min<std::int64_t>(b, c.bottom);
    }
    // No overlap gives an empty box, and DrawInRect then draws nothing. Otherwise the edges come
    // from the int32 clip box, so the casts keep their values.
    if (r <= l || b <= t) return {};
    return {static_cast<std::int32_t>(l), static_cast<std::int32_t>(t),
            static_cast<std::int32_t>(r), static_cast<std::int32_t>(b)};
}

} // namespace

// Matches case-insensitively and without a leading dot. JPEG and TIFF spellings, and any other
// extension, give Detect.
int ImageFormatFromExtension(const QString& extension) {
    static const struct {
        const char* name;
        int format;
    } kNames[] = {{"JPG", Jpg}, {"PNG", Png}, {"BMP", Bmp}, {"TIF", Tif}, {"GIF", Gif}};
    for (const auto& n : kNames)
        if (extension.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) return n.format;
    return Detect;
}

ImageCodec::ImageCodec(int format) : format_(format) {}

// A failed load leaves the codec empty, with the reason in error_.
ImageCodec::ImageCodec(const QString& path, int format) : format_(format) {
    LoadFile(path, format);
}

ImageCodec::ImageCodec(const std::uint8_t* data, std::size_t size, int format) : format_(format) {
    DecodeMemory(data, size, format);
}

// Cuts by bytes; a multi-byte UTF-8 character at the limit can be split.
void ImageCodec::SetError(std::string text) {
    if (text.size() > kMaxErrorLength) text.resize(kMaxErrorLength);
    error_ = std::move(text);
}

bool ImageCodec::DecodeMemory(const std::uint8_t* data, std::size_t size, int format) {
    Result<Decoded> decoded = DecodeAs(data, size, format);
    // A decoder result that does not form a valid picture also counts as a failure, and so does an
    // empty failure text; in both cases the generic unknown-format text is used.
    if (!decoded || !decoded->picture.IsValid()) {
        const std::string why = decoded ? std::string() : decoded.Error().toStdString();
        SetError(why.empty() ? kUnknownFormat : why);
        return false;
    }
    // Opacity belongs to the codec rather than the file, so the newly decoded picture takes over
    // the previous value.
    const int opacity = picture_.opacity;
    picture_ = std::move(decoded->picture);
    picture_.opacity = opacity;
    format_ = decoded->format;
    error_.clear();
    return true;
}

bool ImageCodec::LoadFile(const QString& path, int format) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError("Can't open file");
        return false;
    }
    const qint64 size = file.size();
    // Empty files get the unknown-format text. Files above kMaxFileBytes are refused before any
    // allocation.
    if (size <= 0 || size > kMaxFileBytes) {
        SetError(size <= 0 ? kUnknownFormat : "File too large");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        SetError("Can't allocate memory");
        return false;
    }
    qint64 done = 0;
    // QFile::read may return fewer bytes than asked, so reading loops until the whole size is in.
    // A read of zero or less means the file shrank or failed.
    while (done < size) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()) + done, size - done);
        if (got <= 0) {
            SetError("Can't read file");
            return false;
        }
        done += got;
    }
    if (DecodeMemory(bytes.data(), bytes.size(), format)) return true;
    // Detect has already tried every decoder, and out-of-range codes fail for any decoder.
    // Retrying would only repeat the failure.
    if (format < Bmp || format > Jpeg2000) return false;
    // The extension may lie about the content: try every decoder before giving up, but
    // report why the named format failed.
    const std::string first = error_;
    if (DecodeMemory(bytes.data(), bytes.size(), Detect)) return true;
    // The named format's failure text replaces the one from detection, which would only say that
    // no decoder knew the bytes.
    error_ = first;
    return false;
}

bool ImageCodec::Rotate(double angle, ImageCodec* target) {
    if (!IsValid()) return false;
    if (!std::isfinite(angle)) {
        SetError("Rotate: bad angle");
        return false;
    }
    // fmod keeps the sign of the angle, so -90 gives -90 and then 270 after the correction.
    double turn = std::fmod(angle, 360.0);
    if (turn < 0) turn += 360.0;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which is folded back to 0.
    if (turn >= 360.0) turn = 0.0;
    ImageCodec& dest = target ? *target : *this;
    try {
        Picture result;
        // Quarter turns are exact raster turns: sampling would add a margin and edge
        // stripes and, repeated, keep growing the picture.
        if (turn == 0.0) {
            // A zero turn in place changes neither the picture nor the error text.
            if (&dest == this) return true;
            result = picture_;
        } else if (turn == 90.0 || turn == 180.0 || turn == 270.0) {
            TurnQuarters(picture_, static_cast<int>(turn / 90.0), result);
        } else {
            // TurnFreely gets the raw angle, not the normalised one; its sine and cosine give the
            // same turn.
            Result<Picture> turned = TurnFreely(picture_, angle);
            if (!turned) {
                SetError(turned.Error().toStdString());
                return false;
            }
            result = std::move(turned).Value();
        }
        // dest is replaced only after the whole turn succeeds. An allocation failure part way
        // leaves dest's picture as it was.
        dest.picture_ = std::move(result);
    } catch (const std::bad_alloc&) {
        SetError("Can't allocate memory");
        return false;
    }
    // Only a separate target gets this codec's format and a cleared error. Failures are always
    // recorded on this codec, never on the target.
    if (&dest != this) {
        dest.format_ = format_;
        dest.error_.clear();
    }
    return true;
}

int ImageCodec::DrawInRect(DeviceContext* dc, const Rect& rect, const Rect* clip,
                           bool smooth) const {
    if (!IsValid() || !dc) return 0;
    const Picture& p = picture_;
    std::int64_t w = std::int64_t{rect.right} - rect.left;
    std::int64_t h = std::int64_t{rect.bottom} - rect.top;
    if (w == 0 || h == 0) return 0;
    // A negative extent in either direction means the picture's own size in that direction; a zero
    // extent draws nothing.
    if (w < 0) w = p.width;
    if (h < 0) h = p.height;
    const std::int64_t x0 = rect.left;
    const std::int64_t y0 = rect.top;
    const Rect box = VisibleBox(*dc, x0, y0, w, h, clip);
    if (box.IsEmpty()) return 0;
    const int bw = box.Width();
    const int bh = box.Height();
    // Only when no scaling and no transparency are involved can the visible part be copied
    // straight from the stored rows.
    const bool ownSize = w == p.width && h == p.height;
    const bool composite = HasTransparency(p);

    try {
        if (!composite && ownSize) {
            const int sx = static_cast<int>(box.left - x0);
            const int sy = static_cast<int>(box.top - y0);
            if (p.IsIndexed()) {
                const QImage part = ToImage(p, sx, sy, bw, bh);
                if (part.isNull()) return 0;
                dc->BitBlt(box.left, box.top, bw, bh, part, 0, 0);
            } else {
                // The whole picture is wrapped without a copy, and the blit reads from offset (sx,
                // sy). The wrapper lives only until the call returns.
                dc->BitBlt(box.left, box.top, bw, bh, WholeImage(p), sx, sy);
            }
            return 1;
        }
        // Smoothing goes through the device's stretch, whose sizes are ints; a rectangle
        // wider than that (only damaged coordinates give one) takes nearest pixels.
        if (!composite && smooth && w <= INT32_MAX && h <= INT32_MAX) {
            const QImage whole = WholeImage(p);
            if (whole.isNull()) return 0;
            // SaveDC and RestoreDC(-1) bracket the clip and stretch mode, so the device's state is
            // back as before once the stretch is done.
            dc->SaveDC();
            dc->IntersectClipRect(box);
            dc->SetStretchBltMode(HALFTONE);
            dc->StretchBlt(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(w),
                           static_cast<int>(h), whole, 0, 0, p.width, p.height);
            dc->RestoreDC(-1);
            return 1;
        }

        // Nearest pixels, in the bottom-up convention: offsets count from the rectangle's
        // bottom-left corner and map onto rows counted from the picture's bottom row.
        std::vector<int> columns(static_cast<std::size_t>(bw));
        for (int i = 0; i < bw; ++i) {
            // Column of the source picture for each visible column. For example, a 100-pixel-wide
            // picture in a rectangle 200 wide maps ox 199 to 199 * 100 / 200 = 99.
            const std::int64_t ox = box.left + i - x0;
            columns[i] =
                static_cast<int>(std::clamp<std::int64_t>(ox * p.width / w, 0, p.width - 1));
        }
        auto sourceRow = [&](int y) {
            // Counts from the rectangle's bottom edge. With h = 200 and a picture 100 high, the
            // bottom device row gives ob 0 and so source row 99, the last stored row.
            const std::int64_t ob = y0 + h - 1 - y;
            const std::int64_t fromBottom =
                std::clamp<std::int64_t>(ob * p.height / h, 0, p.height - 1);
            return static_cast<std::size_t>(p.height - 1 - fromBottom);
        };

        std::vector<QRgb> lut;
        std::vector<int> lutAlpha;
        if (p.IsIndexed()) {
            // The opaque colour table and a separate alpha table. The alpha table is used only
            // when the palette carries alpha.
            lut.assign(256, 0xff000000u);
            lutAlpha.assign(256, 255);
            for (std::size_t k = 0; k < p.palette.size() && k < 256; ++k) {
                lut[k] = Opaque(p.palette[k]);
                lutAlpha[k] = qAlpha(p.palette[k]);
            }
        }

        if (!composite) {
            // Straight onto the device's drawable runs: no off-screen copy to blit.
            const DeviceContext::PixelAccess px = dc->Pixels();
            for (int y = 0; y < bh; ++y) {
                const std::size_t row = sourceRow(box.top + y) * static_cast<std::size_t>(p.width);
                QRgb* line = px.Row(box.top + y);
                // Each run [a, b) is a drawable span of the row. The column table is indexed
                // relative to box.left, so columns[i] matches device x = box.left + i.
                px.ForEachRun(box.top + y, box.left, box.right, [&](int a, int b) {
                    const int* column = columns.data() + (a - box.left);
                    QRgb* dst = line + a;
                    const int n = b - a;
                    if (p.IsIndexed()) {
                        const std::uint8_t* src = p.indices.data() + row;
                        for (int i = 0; i < n; ++i)
                            dst[i] = lut[src[column[i]]];
                    } else {
                        const QRgb* src = p.pixels.data() + row;
                        for (int i = 0; i < n; ++i)
                            dst[i] = Opaque(src[column[i]]);
                    }
                });
            }
            return 1;
        }

        QImage out(bw, bh, QImage::Format_RGB32);
        if (out.isNull()) return 0;

        // Compositing onto what the device shows under the visible box.
        const QImage& surface = dc->Image();
        const bool hasAlpha = !p.alpha.empty();
        // Opacity 255 gives a scale of 256, which leaves the alpha unchanged. Opacity 0 brings
        // every alpha down to 0, so those pixels show only the background.
        const int opacityScale = p.opacity + 1;
        // Comparison ignores the alpha byte on both sides.
        const QRgb transparentRgb = p.transparentRgb & 0xffffffu;
        for (int y = 0; y < bh; ++y) {
            auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
            const auto* under =
                reinterpret_cast<const QRgb*>(surface.constScanLine(box.top + y)) + box.left;
            const std::size_t row = sourceRow(box.top + y) * static_cast<std::size_t>(p.width);
            for (int x = 0; x < bw; ++x) {
                const std::size_t at = row + static_cast<std::size_t>(columns[x]);
                const QRgb bg = under[x];
                dst[x] = Opaque(bg);
                // Each output pixel starts as the device's current pixel. Every skip below leaves
                // the background showing.
                int a = hasAlpha ? p.alpha[at] : 255;
                a = a * opacityScale / 256;
                QRgb colour;
                if (p.IsIndexed()) {
                    const std::uint8_t k = p.indices[at];
                    // transparentIndex is -1 when no index is transparent, and -1 never equals a
                    // uint8 index.
                    if (k == p.transparentIndex) continue;
                    // Palette alpha multiplies in the same way as opacity. For example, a = 255
                    // with palette alpha 127 gives 255 * 128 / 256 = 127.
                    if (p.paletteAlpha) a = a * (lutAlpha[k] + 1) / 256;
                    colour = lut[k];
                } else {
                    colour = p.pixels[at];
                    if (p.hasTransparentRgb && (colour & 0xffffffu) == transparentRgb) continue;
                }
                if (a == 0) continue;
                if (a == 255) {
                    dst[x] = Opaque(colour);
                    continue;
                }
                // Divides by 256, not 255. For example, a = 128 over a background of 255 with
                // colour 0 gives 255 * 127 / 256 = 126.
                const int r = (qRed(bg) * (255 - a) + qRed(colour) * a) / 256;
                const int g = (qGreen(bg) * (255 - a) + qGreen(colour) * a) / 256;
                const int b = (qBlue(bg) * (255 - a) + qBlue(colour) * a) / 256;
                dst[x] = qRgb(r, g, b);
            }
        }
        // The composited box is written back in one blit, over the same area it was read from.
        dc->BitBlt(box.left, box.top, bw, bh, out, 0, 0);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int ImageCodec::StretchTo(DeviceContext* dc, int x, int y, int width, int height,
                          std::uint32_t rop) const {
    if (!IsValid() || !dc) return 0;
    try {
        const QImage whole = WholeImage(picture_);
        if (whole.isNull()) return 0;
        // COLORONCOLOR drops rows and columns when shrinking rather than blending them, and rop is
        // passed to the device unchanged.
        dc->SetStretchBltMode(COLORONCOLOR);
        dc->StretchBlt(x, y, width, height, whole, 0, 0, picture_.width, picture_.height, rop);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

void ImageCodec::Clear() {
    // Keeps the codec's opacity across the reset, as loading does.
    const int opacity = picture_.opacity;
    picture_ = Picture{};
    picture_.opacity = opacity;
}

bool ImageCodec::SetPicture(imaging::Picture picture) {
    const Picture& p = picture;
    // Negative sizes are passed to SizeAcceptable as 0.
    if (!imaging::SizeAcceptable(p.width > 0 ? p.width : 0, p.height > 0 ? p.height : 0))
        return false;
    const std::size_t n = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
    // Only 1, 4 and 8 bits are accepted as indexed pictures, and 24 bits as direct colour. Their
    // index or pixel array must hold exactly width * height entries.
    const bool indexed = p.bitCount == 1 || p.bitCount == 4 || p.bitCount == 8;
    if (!indexed && p.bitCount != 24) return false;
    if (indexed ? p.indices.size() != n : p.pixels.size() != n) return false;
    // An alpha plane is optional, but when present it must hold exactly one entry per pixel.
    if (!p.alpha.empty() && p.alpha.size() != n) return false;
    const int opacity = picture_.opacity;
    picture_ = std::move(picture);
    picture_.opacity = opacity;
    error_.clear();
    return true;
}

void ImageCodec::SetOpacity(int opacity) {
    // Values outside 0..255 are clamped to the nearest end rather than rejected.
    picture_.opacity = std::clamp(opacity, 0, 255);
}
