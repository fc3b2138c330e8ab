/*
 * Checks the integer and record helpers of the platform layer against fixed numbers. MulDiv rounds
 * half away from zero through a 64-bit product and returns -1 when the quotient leaves int range
 * or the divisor is zero. Rect treats left and top as inside and right and bottom as outside, and
 * its sizes and moves saturate at the 32-bit limits instead of wrapping. LogFont writes and reads
 * a 60-byte little-endian record whose face name sits at offset 28.
 */
#include "platform/Types.h"
#include "platform/LogFont.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace {

// Worked case: 10*3/4 is 7.5 and gives 8, while -10*3/4 is -7.5 and gives -8, so adding one half
// and then flooring would give -7 and fail.
TEST(MulDiv, RoundsHalfAwayFromZeroWithWideIntermediate) {
    struct Case {
        int a, b, c, expected;
    };
    // Rows expecting -1 are the failure cases: a quotient past INT_MAX or INT_MIN, and any zero
    // divisor, even with a zero numerator. INT_MAX*INT_MAX only fits once it is divided, so the
    // product must be held in 64 bits.
    const Case cases[] = {
        {10, 3, 4, 8},                    // 7.5
        {-10, 3, 4, -8},                  // -7.5 rounds away from zero, not up
        {10, -3, 4, -8},                  //
        {10, 3, -4, -8},                  //
        {-10, -3, 4, 8},                  //
        {-10, 3, -4, 8},                  //
        {5, 1, 2, 3},                     // 2.5
        {-5, 1, 2, -3},                   // -2.5
        {7, 1, 3, 2},                     // 2.33
        {-7, 1, 3, -2},                   // -2.33
        {1, 1, 3, 0},                     //
        {2, 1, 3, 1},                     // 0.67
        {100000, 100000, 100000, 100000}, // the product needs 64 bits
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, 2, 1, -1},  // overflow
        {INT_MAX, -2, 1, -1}, // overflow below
        {12, 34, 0, -1},      // division by zero
        {0, 5, 0, -1},
    };
    for (const Case& t : cases)
        EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected)
            << "MulDiv(" << t.a << ", " << t.b << ", " << t.c << ")";
}

TEST(Rect, NormalisationAndExclusiveEdges) {
    // left is greater than right and top greater than bottom, so the rectangle counts as empty and
    // contains no point.
    const Rect flipped{10, 20, 2, 4};
    EXPECT_TRUE(flipped.IsEmpty());
    EXPECT_FALSE(PtInRect(flipped, {5, 10})); // an un-normalised rectangle holds nothing
    // Normalized swaps each inverted pair, giving {2,4,10,20}, with width 10-2=8 and height
    // 20-4=16.
    const Rect r = flipped.Normalized();
    EXPECT_EQ(r, (Rect{2, 4, 10, 20}));
    EXPECT_EQ(r.Width(), 8);
    EXPECT_EQ(r.Height(), 16);

    struct Case {
        Point p;
        bool inside;
    };
    // Edges are half-open: (2,4) and (9,19) are inside, while x=10 or y=20 lies outside, as do x=1
    // and y=3.
    const Case cases[] = {
        {{2, 4}, true},    {{9, 19}, true}, {{10, 4}, false}, {{2, 20}, false},
        {{10, 20}, false}, {{1, 4}, false}, {{2, 3}, false},  {{5, 10}, true},
    };
    for (const Case& t : cases)
        EXPECT_EQ(PtInRect(r, t.p), t.inside) << t.p.x << "," << t.p.y;

    // With zero width, even the shared corner (3,3) is outside.
    EXPECT_TRUE((Rect{3, 3, 3, 9}).IsEmpty());
    EXPECT_FALSE(PtInRect(Rect{3, 3, 3, 9}, {3, 3}));
}

