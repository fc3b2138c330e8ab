// TIFF through libtiff, first page only, read from memory through client procedures.
// libtiff's errors and warnings go to handlers attached to this one handle, never to
// stderr and never through process-wide state.
#include "imaging/Decoders.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <tiffio.h>

namespace imaging {
namespace {

// This same text is returned for every failure after the signature check, whatever libtiff
// reported.
constexpr const char* kCorrupted = "Corrupted TIFF file!";

// This is the state shared by every client procedure through the handle. pos may lie beyond size
// after a seek, and reads there return nothing.
struct TiffSource {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    std::uint64_t pos = 0;
    char message[256] = {};
};

// Copies at most the bytes left after pos. For example, with size 100, pos 90 and count 32, it
// copies 10 and returns 10. A count of zero or less, or a position at or past the end, returns 0.
tsize_t OnRead(thandle_t h, tdata_t buffer, tsize_t count) {
    auto* src = static_cast<TiffSource*>(h);
    if (count <= 0 || src->pos >= src->size) return 0;
    const std::uint64_t n =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(count), src->size - src->pos);
    std::memcpy(buffer, src->data + src->pos, static_cast<std::size_t>(n));
    src->pos += n;
    return static_cast<tsize_t>(n);
}

// The handle is opened read-only, so every write reports failure.
tsize_t OnWrite(thandle_t, tdata_t, tsize_t) {
    return -1;
}

// Returns the new position. A whence other than SEEK_SET, SEEK_CUR or SEEK_END returns -1 and
// leaves pos unchanged.
toff_t OnSeek(thandle_t h, toff_t offset, int whence) {
    auto* src = static_cast<TiffSource*>(h);
    std::uint64_t from = 0;
    if (whence == SEEK_CUR)
        from = src->pos;
    else if (whence == SEEK_END)
        from = src->size;
    else if (whence != SEEK_SET)
        return static_cast<toff_t>(-1);
    // libtiff passes relative offsets as unsigned values; wrap-around gives the intended
    // backward seek, and positions beyond the end simply read nothing.
    src->pos = from + offset;
    return src->pos;
}

int OnClose(thandle_t) {
    return 0;
}
toff_t OnSize(thandle_t h) {
    return static_cast<TiffSource*>(h)->size;
}

// The bytes are already in memory: hand them to libtiff so strips are read in place.
int OnMap(thandle_t h, tdata_t* base, toff_t* size) {
    auto* src = static_cast<TiffSource*>(h);
    *base = const_cast<std::uint8_t*>(src->data);
    *size = src->size;
    return 1;
}
void OnUnmap(thandle_t, tdata_t, toff_t) {}

// Only the first error is formatted into message. Later ones are dropped, so the text describes
// the earliest problem.
int OnError(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
    auto* src = static_cast<TiffSource*>(user);
    if (src->message[0] == '\0') std::vsnprintf(src->message, sizeof src->message, fmt, ap);
    return 1; // handled: nothing reaches the process-wide handlers
}

// Every warning is discarded.
int OnWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// Eight bytes is the shortest header this accepts. It requires the byte-order mark "II" or "MM"
// followed by 42 (classic TIFF) or 43 (BigTIFF), stored in that byte order.
bool HasTiffSignature(const std::uint8_t* d, std::size_t size) {
    if (size < 8) return false;
    const bool little = d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0;
    const bool big = d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43);
    return little || big;
}

// libtiff hands colours back premultiplied by alpha; the picture keeps them straight.
QRgb Unpremultiply(std::uint32_t abgr) {
    // Example: a = 128 and r = 64 give (64*255 + 64)/128 = 128. The min keeps rounding of damaged
    // values within 255.
    const int r = TIFFGetR(abgr), g = TIFFGetG(abgr), b = TIFFGetB(abgr), a = TIFFGetA(abgr);
    if (a == 255) return qRgb(r, g, b);
    if (a == 0) return qRgb(0, 0, 0);
    auto un = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
    return qRgb(un(r), un(g), un(b));
}

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};

} // namespace

