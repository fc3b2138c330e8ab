/*
 * Tests a DeviceContext that draws GDI-style onto a caller's QImage. Each test wraps a fresh white
 * image, selects pen, brush, font, clip or modes, draws, and then checks pixels through GetPixel,
 * the image itself, or the Picture text rendering. The selections are state kept in the context:
 * SaveDC and RestoreDC carry pen, brush, text colour and clip together, and the drawable area
 * follows the image's current size. EveryOperation gathers every drawing call so the empty-clip
 * test can run each one against each way of emptying the clip.
 */
#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Matches the fill of WhiteImage, so GetPixel on any untouched pixel returns exactly this value.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(10, 20, 30);

// RGB32 is the default; a caller passes another format to check that the context converts it.
QImage WhiteImage(int w, int h, QImage::Format format = QImage::Format_RGB32) {
    QImage img(w, h, format);
    img.fill(Qt::white);
    return img;
}

// FillSolidRect treats the rectangle as half-open. For example, {2, 3, 5, 6} paints x 2..4 and y
// 3..5, which is nine pixels. Parts off the surface are dropped, and a zero-width or reversed
// rectangle paints nothing.
TEST(DeviceContext, FillSolidRectIsClippedAndExcludesRightAndBottom) {
    struct Case {
        const char* what;
        Rect fill;
        // An empty Rect here means PtInRect fails everywhere, so the whole surface must stay
        // white.
        Rect painted; // what must change, in surface coordinates
    };
    const Case cases[] = {
        {"inside", {2, 3, 5, 6}, {2, 3, 5, 6}},
        {"over the top-left corner", {-5, -4, 3, 2}, {0, 0, 3, 2}},
        {"over the bottom-right corner", {8, 6, 100, 100}, {8, 6, 10, 8}},
        {"whole surface and beyond", {-1, -1, 11, 9}, {0, 0, 10, 8}},
        {"one pixel", {4, 4, 5, 5}, {4, 4, 5, 5}},
        {"zero width", {4, 4, 4, 7}, {}},
        {"un-normalised", {6, 6, 2, 2}, {}},
        {"entirely outside", {10, 0, 20, 8}, {}},
    };
    for (const Case& t : cases) {
        // Each case gets a new image, so one case's paint cannot satisfy another case's check.
        QImage img = WhiteImage(10, 8);
        DeviceContext dc(img);
        dc.FillSolidRect(t.fill, kInk);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ASSERT_EQ(dc.GetPixel(x, y), PtInRect(t.painted, {x, y}) ? kInk : kWhite)
                    << t.what << " at " << x << "," << y;
    }
}

TEST(DeviceContext, PixelsKeepChannelOrderAndOutsideIsInvalid) {
    QImage img = WhiteImage(4, 3);
    DeviceContext dc(img);

    // SetPixel returns the colour it stored. For RGB32 the value comes back unchanged.
    EXPECT_EQ(dc.SetPixel(1, 2, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(1, 2), RGB(1, 2, 3));
    // COLORREF is 0x00BBGGRR; the image must hold red as red.
    EXPECT_EQ(qRed(img.pixel(1, 2)), 1);
    EXPECT_EQ(qBlue(img.pixel(1, 2)), 3);

    // The image is 4 x 3, so x = 4 and y = 3 are each one past an edge, next to the negative ones.
    const Point outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-100, 100}};
    for (const Point& p : outside) {
        EXPECT_EQ(dc.GetPixel(p.x, p.y), CLR_INVALID) << p.x << "," << p.y;
        // Writing outside the surface returns CLR_INVALID and changes nothing. The loop below
        // confirms that only (1, 2) was painted.
        EXPECT_EQ(dc.SetPixel(p.x, p.y, kInk), CLR_INVALID) << p.x << "," << p.y;
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            if (x != 1 || y != 2) {
                EXPECT_EQ(dc.GetPixel(x, y), kWhite) << x << "," << y;
            }
}

// The image starts as RGB888. The check of img.pixel shows that the drawing lands in the caller's
// own image, not in a private copy.
TEST(DeviceContext, OtherImageFormatsAreConvertedInPlace) {
    QImage img = WhiteImage(3, 3, QImage::Format_RGB888);
    DeviceContext dc(img);
    dc.SetPixel(0, 0, kInk);
    EXPECT_EQ(dc.GetPixel(0, 0), kInk);
    EXPECT_EQ(img.pixel(0, 0), qRgb(10, 20, 30)); // the caller's image sees the drawing
    // HORZRES reports the image width, and LOGPIXELSY is fixed at 96 for an image surface.
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 3);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
}

