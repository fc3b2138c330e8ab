/*
 * Builds encoded image byte streams in memory for tests: PNG, JPEG and JPEG-2000 go through
 * library write callbacks or a memory destination, TIFF is written to a temporary file and read
 * back, and any Qt-writable format goes through QImageWriter. Each encoder takes a sample struct
 * holding dimensions, format options and interleaved row-major sample values. Several of the
 * encoders abort the process on an encoder failure instead of returning an error. StderrCapture
 * redirects descriptor 2 into an unlinked temporary file from construction until Finish, which
 * restores it and returns the captured text; the destructor calls Finish.
 */
#include "tests/imaging/PictureFixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>

namespace fixtures {

Bytes FromQByteArray(const QByteArray& a) {
    return Bytes(a.begin(), a.end());
}

QByteArray ToQByteArray(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// A negative quality leaves the writer's own default, and a failed write aborts, so callers never
// see a partial or empty result.
Bytes QtEncode(const QImage& image, const char* format, int quality) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "fixture: Qt cannot write %s\n", format);
        std::abort();
    }
    return FromQByteArray(out);
}

// --- PNG ---------------------------------------------------------------------------------

namespace {

// libpng must not get control back from an error handler, so aborting here means no setjmp
// recovery point is needed in PngBytes.
[[noreturn]] void PngFixtureError(png_structp, png_const_charp msg) {
    std::fprintf(stderr, "fixture: libpng: %s\n", msg);
    std::abort();
}

void PngAppend(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void PngFlush(png_structp) {}

// Gives the number of stored samples per pixel; palette images count 1 because their samples are
// indices, and the default covers RGB with alpha.
int Channels(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
    }
}

} // namespace