TEST(Rect, SizesAndMovesOfFarApartEdgesSaturate) {
    // Damaged files give rectangles whose edges lie further apart than 32 bits can count.
    constexpr std::int32_t lo = INT_MIN, hi = INT_MAX;
    // Width is right-left saturated to int32: INT_MAX-INT_MIN is 2^32-1 and clamps to INT_MAX, and
    // the flipped rectangle clamps to INT_MIN. -1-INT_MIN fits exactly as INT_MAX, and -2 to
    // INT_MAX clamps.
    const struct {
        Rect r;
        std::int32_t width, height;
    } sizes[] = {
        {{lo, lo, hi, hi}, hi, hi}, {{hi, hi, lo, lo}, lo, lo}, {{-2, 0, hi, 1}, hi, 1},
        {{1, lo, 0, -1}, -1, hi},   {{-5, -7, 5, 7}, 10, 14},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(testing::Message()
                     << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom);
        EXPECT_EQ(c.r.Width(), c.width);
        EXPECT_EQ(c.r.Height(), c.height);
    }

    Rect moved{hi - 1, lo + 1, hi, lo + 2};
    // Each edge clamps on its own: hi-1+10 stays hi, and both lo+1-10 and lo+2-10 stay lo.
    moved.Offset(10, -10);
    EXPECT_EQ(moved, (Rect{hi, lo, hi, lo}));
    Rect grown{lo + 1, 0, hi - 1, 0};
    // Inflate moves left and top out by 5 and right and bottom out by 5, so lo+1-5 clamps to lo
    // and hi-1+5 clamps to hi.
    grown.Inflate(5, 5);
    EXPECT_EQ(grown, (Rect{lo, -5, hi, 5}));
    EXPECT_EQ(ClampToInt32(std::int64_t{hi} + 1), hi);
    EXPECT_EQ(ClampToInt32(std::int64_t{lo} - 1), lo);
}

TEST(LogFont, SixtyByteRecordRoundTripsWithFixedOffsets) {
    LogFont f;
    f.lfHeight = -12;
    f.lfWidth = 7;
    f.lfEscapement = 900;
    f.lfOrientation = -900;
    f.lfWeight = FW_BOLD;
    f.lfItalic = 1;
    f.lfUnderline = 2;
    f.lfStrikeOut = 3;
    f.lfCharSet = 4;
    f.lfOutPrecision = 5;
    f.lfClipPrecision = 6;
    f.lfQuality = 7;
    f.lfPitchAndFamily = FF_SWISS | VARIABLE_PITCH;
    f.SetFaceName("Arial");

    // One extra byte, preset to 0xCC, shows whether Write goes past kSize.
    std::array<std::uint8_t, LogFont::kSize + 1> buf;
    buf.fill(0xCC);
    f.Write(buf.data());
    EXPECT_EQ(buf[LogFont::kSize], 0xCC) << "wrote past 60 bytes";

    // Little-endian fields at their record offsets.
    EXPECT_EQ(buf[0], 0xF4); // -12
    // -12 is 0xFFFFFFF4, so its top byte at offset 3 is 0xFF.
    EXPECT_EQ(buf[3], 0xFF);
    EXPECT_EQ(buf[8], 0x84); // 900 = 0x0384
    EXPECT_EQ(buf[9], 0x03);
    EXPECT_EQ(buf[16], 0xBC); // 700 = 0x02BC
    EXPECT_EQ(buf[17], 0x02);
    EXPECT_EQ(buf[20], 1);
    EXPECT_EQ(buf[23], 4);
    EXPECT_EQ(buf[27], FF_SWISS | VARIABLE_PITCH);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf.data() + 28), 6),
              std::string("Arial\0", 6));
    // The buffer started as 0xCC, so these zeros prove that Write clears the whole face field
    // after the name.
    for (std::size_t i = 28 + 5; i < LogFont::kSize; ++i)
        EXPECT_EQ(buf[i], 0) << i;

    EXPECT_EQ(LogFont::Read(buf.data()), f);
}

TEST(LogFont, FaceNameKeepsAtMost31BytesAndClearsTheRest) {
    LogFont f;
    // Of 40 bytes, 31 are kept and byte 31 holds the terminator.
    f.SetFaceName(std::string(40, 'N'));
    EXPECT_EQ(f.FaceName(), std::string(31, 'N'));
    EXPECT_EQ(f.lfFaceName[31], '\0');

    f.SetFaceName("Ab");
    EXPECT_EQ(f.FaceName(), "Ab");
    // A shorter name clears the old tail of N bytes, so nothing stale reaches Write.
    for (std::size_t i = 2; i < LogFont::kFaceSize; ++i)
        EXPECT_EQ(f.lfFaceName[i], '\0') << i;

    std::array<std::uint8_t, LogFont::kSize> buf{};
    f.Write(buf.data());
    EXPECT_EQ(LogFont::Read(buf.data()).FaceName(), "Ab");
}

} // namespace