// Renders the surface as one character per pixel, for readable pixel expectations.
std::string Picture(const DeviceContext& dc, const std::map<COLORREF, char>& legend) {
    std::string out;
    for (int y = 0; y < dc.Height(); ++y) {
        for (int x = 0; x < dc.Width(); ++x) {
            const QRgb p = dc.Image().pixel(x, y);
            // Alpha is dropped by rebuilding a COLORREF from the channels. Any colour missing from
            // the legend prints as '?', so stray colours show up in a failed expectation.
            const auto it = legend.find(RGB(qRed(p), qGreen(p), qBlue(p)));
            out += it == legend.end() ? '?' : it->second;
        }
        out += '\n';
    }
    return out;
}

constexpr COLORREF kFill = RGB(200, 0, 0);
const std::map<COLORREF, char> kLegend = {{kWhite, '.'}, {kInk, '#'}, {kFill, 'o'}};

TEST(DeviceContext, SaveAndRestoreBringBackTheWholeState) {
    QImage img = WhiteImage(4, 4);
    DeviceContext dc(img);
    dc.SelectPen({PS_SOLID, 3, kInk});
    // SaveDC returns the new depth of the save stack: 1, then 2, then 3.
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SelectPen({PS_NULL, 1, 0});
    dc.SetTextColor(kFill);
    dc.SelectClipRgn(regions::Rectangle({0, 0, 1, 1}));
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SelectBrush({BS_NULL, 0});
    EXPECT_EQ(dc.SaveDC(), 3);

    EXPECT_TRUE(dc.RestoreDC(-1)); // back to level 3's state: the null brush
    EXPECT_EQ(dc.CurrentBrush().style, BS_NULL);
    // Restoring to level 1 also discards levels 2 and 3. The state becomes the one saved first:
    // the 3-pixel ink pen, the default black text colour, and no clip.
    EXPECT_TRUE(dc.RestoreDC(1)); // drops level 2 as well
    EXPECT_EQ(dc.CurrentPen(), (Pen{PS_SOLID, 3, kInk}));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_FALSE(dc.HasClip());
    EXPECT_EQ(dc.SetPixel(3, 3, kInk), kInk); // the clip went with the restore
    // After the restore to level 1 the stack is empty. Any further restore fails, whether
    // absolute, relative or zero.
    EXPECT_FALSE(dc.RestoreDC(1));
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(0));
}

TEST(DeviceContext, ClipRegionLimitsEveryOperation) {
    QImage src = WhiteImage(8, 8);
    src.fill(qRgb(10, 20, 30));
    struct Case {
        const char* what;
        std::function<void(DeviceContext&)> draw;
    };
    const Case cases[] = {
        {"SetPixel",
         [](DeviceContext& dc) {
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 8; ++x)
                     dc.SetPixel(x, y, kInk);
         }},
        {"FillSolidRect",
         [](DeviceContext& dc) {
             dc.FillSolidRect({0, 0, 8, 8}, kInk);
         }},
        {"Rectangle",
         [](DeviceContext& dc) {
             dc.SelectPen({PS_SOLID, 1, kInk});
             dc.SelectBrush({BS_SOLID, kInk});
             dc.Rectangle(-1, -1, 9, 9);
         }},
        {"BitBlt", [&](DeviceContext& dc) { dc.BitBlt(0, 0, 8, 8, src, 0, 0); }},
        {"StretchBlt", [&](DeviceContext& dc) { dc.StretchBlt(0, 0, 8, 8, src, 0, 0, 2, 2); }},
        {"FloodFill",
         [](DeviceContext& dc) {
             dc.SelectBrush({BS_SOLID, kInk});
             // kFill appears nowhere on the white surface, so the fill has no boundary and spreads
             // until the clip stops it.
             dc.FloodFill(3, 3, kFill);
         }},
    };
    // A diamond-ish ellipse: the clip is not a rectangle, so the per-row runs are used.
    const QRegion clip = regions::Ellipse({1, 1, 7, 7});
    for (const Case& c : cases) {
        QImage img = WhiteImage(8, 8);
        DeviceContext dc(img);
        dc.SelectClipRgn(clip);
        c.draw(dc);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The source pixels and kInk are both (10, 20, 30), so every operation marks the
                // clip in the same colour.
                ASSERT_EQ(img.pixel(x, y) == qRgb(10, 20, 30), clip.contains(QPoint(x, y)))
                    << c.what << " at " << x << "," << y;
                // Inside the surface but outside the clip, GetPixel still reports CLR_INVALID.
                EXPECT_EQ(dc.GetPixel(x, y) == CLR_INVALID, !clip.contains(QPoint(x, y)));
            }
    }
}

