/*
 * Checks imaging::DecodeBmp against files built in memory by MakeBmp from BmpLayout descriptions.
 * It covers colours for each bit depth and header size, alpha masks, resolution, run-length
 * streams and the exact error text for malformed files. Each test walks a table of cases under
 * SCOPED_TRACE, decodes through Decode and checks the result with Consistent and HasColors from
 * the shared decoder test header. Expected colours are 0xRRGGBB rows listed top row first, so
 * bottom-up files (positive height) expect their stored rows in reverse.
 */
#include "tests/imaging/decoders/DecoderTestUtil.h"

#include <climits>
#include <functional>

using namespace dtest;
using fixtures::BmpLayout;
using fixtures::BmpRows;
using fixtures::Bytes;
using fixtures::MakeBmp;

namespace {

// Colours as 0xRRGGBB. K is also what palette indices past the end of the table decode to.
constexpr std::uint32_t R = 0xff0000, G = 0x00ff00, B = 0x0000ff, K = 0x000000;

// Sets only size, depth, pixel bytes and palette; every other field keeps BmpLayout's default. The
// pixel bytes are stored as given, so callers pass rows already padded by BmpRows.
BmpLayout Layout(std::int32_t w, std::int32_t h, int bits, Bytes pixelBytes,
                 std::vector<std::uint32_t> palette = {}) {
    BmpLayout s;
    s.width = w;
    s.height = h;
    s.bitCount = static_cast<std::uint16_t>(bits);
    s.bits = std::move(pixelBytes);
    s.palette = std::move(palette);
    return s;
}

// Copies the layout, applies one change and returns the copy, so a case can adjust a single field
// inside the initializer list.
BmpLayout With(BmpLayout s, const std::function<void(BmpLayout&)>& change) {
    change(s);
    return s;
}

} // namespace

