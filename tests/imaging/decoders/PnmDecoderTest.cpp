/*
 * Drives imaging::DecodePnm through table-driven cases. The first test feeds every PNM kind,
 * plain-text P1 to P3 and binary P4 to P6, and checks each result's bit depth and the packed
 * 0xRRGGBB colour of every pixel. The second feeds malformed or truncated files and expects a
 * failed result with a non-empty reason. Binary cases are built by Raw, which appends raw sample
 * bytes to a text header so that zero and white-space bytes survive as data.
 */
#include "tests/imaging/decoders/DecoderTestUtil.h"

using namespace dtest;
using fixtures::Bytes;
using fixtures::FromString;

namespace {

// White and black as packed 0xRRGGBB values, the form in which the expected rows give each pixel.
constexpr std::uint32_t W = 0xffffff, K = 0x000000;

Bytes Raw(const std::string& header, const Bytes& data) {
    Bytes b = FromString(header);
    fixtures::Append(b, data);
    return b;
}

} // namespace

TEST(PnmDecoder, DecodesEveryKindToItsColours) {
    struct Case {
        std::string name;
        Bytes file;
        // Expected output depth: 1 for P1 and P4, 8 for the grey kinds P2 and P5, and 24 for the
        // colour kinds P3 and P6.
        int bitCount;
        Rows expected;
    };
    // Worked values: P1 digits need no separators, so "0101" is four pixels. In P4 a 10-pixel row
    // takes two bytes: 0xa5 is 10100101, giving K W K W W K W K, and the top two bits of 0xc0
    // finish the row while the rest is padding. A sample s becomes s*255/maxval with halves
    // rounded up, so 500 of 1000 gives 127.5, shown as 0x80, and 16-bit 0x8000 of 65535 also gives
    // 0x80.
    const std::vector<Case> cases = {
        {"P1: comments, touching digits, 1 is black",
         FromString("P1\n# made by hand\n4 2 # size\n1 0\n# half way\n 11\r\n0101"),
         1,
         {{K, W, K, K}, {W, K, W, K}}},
        {"P4: rows padded to whole bytes",
         Raw("P4\n10 2\n", {0xa5, 0xc0, 0x0f, 0x40}),
         1,
         {{K, W, K, W, W, K, W, K, K, K}, {W, W, W, W, K, K, K, K, W, K}}},
        {"P2: maxval 15 is scaled with rounding",
         FromString("P2 3 2 15\n0 7 15\n15 8 0\n"),
         8,
         {{K, 0x777777, W}, {W, 0x888888, K}}},
        {"P2: samples above maxval are white", FromString("P2 2 1 10\n10 99\n"), 8, {{W, W}}},
        {"P5: 8-bit samples", Raw("P5 3 1 255\n", {0, 128, 255}), 8, {{K, 0x808080, W}}},
        {"P5: 16-bit samples, most significant byte first",
         Raw("P5 3 1 65535\n", {0x00, 0x00, 0x80, 0x00, 0xff, 0xff}),
         8,
         {{K, 0x808080, W}}},
        {"P5: raw data that starts with white-space bytes",
         Raw("P5 2 1 255\n", {'\n', ' '}),
         8,
         {{0x0a0a0a, 0x202020}}},
        {"P5: comments everywhere in the header",
         Raw("P5#c\n2#w\n1\n#m\n255\n", {1, 2}),
         8,
         {{0x010101, 0x020202}}},
        {"P5: a second picture is ignored",
         Raw("P5 1 1 255\n", {7, 'P', '5', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 9}),
         8,
         {{0x070707}}},
        {"P3: 8-bit samples",
         FromString("P3\n2 1\n255\n255 0 0  0 0 9\n"),
         24,
         {{0xff0000, 0x000009}}},
        {"P3: maxval 1000", FromString("P3 1 1 1000 500 1000 0"), 24, {{0x80ff00}}},
        {"P6: 8-bit samples",
         Raw("P6\n2 1\n255\n", {255, 0, 0, 1, 2, 3}),
         24,
         {{0xff0000, 0x010203}}},
        {"P6: 16-bit samples, maxval 1000",
         Raw("P6 1 1 1000\n", {0x03, 0xe8, 0x01, 0xf4, 0, 0}),
         24,
         {{0xff8000}}},
        {"P6: maxval 1", Raw("P6 1 1 1\n", {1, 0, 1}), 24, {{0xff00ff}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT_TRUE returns from the whole test on failure, so a case that fails to decode hides
        // the cases after it; SCOPED_TRACE names the failing case.
        const Decoded r = Decode(imaging::DecodePnm, c.file);
        ASSERT_TRUE(r.Ok()) << Why(r);
        EXPECT_TRUE(Consistent(*r));
        EXPECT_EQ(r->bitCount, c.bitCount);
        EXPECT_TRUE(HasColors(*r, c.expected));
        if (c.bitCount == 1) {
            EXPECT_EQ(r->palette.size(), 2u);
        }
    }
}

// Each case breaks one rule: a bad or glued magic, a missing field, no white space after maxval, a
// zero, negative, over-long or over-limit size, or a maxval outside 1 to 65535. Others have binary
// data one byte short (a 9-pixel P4 row needs two bytes, so 9 by 2 needs four) or plain-text
// samples that are out of range, not digits, or too few.
TEST(PnmDecoder, RejectsWhatItCannotRead) {
    struct Case {
        std::string name;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"P alone", FromString("P")},
        {"P0", FromString("P0 1 1 1\n1")},
        {"P7", FromString("P7 1 1 255\n\1")},
        {"magic glued to the width", FromString("P61 1 255\n\1\2\3")},
        {"no width", FromString("P6")},
        {"no height", FromString("P6 2")},
        {"no maxval", FromString("P6 2 1")},
        {"nothing after maxval", FromString("P6 1 1 255")},
        {"no white space after maxval", Raw("P6 1 1 255X", {1, 2, 3})},
        {"zero width", Raw("P5 0 1 255\n", {1})},
        {"zero height", Raw("P5 1 0 255\n", {1})},
        {"maxval 0", Raw("P5 1 1 0\n", {1})},
        {"maxval 65536", Raw("P5 1 1 65536\n", {1, 1})},
        {"negative width", Raw("P5 -1 1 255\n", {1})},
        {"width beyond 64 bits", Raw("P5 99999999999999999999999 1 255\n", {1})},
        {"width and height beyond the pixel limit", Raw("P5 16385 16384 255\n", {1})},
        {"P5 one byte short", Raw("P5 2 2 255\n", {1, 2, 3})},
        {"P5 16-bit one byte short", Raw("P5 2 1 256\n", {1, 2, 3})},
        {"P6 one byte short", Raw("P6 2 1 255\n", {1, 2, 3, 4, 5})},
        {"P4 one byte short", Raw("P4 9 2\n", {1, 2, 3})},
        {"P1 with a 2", FromString("P1 2 1\n1 2")},
        {"P1 one bit short", FromString("P1 3 1\n1 0")},
        {"P2 with letters", FromString("P2 2 1 255\n1 x")},
        {"P2 with a negative sample", FromString("P2 2 1 255\n1 -2 3")},
        {"P3 one sample short", FromString("P3 1 1 255\n1 2  ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded r = Decode(imaging::DecodePnm, c.file);
        // A rejection must also carry a reason, so Why is never empty for a failed decode.
        EXPECT_FALSE(r.Ok());
        EXPECT_FALSE(Why(r).empty());
    }
}