// Every drawing operation of the context, each drawing over the whole of an 8 x 8 surface.
std::vector<std::pair<const char*, std::function<void(DeviceContext&)>>> EveryOperation() {
    // Built once and kept static, so the BitBlt and StretchBlt lambdas can use it without
    // capturing it.
    static const QImage src = [] {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(qRgb(10, 20, 30));
        return img;
    }();
    // Selects a 3-pixel ink pen and a solid ink brush, so an outline and a fill both paint.
    auto inked = [](DeviceContext& dc) {
        dc.SelectPen({PS_SOLID, 3, kInk});
        dc.SelectBrush({BS_SOLID, kInk});
    };
    LogFont font;
    font.lfHeight = -12;
    font.SetFaceName("Arial");
    return {
        {"SetPixel",
         [](DeviceContext& dc) {
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 8; ++x)
                     dc.SetPixel(x, y, kInk);
         }},
        {"PixelAccess",
         [](DeviceContext& dc) {
             // Included so the direct pixel accessor is held to the clip like the drawing calls
             // are.
             DeviceContext::PixelAccess px = dc.Pixels();
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 8; ++x)
                     px.Set(x, y, kInk);
         }},
        {"FillSolidRect",
         [](DeviceContext& dc) {
             dc.FillSolidRect({0, 0, 8, 8}, kInk);
         }},
        {"FillRect",
         [](DeviceContext& dc) {
             dc.FillRect({0, 0, 8, 8}, {BS_SOLID, kInk});
         }},
        {"FillRgn",
         [](DeviceContext& dc) {
             dc.FillRgn(QRegion(0, 0, 8, 8), {BS_SOLID, kInk});
         }},
        {"Rectangle",
         [=](DeviceContext& dc) {
             inked(dc);
             // The bounds lie one pixel past each edge, so the outline and fill together cover the
             // whole 8 x 8 surface.
             dc.Rectangle(-1, -1, 9, 9);
         }},
        {"Ellipse",
         [=](DeviceContext& dc) {
             inked(dc);
             dc.Ellipse(-4, -4, 12, 12);
         }},
        {"Polygon",
         [=](DeviceContext& dc) {
             inked(dc);
             // The long edge runs along x + y = 19. The farthest surface pixel, (7, 7), has a sum
             // of 14, so the triangle covers the whole surface.
             const Point corners[] = {{-1, -1}, {20, -1}, {-1, 20}};
             dc.Polygon(corners, 3);
         }},
        {"LineTo",
         [=](DeviceContext& dc) {
             inked(dc);
             for (int y = 0; y < 8; ++y) {
                 // Each row runs from x = -1 to x = 9. Leaving out the end pixel at x = 9 still
                 // leaves every visible pixel of the row painted.
                 dc.MoveTo(-1, y);
                 dc.LineTo(9, y);
             }
         }},
        {"FloodFill",
         [=](DeviceContext& dc) {
             inked(dc);
             // kFill is not on the surface, so the fill from (3, 3) would reach every pixel.
             dc.FloodFill(3, 3, kFill);
         }},
        {"BitBlt", [](DeviceContext& dc) { dc.BitBlt(0, 0, 8, 8, src, 0, 0); }},
        {"StretchBlt",
         [](DeviceContext& dc) {
             dc.SetStretchBltMode(COLORONCOLOR);
             // A 2 x 2 source stretched onto 8 x 8 scales each source pixel to a 4 x 4 block.
             dc.StretchBlt(0, 0, 8, 8, src, 0, 0, 2, 2);
         }},
        {"StretchBlt smooth",
         [](DeviceContext& dc) {
             dc.SetStretchBltMode(HALFTONE);
             dc.StretchBlt(0, 0, 8, 8, src, 0, 0, 2, 2);
         }},
        {"TextOut",
         [=](DeviceContext& dc) {
             dc.SelectFont(font);
             dc.SetBkMode(OPAQUE);
             dc.SetBkColor(kInk);
             dc.TextOut(0, 0, "MMMM");
         }},
        {"DrawText",
         [=](DeviceContext& dc) {
             dc.SelectFont(font);
             dc.SetBkMode(OPAQUE);
             dc.SetBkColor(kInk);
             Rect box{0, 0, 8, 8};
             dc.DrawText("MMMM", box, DT_LEFT);
         }},
    };
}