TEST(BmpDecoder, DecodesEveryLayoutToItsColours) {
    struct Case {
        std::string name;
        BmpLayout layout;
        int bitCount;
        Rows expected;
    };
    const std::uint32_t c0 = 0x102030, c1 = 0xf0e0d0;
    // The 1-bit case is bottom-up, so its third stored row comes out on top: 1 1 0 0 gives c1 c1
    // c0 c0. Ten 1-bit pixels fill two bytes, padded to four. The 4-bit case has a negative
    // height, so its rows keep their stored order, and index 7 lies past three colours and decodes
    // as K. With colorsUsed 0xffffffff the two entries present are still used. Every 16- and
    // 32-bit case reports bitCount 24.
    std::vector<Case> cases = {
        {"1 bit, bottom-up, padded rows",
         Layout(10, 3, 1,
                BmpRows(1, {{1, 0, 1, 0, 1, 0, 1, 0, 1, 1},
                            {0, 0, 0, 0, 1, 1, 1, 1, 0, 0},
                            {1, 1, 0, 0, 1, 1, 0, 0, 1, 0}}),
                {c0, c1}),
         1,
         {{c1, c1, c0, c0, c1, c1, c0, c0, c1, c0},
          {c0, c0, c0, c0, c1, c1, c1, c1, c0, c0},
          {c1, c0, c1, c0, c1, c0, c1, c0, c1, c1}}},
        {"4 bits, top-down, index past a 3-entry table is black",
         With(Layout(5, -2, 4, BmpRows(4, {{0, 1, 2, 1, 0}, {2, 2, 1, 0, 7}}), {R, G, B}),
              [](BmpLayout& s) { s.colorsUsed = 3; }),
         4,
         {{R, G, B, G, R}, {B, B, G, R, K}}},
        {"8 bits, OS/2 core header with 3-byte entries",
         With(Layout(4, 2, 8, BmpRows(8, {{0, 1, 2, 3}, {3, 2, 1, 0}}),
                     [] {
                         // A 256-entry grey table with 0x400000 added to the first four entries,
                         // so index 0 is 0x400000 and index 3 is 0x430303. infoSize 12 makes
                         // MakeBmp write 3-byte entries.
                         std::vector<std::uint32_t> p;
                         for (std::uint32_t i = 0; i < 256; ++i)
                             p.push_back(i * 0x010101u + 0x400000u * (i < 4));
                         return p;
                     }()),
              [](BmpLayout& s) { s.infoSize = 12; }),
         8,
         {{0x430303, 0x420202, 0x410101, 0x400000}, {0x400000, 0x410101, 0x420202, 0x430303}}},
        {"8 bits, index past a 2-entry table is black",
         With(Layout(3, 1, 8, BmpRows(8, {{0, 1, 200}}), {0x112233, 0x445566}),
              [](BmpLayout& s) { s.colorsUsed = 2; }),
         8,
         {{0x112233, 0x445566, K}}},
        {"8 bits, colour count beyond 256 is clamped",
         With(Layout(2, 1, 8, BmpRows(8, {{1, 0}}), {0x010101, 0x020202}),
              [](BmpLayout& s) { s.colorsUsed = 0xffffffff; }),
         8,
         {{0x020202, 0x010101}}},
        {"16 bits, 5-5-5 by default",
         Layout(3, 1, 16, BmpRows(16, {{0x7c00, 0x03e0, 0x4210}})),
         24,
         {{R, G, 0x848484}}},
        {"16 bits, 5-6-5 fields",
         With(Layout(3, 1, 16, BmpRows(16, {{0xf800, 0x07e0, 0x8410}})),
              [](BmpLayout& s) {
                  // Channels are scaled to 8 bits. In 0x4210 under the default 5-5-5, each channel
                  // is 16 of 31 and becomes 0x84. In 0x8410 under 5-6-5, green is 32 of 63 and
                  // becomes 0x82, which gives 0x848284.
                  s.compression = 3;
                  s.masks[0] = 0xf800;
                  s.masks[1] = 0x07e0;
                  s.masks[2] = 0x001f;
              }),
         24,
         {{R, G, 0x848284}}},
        {"32 bits, 8-8-8 by default, top byte ignored",
         Layout(2, 1, 32, BmpRows(32, {{0x00123456, 0xff654321}})),
         24,
         {{0x123456, 0x654321}}},
        {"32 bits, 10-10-10 fields are scaled to 8 bits",
         With(Layout(2, 1, 32,
                     BmpRows(32, {{(1023u << 20) | (512u << 10) | 1u, (1023u << 10) | 4u}})),
              [](BmpLayout& s) {
                  // Red 1023 becomes 0xff, green 512 becomes 0x80 and blue 1 becomes 0, which
                  // gives 0xff8000. In the second pixel, blue 4 becomes 0x01.
                  s.compression = 3;
                  s.masks[0] = 0x3ff00000;
                  s.masks[1] = 0x000ffc00;
                  s.masks[2] = 0x000003ff;
              }),
         24,
         {{0xff8000, 0x00ff01}}},
        {"32 bits, 1-bit and missing channels",
         With(Layout(2, 1, 32, BmpRows(32, {{0x0001ff00, 0x00000000}})),
              [](BmpLayout& s) {
                  // A 52-byte header carries the three masks itself. The one-bit red mask maps a
                  // set bit to 0xff, the zero green mask yields 0, and blue reads 0xff through the
                  // 0xff00 mask, which gives 0xff00ff.
                  s.infoSize = 52;
                  s.compression = 3;
                  s.masks[0] = 0x00010000;
                  s.masks[1] = 0;
                  s.masks[2] = 0x0000ff00;
              }),
         24,
         {{0xff00ff, K}}},
        {"pixel offset past a gap is honoured",
         With(Layout(1, 1, 24, BmpRows(24, {{0x123456}})), [](BmpLayout& s) { s.gap = 5; }),
         24,
         {{0x123456}}},
        {"zero pixel offset means right after the colour table",
         With(Layout(2, 1, 8, BmpRows(8, {{1, 0}}), {0x0000aa, 0x00bb00}),
              [](BmpLayout& s) {
                  // With no pixel offset, the pixels are expected right after the two 4-byte table
                  // entries. MakeBmp places them there because no gap is set.
                  s.offBits = 0;
                  s.colorsUsed = 2;
              }),
         8,
         {{0x00bb00, 0x0000aa}}},
    };
    // The same 24-bit pixels under header sizes from 40 to 124 bytes. MakeBmp zero-fills the
    // fields past the masks, and the bottom-up rows come out reversed.
    for (std::uint32_t header : {40u, 52u, 56u, 64u, 108u, 124u}) {
        cases.push_back({"24 bits, " + std::to_string(header) + "-byte header",
                         With(Layout(2, 2, 24, BmpRows(24, {{0x010203, 0xa0b0c0}, {0xffffff, K}})),
                              [header](BmpLayout& s) { s.infoSize = header; }),
                         24,
                         {{0xffffff, K}, {0x010203, 0xa0b0c0}}});
    }
    // None of these layouts has an alpha mask or a transparent index, so every result must have an
    // empty alpha plane and transparentIndex -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = MakeBmp(c.layout);
        const Decoded r = Decode(imaging::DecodeBmp, file);
        ASSERT_TRUE(r.Ok()) << Why(r);
        EXPECT_TRUE(Consistent(*r));
        EXPECT_EQ(r->bitCount, c.bitCount);
        EXPECT_TRUE(HasColors(*r, c.expected));
        EXPECT_TRUE(r->alpha.empty());
        EXPECT_EQ(r->transparentIndex, -1);
    }
}