// Checks the signature, opens a libtiff handle over the bytes, validates the size and the RGBA
// conversion, reads the first page into the picture's pixel buffer, and converts it to QRgb with
// an alpha plane only when needed. It then reads the resolution.
Result<Picture> DecodeTiff(const std::uint8_t* data, std::size_t size) {
    if (!data || !HasTiffSignature(data, size)) {
        return DecodeFailure("Not a TIFF file");
    }
    // src is declared before tif, so it is destroyed after TIFFClose has run its close and unmap
    // procedures on it.
    TiffSource src;
    src.data = data;
    src.size = size;

    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts) {
        return DecodeFailure("Can't allocate memory");
    }
    TIFFOpenOptionsSetErrorHandlerExtR(opts, OnError, &src);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, OnWarning, &src);
    // No single buffer beyond what the largest acceptable picture could need.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, static_cast<tmsize_t>(kMaxPixels * 4 + (1u << 20)));
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt(
        "memory", "r", &src, OnRead, OnWrite, OnSeek, OnClose, OnSize, OnMap, OnUnmap, opts));
    // The options are freed on both paths, before the null check, so no return leaks them.
    TIFFOpenOptionsFree(opts);
    if (!tif) {
        return DecodeFailure(kCorrupted);
    }

    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) || !SizeAcceptable(width, height)) {
        return DecodeFailure(kCorrupted);
    }
    char reason[1024] = {};
    // libtiff expects a reason buffer of at least 1024 bytes. The text is not used; any refusal
    // becomes kCorrupted.
    if (!TIFFRGBAImageOK(tif.get(), reason)) {
        return DecodeFailure(kCorrupted);
    }

    Picture pic;
    try {
        const std::size_t n = static_cast<std::size_t>(width) * height;
        pic.width = static_cast<int>(width);
        pic.height = static_cast<int>(height);
        pic.bitCount = 24;
        // Resizing may throw bad_alloc, which the catch below turns into a memory failure.
        pic.pixels.resize(n);
        // QRgb is 32 bits like libtiff's packed ABGR, so libtiff fills the buffer in place.
        static_assert(sizeof(QRgb) == sizeof(std::uint32_t));
        auto* raster = reinterpret_cast<std::uint32_t*>(pic.pixels.data());
        // The last argument stops the read at the first error instead of returning a partial
        // image. TOPLEFT puts the first row at the top.
        if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster, ORIENTATION_TOPLEFT, 1)) {
            return DecodeFailure(kCorrupted);
        }
        bool translucent = false;
        // Stops at the first pixel that is not fully opaque. A fully opaque image leaves pic.alpha
        // empty.
        for (std::size_t i = 0; i < n; ++i) {
            if (TIFFGetA(raster[i]) != 255) {
                translucent = true;
                break;
            }
        }
        if (translucent) {
            pic.alpha.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                pic.alpha[i] = static_cast<std::uint8_t>(TIFFGetA(raster[i]));
                // raster and pixels share memory. raster[i] is fully read (alpha first, then the
                // colours) before slot i is overwritten.
                pic.pixels[i] = Unpremultiply(raster[i]);
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint32_t p = raster[i];
                // This swaps R and B, keeping A and G in place. Example: ABGR 0xFF332211 becomes
                // 0xFF112233, which is qRgb(0x11, 0x22, 0x33).
                pic.pixels[i] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
            }
        }
        float rx = 0, ry = 0;
        std::uint16_t unit = RESUNIT_INCH;
        // unit starts as inch and is also set through the defaulted lookup when the tag is absent.
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
        if (TIFFGetField(tif.get(), TIFFTAG_XRESOLUTION, &rx) &&
            TIFFGetField(tif.get(), TIFFTAG_YRESOLUTION, &ry) && rx > 0 && ry > 0 && rx < 1e6f &&
            ry < 1e6f && unit != RESUNIT_NONE) {
            // A centimetre unit is converted to per-inch. Example: 118.11 per cm × 2.54 + 0.5
            // gives 300. Resolutions outside (0, 1e6) or with no unit leave dpi as initialised.
            const float k = unit == RESUNIT_CENTIMETER ? 2.54f : 1.0f;
            pic.dpiX = static_cast<int>(rx * k + 0.5f);
            pic.dpiY = static_cast<int>(ry * k + 0.5f);
        }
    } catch (const std::bad_alloc&) {
        return DecodeFailure("Can't allocate memory");
    }
    return pic;
}

} // namespace imaging