TEST(DeviceContext, AnEmptyClipLeavesNothingDrawable) {
    // Each way of ending up with an empty clip, after drawing without one (which is when a
    // stale clip index would still describe the whole surface).
    const std::pair<const char*, std::function<void(DeviceContext&)>> empties[] = {
        {"empty region", [](DeviceContext& dc) { dc.SelectClipRgn(QRegion()); }},
        {"page of zero size",
         [](DeviceContext& dc) {
             // Left and right are both 3, so the ellipse region has no area.
             dc.SelectClipRgn(regions::Ellipse({3, 3, 3, 9}));
         }},
        {"region off the surface",
         [](DeviceContext& dc) { dc.SelectClipRgn(QRegion(20, 20, 5, 5)); }},
        {"disjoint intersection",
         [](DeviceContext& dc) {
             // Two clips in turn, {0, 0, 2, 2} and then {4, 4, 6, 6}, do not overlap, so their
             // intersection is empty.
             dc.IntersectClipRect({0, 0, 2, 2});
             dc.IntersectClipRect({4, 4, 6, 6});
         }},
        {"restored",
         [](DeviceContext& dc) {
             // The empty clip is saved, then cleared with nullptr, and drawing happens without a
             // clip. RestoreDC must bring back the empty clip, not the full surface that drawing
             // just used.
             dc.SelectClipRgn(QRegion());
             const int saved = dc.SaveDC();
             dc.SelectClipRgn(nullptr);
             dc.SetPixel(0, 0, kWhite);
             dc.RestoreDC(saved);
         }},
    };
    for (const auto& [how, makeEmpty] : empties) {
        for (const auto& [what, draw] : EveryOperation()) {
            QImage img = WhiteImage(8, 8);
            DeviceContext dc(img);
            EXPECT_EQ(dc.SetPixel(7, 7, kWhite), kWhite); // unclipped drawing first
            makeEmpty(dc);
            // Every way of emptying the clip reports an all-zero clip box.
            EXPECT_EQ(dc.GetClipBox(), Rect{}) << how;
            draw(dc);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255))
                        << how << ", " << what << " at " << x << "," << y;
                    ASSERT_EQ(dc.GetPixel(x, y), CLR_INVALID) << how << ", " << what;
                    // PtVisible must also agree that no pixel can be drawn.
                    ASSERT_FALSE(dc.PtVisible(x, y)) << how << ", " << what;
                }
        }
    }
}

TEST(DeviceContext, TheClipFollowsAReplacedImage) {
    QImage img = WhiteImage(4, 4);
    DeviceContext dc(img);
    EXPECT_EQ(dc.SetPixel(3, 3, kInk), kInk);
    // Assigning through Image() swaps the surface. The next SetPixel sees the new 10 x 6 size
    // without any call to reset the clip.
    dc.Image() = WhiteImage(10, 6);
    EXPECT_EQ(dc.SetPixel(9, 5, kInk), kInk);
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 10, 6}));
    dc.Image() = WhiteImage(2, 2);
    // After shrinking to 2 x 2, (3, 3) lies off the surface again and is rejected.
    EXPECT_EQ(dc.SetPixel(3, 3, kInk), CLR_INVALID);
    EXPECT_EQ(dc.SetPixel(1, 1, kInk), kInk);
}