TEST(BmpDecoder, AlphaMaskFillsTheAlphaPlane) {
    struct Case {
        std::string name;
        BmpLayout layout;
        std::vector<std::uint8_t> alpha; // top-down; empty: no alpha plane
        Rows colours;
    };
    // Builds a 2 x 2 picture with the usual masks for its depth, 8-8-8 at 32 bits or 5-5-5 at 16,
    // plus the given alpha mask.
    auto fields = [](std::uint32_t header, std::uint32_t compression, std::uint32_t alphaMask,
                     int bits, Bytes px) {
        BmpLayout s = Layout(2, 2, bits, std::move(px));
        s.infoSize = header;
        s.compression = compression;
        if (bits == 32) {
            s.masks[0] = 0x00ff0000;
            s.masks[1] = 0x0000ff00;
            s.masks[2] = 0x000000ff;
        } else {
            s.masks[0] = 0x7c00;
            s.masks[1] = 0x03e0;
            s.masks[2] = 0x001f;
        }
        s.masks[3] = alphaMask;
        return s;
    };
    // Alpha sits in the top byte. Since the file is bottom-up, the top row (stored second) has
    // alpha 0x00 and 0x40 and the bottom row 0xff and 0x80.
    const Bytes argb = BmpRows(32, {{0xffff0000, 0x8000ff00}, {0x000000ff, 0x40404040}});
    // The V5 case shows that compression 0 still uses a mask present in the header. In 1-5-5-5,
    // 0xfc00 is opaque red and 0x7fff is transparent white. A 40-byte header writes no masks, so
    // the top byte is ignored. Alpha that is zero in every pixel gives no plane at all.
    const std::vector<Case> cases = {
        {"V4 bit fields",
         fields(108, 3, 0xff000000, 32, argb),
         {0x00, 0x40, 0xff, 0x80},
         {{B, 0x404040}, {R, G}}},
        {"V5 with BI_RGB keeps its alpha mask",
         fields(124, 0, 0xff000000, 32, argb),
         {0x00, 0x40, 0xff, 0x80},
         {{B, 0x404040}, {R, G}}},
        {"56-byte header",
         fields(56, 3, 0xff000000, 32, argb),
         {0x00, 0x40, 0xff, 0x80},
         {{B, 0x404040}, {R, G}}},
        {"16-bit 1-5-5-5",
         fields(56, 3, 0x8000, 16, BmpRows(16, {{0xfc00, 0x03e0}, {0x801f, 0x7fff}})),
         {0xff, 0x00, 0xff, 0x00},
         {{B, 0xffffff}, {R, G}}},
        {"a 40-byte header has no alpha", fields(40, 0, 0, 32, argb), {}, {{B, 0x404040}, {R, G}}},
        {"an alpha channel that is zero everywhere is no alpha",
         fields(124, 3, 0xff000000, 32, BmpRows(32, {{0x00ff0000, 0x0000ff00}, {0x000000ff, 0}})),
         {},
         {{B, K}, {R, G}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded r = Decode(imaging::DecodeBmp, MakeBmp(c.layout));
        ASSERT_TRUE(r.Ok()) << Why(r);
        EXPECT_TRUE(Consistent(*r));
        EXPECT_EQ(r->alpha, c.alpha);
        EXPECT_TRUE(HasColors(*r, c.colours));
    }
}

TEST(BmpDecoder, ResolutionComesFromPixelsPerMetre) {
    struct Case {
        std::uint32_t header;
        std::int32_t ppmX, ppmY;
        int dpiX, dpiY;
    };
    // Dots per inch are pixels per metre times 0.0254, rounded: 11811 gives 300, 3780 gives 96 and
    // 5906 gives 150. Zero, negative values and a value that rounds to 0 (1 gives 0.0254) fall
    // back to 96, while 39 rounds up to 1. The 12-byte core header has no resolution fields, so it
    // reads 96.
    for (const Case c :
         {Case{40, 11811, 3780, 300, 96}, Case{124, 2835, 5906, 72, 150}, Case{40, 0, -5, 96, 96},
          Case{40, 1, 39, 96, 1}, Case{12, 11811, 11811, 96, 96}}) {
        SCOPED_TRACE(c.ppmX);
        BmpLayout s = Layout(1, 1, 24, BmpRows(24, {{0}}));
        s.infoSize = c.header;
        s.pelsPerMeterX = c.ppmX;
        s.pelsPerMeterY = c.ppmY;
        const Decoded r = Decode(imaging::DecodeBmp, MakeBmp(s));
        ASSERT_TRUE(r.Ok()) << Why(r);
        EXPECT_EQ(r->dpiX, c.dpiX);
        EXPECT_EQ(r->dpiY, c.dpiY);
    }
}

// Run-length streams, well formed and broken. Unwritten pixels stay index 0; nothing spills
// into the next row; a stream cut short is a truncated file.
TEST(BmpDecoder, RunLengthStreams) {
    // Streams are stored as pixel bytes with compression 1 (RLE8) or 2 (RLE4). A pair n, v is a
    // run of n pixels; 0, 0 ends a line; 0, 1 ends the bitmap; 0, 2, dx, dy moves. 0, n with n of
    // 3 or more is followed by n literal indices padded to an even byte count.
    struct Case {
        std::string name;
        int bits; // 8: RLE8, 4: RLE4
        int width, height;
        Bytes stream;
        bool ok;
        std::vector<std::vector<std::uint8_t>> indices; // top row first
    };
    // Trace of the first case, which is bottom-up. 03 01 and the literal 2 3 2 (plus a pad byte)
    // fill the bottom row, and 00 00 moves up. 02 01 writes 1 1. The delta 3, 1 jumps to x 5 one
    // row higher, where 01 03 writes 3. After 00 00, 06 02 fills the top row and 00 01 ends the
    // bitmap.
    const std::vector<Case> cases = {
        {"runs, absolute runs, delta, end of line, end of bitmap",
         8,
         6,
         4,
         {0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x02, 0x00, 0x00, 0x00, 0x02, 0x01,
          0x00, 0x02, 0x03, 0x01, 0x01, 0x03, 0x00, 0x00, 0x06, 0x02, 0x00, 0x01},
         true,
         {{2, 2, 2, 2, 2, 2}, {0, 0, 0, 0, 0, 3}, {1, 1, 0, 0, 0, 0}, {1, 1, 1, 2, 3, 2}}},
        {"a run longer than the row is cut at its end",
         8,
         4,
         2,
         {0x08, 0x01, 0x00, 0x00, 0x02, 0x02, 0x00, 0x01},
         true,
         {{2, 2, 0, 0}, {1, 1, 1, 1}}},
        {"an absolute run longer than the row is cut at its end",
         8,
         3,
         2,
         {0x00, 0x05, 0x01, 0x02, 0x03, 0x01, 0x02, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00, 0x01},
         true,
         {{3, 0, 0}, {1, 2, 3}}},
        {"a delta below the last row ends the picture",
         8,
         2,
         2,
         {0x02, 0x01, 0x00, 0x02, 0x00, 0x05, 0x02, 0x02},
         true,
         {{0, 0}, {1, 1}}},
        {"an end of line past the last row ends the picture",
         8,
         2,
         1,
         {0x02, 0x01, 0x00, 0x00, 0x02, 0x02},
         true,
         {{1, 1}}},
        {"a delta to the right within the row",
         8,
         4,
         1,
         {0x00, 0x02, 0x02, 0x00, 0x02, 0x01, 0x00, 0x01},
         true,
         {{0, 0, 1, 1}}},
        {"end of bitmap at once leaves index 0", 8, 2, 2, {0x00, 0x01}, true, {{0, 0}, {0, 0}}},
        {"a full last row needs no end marker", 8, 2, 1, {0x02, 0x05}, true, {{5, 5}}},
        {"an absolute run cut by the end of the file",
         8,
         4,
         1,
         {0x00, 0x04, 0x01, 0x02},
         false,
         {}},
        {"a delta cut by the end of the file", 8, 2, 1, {0x00, 0x02, 0x01}, false, {}},
        {"rows left when the stream ends", 8, 2, 2, {0x02, 0x01, 0x00, 0x00}, false, {}},
        {"a stray byte after an unfinished row", 8, 2, 1, {0x01, 0x01, 0x00}, false, {}},
        {"RLE4: runs alternate the two nibbles",
         4,
         5,
         1,
         {0x05, 0xab, 0x00, 0x01},
         true,
         {{10, 11, 10, 11, 10}}},
        {"RLE4: odd absolute run",
         4,
         3,
         2,
         {0x00, 0x03, 0x12, 0x30, 0x00, 0x00, 0x02, 0x44, 0x00, 0x01},
         true,
         {{4, 4, 0}, {1, 2, 3}}},
        {"RLE4: absolute run past the row",
         4,
         2,
         1,
         {0x00, 0x05, 0x12, 0x34, 0x50, 0x00, 0x00, 0x01},
         true,
         {{1, 2}}},
    };
    // Pixels past the width are dropped: a run of 8 at width 4 writes four. A delta or end of line
    // beyond the last row ends decoding, and the remaining bytes are ignored. A stream that ends
    // with rows unwritten fails, whereas an explicit end of bitmap leaves index 0. RLE4 runs
    // alternate the high and low nibbles of their value byte, so 05 ab gives 10 11 10 11 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmpLayout s = Layout(c.width, c.height, c.bits, c.stream);
        s.compression = c.bits == 8 ? 1 : 2;
        const Decoded r = Decode(imaging::DecodeBmp, MakeBmp(s));
        ASSERT_EQ(r.Ok(), c.ok) << Why(r);
        // Failing cases carry no indices to compare.
        if (!c.ok) continue;
        EXPECT_TRUE(Consistent(*r));
        // Expected indices are flattened top row first to match the decoder's layout.
        std::vector<std::uint8_t> flat;
        for (const auto& row : c.indices)
            flat.insert(flat.end(), row.begin(), row.end());
        EXPECT_EQ(r->indices, flat);
    }
}

TEST(BmpDecoder, RejectsWhatItCannotRead) {
    struct Case {
        std::string name;
        Bytes file;
        std::string error; // empty: any failure text
    };
    // A valid 2 x 2 24-bit file that each case varies.
    const BmpLayout rgb = Layout(2, 2, 24, BmpRows(24, {{1, 2}, {3, 4}}));
    auto bmp = [&](const std::function<void(BmpLayout&)>& change) {
        return MakeBmp(With(rgb, change));
    };
    // Overwrites four bytes at the given offset, little-endian, to set a header field that MakeBmp
    // would otherwise keep consistent. Offset 14 is the info header's size and offset 10 is the
    // pixel offset.
    auto patched = [](Bytes b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        return b;
    };
    const std::string info = "Error reading BMP info";
    const std::string unsupported = "compression type not supported";
    // Bad dimensions fail as info errors: zero, a negative width, and a height of INT_MIN, whose
    // magnitude does not fit an int32. 16385 x 16384 is 16384 pixels more than 16384 x 16384.
    // Depths 0, 2 and 64 are refused, as is 16 bits in a 12-byte core header.
    std::vector<Case> cases = {
        {"empty", {}, "Not a BMP"},
        {"wrong signature",
         [&] {
             Bytes b = MakeBmp(rgb);
             b[1] = 'A';
             return b;
         }(),
         "Not a BMP"},
        {"file header only", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, info},
        {"info header of 20 bytes", patched(MakeBmp(rgb), 14, 20), info},
        {"info header cut",
         [&] {
             // Keeps 40 bytes: the 14-byte file header and only 26 bytes of the info header.
             Bytes b = MakeBmp(rgb);
             b.resize(40);
             return b;
         }(),
         info},
        {"zero width", bmp([](BmpLayout& s) { s.width = 0; }), info},
        {"zero height", bmp([](BmpLayout& s) { s.height = 0; }), info},
        {"negative width", bmp([](BmpLayout& s) { s.width = -2; }), info},
        {"height INT_MIN", bmp([](BmpLayout& s) { s.height = INT_MIN; }), info},
        {"65536 x 65536", bmp([](BmpLayout& s) {
             s.width = 65536;
             s.height = 65536;
         }),
         info},
        {"just above the pixel limit", bmp([](BmpLayout& s) {
             s.width = 16385;
             s.height = 16384;
         }),
         info},
        {"0 bits per pixel", bmp([](BmpLayout& s) { s.bitCount = 0; }), info},
        {"2 bits per pixel", bmp([](BmpLayout& s) { s.bitCount = 2; }), info},
        {"64 bits per pixel", bmp([](BmpLayout& s) { s.bitCount = 64; }), info},
        {"OS/2 header with 16 bits", bmp([](BmpLayout& s) {
             s.infoSize = 12;
             s.bitCount = 16;
         }),
         info},
        {"JPEG inside", bmp([](BmpLayout& s) { s.compression = 4; }), unsupported},
        {"PNG inside", bmp([](BmpLayout& s) { s.compression = 5; }), unsupported},
        {"CMYK", bmp([](BmpLayout& s) { s.compression = 11; }), unsupported},
        {"compression 7", bmp([](BmpLayout& s) { s.compression = 7; }), "unknown compression"},
        {"compression 0x12345", bmp([](BmpLayout& s) { s.compression = 0x12345; }),
         "unknown compression"},
        {"RLE8 with 4 bits", bmp([](BmpLayout& s) {
             // RLE8 with 4 or 24 bits, RLE4 with 8 bits, and bit fields with 8 or 24 bits are all
             // reported as unsupported.
             s.compression = 1;
             s.bitCount = 4;
         }),
         unsupported},
        {"RLE4 with 8 bits", bmp([](BmpLayout& s) {
             s.compression = 2;
             s.bitCount = 8;
         }),
         unsupported},
        {"RLE8 with 24 bits", bmp([](BmpLayout& s) { s.compression = 1; }), unsupported},
        {"bit fields with 24 bits", bmp([](BmpLayout& s) { s.compression = 3; }), unsupported},
        {"bit fields with 8 bits", bmp([](BmpLayout& s) {
             s.compression = 3;
             s.bitCount = 8;
         }),
         unsupported},
        {"OS/2 2.x Huffman", bmp([](BmpLayout& s) {
             // A 64-byte header with compression 3 at 1 bit, or with compression 4, is reported as
             // unsupported.
             s.infoSize = 64;
             s.compression = 3;
             s.bitCount = 1;
         }),
         unsupported},
        {"OS/2 2.x RLE24", bmp([](BmpLayout& s) {
             s.infoSize = 64;
             s.compression = 4;
         }),
         unsupported},
        {"bit-field masks cut",
         [&] {
             Bytes b = MakeBmp(With(rgb, [](BmpLayout& s) {
                 s.compression = 3;
                 s.bitCount = 16;
             }));
             // Cuts the file after 6 of the 12 mask bytes that follow the 40-byte header.
             b.resize(14 + 40 + 6);
             return b;
         }(),
         info},
        {"pixel offset past the end", bmp([](BmpLayout& s) { s.offBits = 1000; }), ""},
        {"pixel offset at the end",
         [&] {
             // Points the pixel offset at the file's end, which leaves no pixel bytes.
             Bytes b = MakeBmp(rgb);
             return patched(b, 10, static_cast<std::uint32_t>(b.size()));
         }(),
         ""},
        {"one row short", bmp([](BmpLayout& s) { s.height = 3; }), ""},
        {"rows short of their pixels", bmp([](BmpLayout& s) { s.width = 3; }), ""},
    };
    // The last cases lack pixel data. Height 3 has only two stored rows, and width 3 needs 12-byte
    // rows where only 8-byte rows exist. Like the bad offsets, these only need some reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded r = Decode(imaging::DecodeBmp, c.file);
        EXPECT_FALSE(r.Ok());
        if (c.error.empty())
            EXPECT_FALSE(Why(r).empty());
        else
            EXPECT_EQ(Why(r), c.error);
    }
}