Bytes PngBytes(const PngSample& s) {
    Bytes out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFixtureError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngAppend, PngFlush);
    png_set_IHDR(png, info, s.width, s.height, s.depth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Palette entries come packed as 0xRRGGBB, so 0x336699 becomes red 0x33, green 0x66, blue
    // 0x99.
    std::vector<png_color> plte;
    for (std::uint32_t c : s.palette)
        plte.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                        static_cast<png_byte>(c)});
    if (!plte.empty()) png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
    png_color_16 trans{};
    // Only one transparency form is written: palette alpha wins over grey, and grey wins over RGB.
    if (!s.paletteAlpha.empty()) {
        png_set_tRNS(png, info, s.paletteAlpha.data(), static_cast<int>(s.paletteAlpha.size()),
                     nullptr);
    } else if (s.transparentGrey) {
        trans.gray = *s.transparentGrey;
        png_set_tRNS(png, info, nullptr, 0, &trans);
    } else if (s.transparentRgb) {
        // Only the low 24 bits are read; at depth 16, a red byte of 0x80 becomes 0x80 * 257 =
        // 0x8080.
        const std::uint32_t c = *s.transparentRgb;
        trans.red = static_cast<png_uint_16>(c >> 16 & 0xff);
        trans.green = static_cast<png_uint_16>(c >> 8 & 0xff);
        trans.blue = static_cast<png_uint_16>(c & 0xff);
        if (s.depth == 16) { // the same colour at 16 bits: each byte doubled
            trans.red = static_cast<png_uint_16>(trans.red * 257);
            trans.green = static_cast<png_uint_16>(trans.green * 257);
            trans.blue = static_cast<png_uint_16>(trans.blue * 257);
        }
        png_set_tRNS(png, info, nullptr, 0, &trans);
    }
    png_color_16 bkgd{};
    if (s.backgroundGrey) {
        bkgd.gray = *s.backgroundGrey;
        png_set_bKGD(png, info, &bkgd);
    } else if (s.backgroundRgb) {
        bkgd.red = static_cast<png_uint_16>(*s.backgroundRgb >> 16 & 0xff);
        bkgd.green = static_cast<png_uint_16>(*s.backgroundRgb >> 8 & 0xff);
        bkgd.blue = static_cast<png_uint_16>(*s.backgroundRgb & 0xff);
        png_set_bKGD(png, info, &bkgd);
    }
    if (s.pixelsPerMetre)
        png_set_pHYs(png, info, *s.pixelsPerMetre, *s.pixelsPerMetre, PNG_RESOLUTION_METER);
    // Header chunks, including PLTE, tRNS, bKGD and pHYs, must be written before any row data.
    png_write_info(png, info);

    const int channels = Channels(s.colorType);
    const std::size_t perRow = static_cast<std::size_t>(s.width) * channels;
    // Rounds bits up to whole bytes, so a grey row 3 pixels wide at depth 2 needs 6 bits and takes
    // 1 byte.
    const std::size_t rowBytes = (perRow * s.depth + 7) / 8;
    // Rows start zeroed because sub-byte depths OR each sample into place.
    std::vector<Bytes> rows(s.height, Bytes(rowBytes, 0));
    for (int y = 0; y < s.height; ++y) {
        for (std::size_t i = 0; i < perRow; ++i) {
            // samples must hold height * perRow values, one per channel per pixel, with no row
            // padding.
            const std::uint16_t v = s.samples[y * perRow + i];
            if (s.depth == 16) {
                rows[y][2 * i] = static_cast<std::uint8_t>(v >> 8);
                rows[y][2 * i + 1] = static_cast<std::uint8_t>(v);
            } else if (s.depth == 8) {
                rows[y][i] = static_cast<std::uint8_t>(v);
            } else {
                // Packs samples from the most significant bit down: at depth 2, sample 1 starts at
                // bit 2 and is shifted by 8 - 2 - 2 = 4.
                const std::size_t bit = i * s.depth;
                rows[y][bit / 8] |= static_cast<std::uint8_t>(v << (8 - s.depth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (Bytes& r : rows)
        pointers.push_back(r.data());
    // png_write_image itself makes the Adam7 passes when interlacing was requested, so full rows
    // are supplied either way.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// --- JPEG --------------------------------------------------------------------------------

Bytes JpegBytes(const JpegSample& s) {
    // The default error manager is used, so libjpeg's standard error handling applies instead of
    // the abort used by the other encoders.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(s.width);
    cinfo.image_height = static_cast<JDIMENSION>(s.height);
    cinfo.input_components = s.components;
    // Any component count other than 1 or 3 is treated as CMYK input.
    cinfo.in_color_space = s.components == 1   ? JCS_GRAYSCALE
                           : s.components == 3 ? JCS_RGB
                                               : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    // This must follow jpeg_set_defaults, which picks the colour space from in_color_space;
    // 4-component data is then stored as YCCK or as plain CMYK.
    if (s.components == 4) jpeg_set_colorspace(&cinfo, s.ycck ? JCS_YCCK : JCS_CMYK);
    // Set after jpeg_set_colorspace, which turns the Adobe marker on for CMYK and YCCK, so the
    // sample's choice overrides it.
    cinfo.write_Adobe_marker = s.adobeMarker ? TRUE : FALSE;
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (s.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(s.width) * s.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The row is only read by libjpeg; the const_cast just matches its non-const JSAMPROW
        // parameter.
        JSAMPROW row = const_cast<JSAMPROW>(s.samples.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// --- TIFF --------------------------------------------------------------------------------

Bytes TiffBytes(const TiffSample& s) {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("f.tif")).toLocal8Bit();
    TIFF* tif = TIFFOpen(path.constData(), "w");
    if (!tif) std::abort();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(s.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(s.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(s.samplesPerPixel));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(8));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 s.samplesPerPixel == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // Puts the whole image in one strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(s.height));
    // Four samples are written as RGB plus one unassociated alpha channel.
    if (s.samplesPerPixel == 4) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    const std::size_t stride = static_cast<std::size_t>(s.width) * s.samplesPerPixel;
    for (int y = 0; y < s.height; ++y)
        TIFFWriteScanline(tif, const_cast<std::uint8_t*>(s.samples.data() + y * stride),
                          static_cast<std::uint32_t>(y), 0);
    // Closing flushes and completes the file, so it must come before it is reopened for reading.
    TIFFClose(tif);
    QFile f(QString::fromLocal8Bit(path));
    f.open(QIODevice::ReadOnly);
    return FromQByteArray(f.readAll());
}

// --- JPEG-2000 ---------------------------------------------------------------------------

namespace {

// pos is the write cursor; bytes grows to cover any position OpenJPEG writes, skips or seeks to,
// and any gaps are zero-filled.
struct GrowingBuffer {
    Bytes bytes;
    std::size_t pos = 0;
};

// Writes at pos rather than appending, so data written after a seek back overwrites earlier bytes.
OPJ_SIZE_T OpjWrite(void* data, OPJ_SIZE_T n, void* user) {
    auto* b = static_cast<GrowingBuffer*>(user);
    if (b->pos + n > b->bytes.size()) b->bytes.resize(b->pos + n);
    std::memcpy(b->bytes.data() + b->pos, data, n);
    b->pos += n;
    return n;
}

OPJ_OFF_T OpjSkip(OPJ_OFF_T n, void* user) {
    auto* b = static_cast<GrowingBuffer*>(user);
    b->pos += static_cast<std::size_t>(n);
    if (b->pos > b->bytes.size()) b->bytes.resize(b->pos);
    return n;
}

OPJ_BOOL OpjSeek(OPJ_OFF_T pos, void* user) {
    auto* b = static_cast<GrowingBuffer*>(user);
    b->pos = static_cast<std::size_t>(pos);
    if (b->pos > b->bytes.size()) b->bytes.resize(b->pos);
    return OPJ_TRUE;
}

} // namespace

Bytes Jpeg2000Bytes(const Jpeg2000Sample& s) {
    // Every component is full size, 8-bit unsigned, with no subsampling.
    std::vector<opj_image_cmptparm_t> params(s.components);
    for (auto& p : params) {
        std::memset(&p, 0, sizeof p);
        p.dx = p.dy = 1;
        p.w = static_cast<OPJ_UINT32>(s.width);
        p.h = static_cast<OPJ_UINT32>(s.height);
        p.prec = 8;
        p.sgnd = 0;
    }
    // When alpha is present it is the last component; sRGB needs at least three colour components,
    // and anything fewer is grey.
    const int colourComps = s.components - (s.withAlpha ? 1 : 0);
    opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(s.components), params.data(),
                                          colourComps >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
    image->x0 = image->y0 = 0;
    image->x1 = static_cast<OPJ_UINT32>(s.width);
    image->y1 = static_cast<OPJ_UINT32>(s.height);
    const std::size_t n = static_cast<std::size_t>(s.width) * s.height;
    // Splits the interleaved samples into planes; with 3 components, the green of pixel 2 is read
    // from index 2 * 3 + 1 = 7.
    for (int c = 0; c < s.components; ++c)
        for (std::size_t i = 0; i < n; ++i)
            image->comps[c].data[i] = s.samples[i * s.components + c];
    if (s.withAlpha) image->comps[s.components - 1].alpha = 1;

    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    cp.numresolution = 1; // lossless, and valid for the tiniest pictures
    // The multi-component colour transform is enabled only for colour images.
    cp.tcp_mct = colourComps >= 3 ? 1 : 0;
    opj_codec_t* codec = opj_create_compress(s.jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_setup_encoder(codec, &cp, image);
    GrowingBuffer out;
    // OPJ_FALSE makes this an output stream.
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_user_data(stream, &out, nullptr);
    opj_stream_set_write_function(stream, OpjWrite);
    opj_stream_set_skip_function(stream, OpjSkip);
    opj_stream_set_seek_function(stream, OpjSeek);
    // Short-circuiting stops at the first failed step; the stream, codec and image are destroyed
    // before any abort.
    const bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                    opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!ok) {
        std::fprintf(stderr, "fixture: OpenJPEG could not encode\n");
        std::abort();
    }
    // The size of bytes is the furthest position reached, which includes any region written after
    // a seek back.
    return out.bytes;
}

// --- stderr ------------------------------------------------------------------------------

StderrCapture::StderrCapture() {
    // Flushed first so output buffered earlier reaches the real stderr and not the capture file.
    std::fflush(stderr);
    // mkstemp fills in the XXXXXX; unlinking at once leaves the file reachable only through file_,
    // so it disappears when closed.
    char name[] = "/tmp/vm-stderr-XXXXXX";
    file_ = mkstemp(name);
    unlink(name);
    // saved_ keeps the original stderr so Finish can restore it.
    saved_ = dup(2);
    dup2(file_, 2);
}

StderrCapture::~StderrCapture() {
    Finish();
}

// Runs only once; a later call, including the one from the destructor, returns an empty string.
std::string StderrCapture::Finish() {
    if (finished_) return {};
    finished_ = true;
    // Flushes stdio output into the capture file before descriptor 2 is pointed back.
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    std::string text;
    // Rewinds because the shared file offset sits at the end after the captured writes.
    lseek(file_, 0, SEEK_SET);
    char buf[512];
    ssize_t got;
    while ((got = read(file_, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(got));
    close(file_);
    return text;
}

} // namespace fixtures