TEST(DeviceContext, RectangleAndEllipseFollowPenAndBrush) {
    QImage img = WhiteImage(12, 9);
    DeviceContext dc(img);
    dc.SelectPen({PS_SOLID, 1, kInk});
    dc.SelectBrush({BS_SOLID, kFill});
    // A 1-pixel pen outlines columns 2..8 and rows 1..5. The right and bottom edges stay outside,
    // and the brush fills the interior.
    dc.Rectangle(9, 6, 2, 1); // un-normalised: the same as (2, 1, 9, 6)
    EXPECT_EQ(Picture(dc, kLegend), "............\n"
                                    "..#######...\n"
                                    "..#ooooo#...\n"
                                    "..#ooooo#...\n"
                                    "..#ooooo#...\n"
                                    "..#######...\n"
                                    "............\n"
                                    "............\n"
                                    "............\n");

    img.fill(Qt::white);
    dc.SelectPen({PS_SOLID, 3, kInk}); // centred on the outermost pixels
    dc.SelectBrush({BS_NULL, 0});
    // The 3-pixel pen is centred on columns 3 and 8 and rows 2 and 7. It therefore spreads one
    // pixel out to columns 2..9 and rows 1..8, and leaves a 2 x 2 hole at columns 5..6, rows 4..5.
    dc.Rectangle(3, 2, 9, 8);
    EXPECT_EQ(Picture(dc, kLegend), "............\n"
                                    "..########..\n"
                                    "..########..\n"
                                    "..########..\n"
                                    "..###..###..\n"
                                    "..###..###..\n"
                                    "..########..\n"
                                    "..########..\n"
                                    "..########..\n");

    img.fill(Qt::white);
    dc.SelectPen({PS_SOLID, 1, kInk});
    dc.SelectBrush({BS_SOLID, kFill});
    // The bounds 0..9 by 0..7 give an ellipse spanning columns 0..8 and rows 0..6, again leaving
    // out right and bottom.
    dc.Ellipse(0, 0, 9, 7);
    EXPECT_EQ(Picture(dc, kLegend), "..#####.....\n"
                                    ".#ooooo#....\n"
                                    "#ooooooo#...\n"
                                    "#ooooooo#...\n"
                                    "#ooooooo#...\n"
                                    ".#ooooo#....\n"
                                    "..#####.....\n"
                                    "............\n"
                                    "............\n");
    // The ellipse region holds exactly the pixels the ellipse painted.
    const QRegion region = regions::Ellipse({0, 0, 9, 7});
    // The region covers both the outline and the fill, so any non-white pixel must be in it.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(region.contains(QPoint(x, y)), img.pixel(x, y) != qRgb(255, 255, 255));
}

TEST(DeviceContext, LinesPaintFromTheirStartButNotTheirEndPixel) {
    QImage img = WhiteImage(8, 6);
    DeviceContext dc(img);
    dc.SelectPen({PS_SOLID, 1, kInk});
    const struct {
        const char* name;
        Point from, to;
        const char* picture;
    } cases[] = {
        {"rightwards",
         {1, 1},
         {6, 1},
         "........\n.#####..\n........\n........\n........\n........\n"},
        {"leftwards",
         {6, 4},
         {1, 4},
         "........\n........\n........\n........\n..#####.\n........\n"},
        {"downwards",
         {2, 1},
         {2, 5},
         "........\n..#.....\n..#.....\n..#.....\n..#.....\n........\n"},
        {"diagonal",
         {1, 1},
         {5, 5},
         "........\n.#......\n..#.....\n...#....\n....#...\n........\n"},
        {"no length",
         {3, 3},
         {3, 3},
         "........\n........\n........\n........\n........\n........\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        img.fill(Qt::white);
        dc.MoveTo(c.from.x, c.from.y);
        // LineTo succeeds even for a line of no length, which paints nothing.
        EXPECT_TRUE(dc.LineTo(c.to.x, c.to.y));
        EXPECT_EQ(Picture(dc, kLegend), c.picture);
        // The end point is never painted, so a line that starts there next does not paint it
        // twice.
        EXPECT_EQ(dc.GetPixel(c.to.x, c.to.y), kWhite);
        // The pen stays at the end point, so the next line starts there.
        EXPECT_EQ(dc.MoveTo(0, 0), c.to);
    }
}

TEST(DeviceContext, FloodFillStopsAtTheBoundaryColourOnly) {
    QImage img = WhiteImage(8, 6);
    DeviceContext dc(img);
    dc.SelectPen({PS_SOLID, 1, kInk});
    dc.SelectBrush({BS_NULL, 0});
    // The outline occupies columns 1..5 and rows 1..4, which leaves the interior at columns 2..4,
    // rows 2..3.
    dc.Rectangle(1, 1, 6, 5);
    // RGB(1, 1, 1) is not the boundary colour kInk, so the fill paints over it like white.
    dc.SetPixel(3, 2, RGB(1, 1, 1)); // near-boundary colour is filled over
    dc.SelectBrush({BS_SOLID, kFill});
    EXPECT_TRUE(dc.FloodFill(2, 2, kInk));
    EXPECT_EQ(Picture(dc, kLegend), "........\n"
                                    ".#####..\n"
                                    ".#ooo#..\n"
                                    ".#ooo#..\n"
                                    ".#####..\n"
                                    "........\n");
    // A start pixel already in the boundary colour, or one off the surface, fails without
    // painting.
    EXPECT_FALSE(dc.FloodFill(1, 1, kInk)); // starting on the boundary
    EXPECT_FALSE(dc.FloodFill(-1, 0, kInk));
    // Filling the outside with the fill colour already present still ends.
    EXPECT_TRUE(dc.FloodFill(0, 0, kInk));
    // The far corner (7, 5) lies outside the box, so this shows the fill reached it.
    EXPECT_EQ(dc.GetPixel(7, 5), kFill);
}

TEST(DeviceContext, CopiesTakeOnlyWhatTheSourceHas) {
    QImage src(3, 2, QImage::Format_RGB32);
    src.fill(qRgb(10, 20, 30));
    src.setPixel(2, 1, qRgb(200, 0, 0));
    QImage img = WhiteImage(6, 4);
    DeviceContext dc(img);
    // From source origin (1, 0) of a 3 x 2 source, only columns 1..2 and rows 0..1 exist. They
    // land at (2, 1)..(3, 2), and the red source pixel (2, 1) lands at (3, 2).
    EXPECT_TRUE(dc.BitBlt(2, 1, 5, 5, src, 1, 0)); // only 2 x 2 source pixels exist there
    EXPECT_EQ(Picture(dc, kLegend), "......\n"
                                    "..##..\n"
                                    "..#o..\n"
                                    "......\n");
    EXPECT_TRUE(dc.BitBlt(-1000000, -1000000, 2000000000, 5, src, -5, -5)); // no overflow

    img.fill(Qt::white);
    dc.SetStretchBltMode(COLORONCOLOR);
    EXPECT_TRUE(dc.StretchBlt(0, 0, 6, 4, src, 0, 0, 3, 2)); // each pixel doubled
    EXPECT_EQ(Picture(dc, kLegend), "######\n"
                                    "######\n"
                                    "####oo\n"
                                    "####oo\n");
    // A destination of zero width makes StretchBlt fail.
    EXPECT_FALSE(dc.StretchBlt(0, 0, 0, 4, src, 0, 0, 3, 2));
    // With this raster-operation argument BitBlt fails, and the surface stays as it was.
    EXPECT_FALSE(dc.BitBlt(0, 0, 1, 1, src, 0, 0, 0x00EE0086));
}

TEST(DeviceContext, FarOffShapesDrawOnlyTheVisiblePart) {
    // Damaged files and deep zoom give coordinates near the int32 limits: drawing must
    // neither overflow nor walk billions of rows.
    QImage img = WhiteImage(8, 8);
    DeviceContext dc(img);
    dc.SelectPen({PS_SOLID, 3, kInk});
    dc.SelectBrush({BS_SOLID, kFill});
    // The 3-pixel outline lies billions of pixels away, so the centre pixel shows the fill only.
    EXPECT_TRUE(dc.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000));
    EXPECT_EQ(dc.GetPixel(4, 4), kFill);
    img.fill(Qt::white);
    EXPECT_TRUE(dc.Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_EQ(dc.GetPixel(4, 4), kFill);
    // The rectangle is half-open, so it covers row 2 alone, across every column on the surface,
    // including column 7.
    dc.FillSolidRect({INT32_MIN, 2, INT32_MAX, 3}, kInk);
    EXPECT_EQ(dc.GetPixel(7, 2), kInk);
}

} // namespace
