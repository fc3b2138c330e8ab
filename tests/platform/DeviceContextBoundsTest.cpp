// Drawing with far-off and damaged coordinates: deep zoom puts item coordinates hundreds of
// thousands of pixels away and damaged files anything up to the int32 limits. The visible
// pixels must be exactly those of the shape, and the cost in memory must be that of the
// surface, not of the shape. Scan conversion that only visits visible rows is checked
// against step-by-step references on small coordinates first.
#include "platform/DeviceContext.h"
#include "tests/common/AllocationProbe.h"

#include <QImage>
#include <QPolygon>
#include <QRegion>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kInk = RGB(10, 20, 30);
constexpr QRgb kInkRgb = 0xFF0A141Eu;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr std::int32_t kFar = 1 << 30;

QImage WhiteImage(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    return img;
}

// Which pixels of the image carry ink, against which a predicate says they should.
::testing::AssertionResult InkedWhere(const QImage& img,
                                      const std::function<bool(int, int)>& want) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) == kInkRgb) != want(x, y))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << (want(x, y) ? " not inked" : " inked");
    return ::testing::AssertionSuccess();
}

// Heap use of drawing one shape onto a small surface stays that of the surface.
constexpr std::size_t kSmallHeap = 64 * 1024;

// --- references on small coordinates ---------------------------------------------------

// The pixels a pen paints from `from` to `to` (end point left out) when Bresenham's
// algorithm walks the line step by step with a w x w nib on each step.
std::set<std::pair<int, int>> WalkedLine(Point from, Point to, int width) {
    std::set<std::pair<int, int>> out;
    const int w = std::max(width, 1), half = w / 2;
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
    const int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
    int err = dx + dy;
    for (int n = 0; n < std::max(dx, -dy); ++n) {
        for (int j = 0; j < w; ++j)
            for (int i = 0; i < w; ++i)
                out.insert({x - half + i, y - half + j});
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return out;
}

TEST(DeviceContextBounds, LinesPaintWhatAStepByStepWalkPaints) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-30, 50);
    std::uniform_int_distribution<int> pen(1, 7);
    for (int k = 0; k < 3000; ++k) {
        const Point from{coord(rng), coord(rng)}, to{coord(rng), coord(rng)};
        const int width = pen(rng);
        QImage img = WhiteImage(24, 16);
        DeviceContext dc(img);
        dc.SelectPen({PS_SOLID, width, kInk});
        dc.MoveTo(from.x, from.y);
        dc.LineTo(to.x, to.y);
        const auto walked = WalkedLine(from, to, width);
        ASSERT_TRUE(InkedWhere(img,
                               [&](int x, int y) {
                                   return walked.count({x, y}) > 0;
                               }))
            << "(" << from.x << "," << from.y << ") to (" << to.x << "," << to.y << ") pen "
            << width;
    }
}

TEST(DeviceContextBounds, PolygonsFillWhatQtRegionsHold) {
    // QRegion's own scan conversion is the reference for polygons that it can take (it
    // gives up above 100000 rows).
    std::vector<std::vector<Point>> polygons = {
        {{2, 2}, {9, 2}, {9, 7}, {2, 7}},                 // a rectangle, which Qt special-cases
        {{2, 2}, {2, 7}, {9, 7}, {9, 2}, {2, 2}},         // closed, the other way round
        {{1, 1}, {5, 5}, {9, 9}},                         // no area
        {{3, 3}, {3, 3}, {3, 3}},                         // one point
        {{0, 0}, {20, 0}, {0, 15}, {20, 15}},             // a bow tie
        {{10, 0}, {16, 15}, {0, 5}, {20, 5}, {4, 15}},    // a star: winding differs
        {{-5, -5}, {30, -5}, {30, 20}, {-5, 20}, {5, 5}}, // beyond the surface
    };
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-20, 40);
    std::uniform_int_distribution<int> corners(3, 8);
    for (int k = 0; k < 2000; ++k) {
        std::vector<Point> points(static_cast<std::size_t>(corners(rng)));
        for (Point& p : points)
            p = {coord(rng), coord(rng)};
        polygons.push_back(std::move(points));
    }
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        const std::vector<Point>& points = polygons[k];
        QPolygon poly;
        for (const Point& p : points)
            poly << QPoint(p.x, p.y);
        for (int mode : {ALTERNATE, WINDING}) {
            const QRegion want(poly, mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
            const QRegion got =
                regions::Polygon(points.data(), static_cast<int>(points.size()), mode);
            ASSERT_TRUE(got.xored(want).isEmpty()) << "polygon " << k << " mode " << mode;

            QImage img = WhiteImage(24, 16);
            DeviceContext dc(img);
            dc.SetPolyFillMode(mode);
            dc.SelectPen({PS_NULL, 1, 0});
            dc.SelectBrush({BS_SOLID, kInk});
            dc.Polygon(points.data(), static_cast<int>(points.size()));
            ASSERT_TRUE(InkedWhere(img, [&](int x, int y) { return want.contains(QPoint(x, y)); }))
                << "polygon " << k << " mode " << mode;
        }
    }
}

// --- far-off coordinates -----------------------------------------------------------------

TEST(DeviceContextBounds, FarOffPolygonsFillTheirVisiblePartOnly) {
    // Each triangle's long edge is the diagonal y = x through the surface: the pixels left of
    // it (x < y) are inside.
    const std::int32_t deepZoom = 150000; // taller than QRegion would scan
    const struct {
        const char* what;
        std::int32_t lo, hi;
    } cases[] = {
        {"deep zoom", -deepZoom, deepZoom},
        {"2^30", -kFar, kFar},
        {"int32 limits", INT32_MIN, INT32_MAX},
    };
    for (const auto& c : cases) {
        for (int mode : {ALTERNATE, WINDING}) {
            SCOPED_TRACE(c.what);
            const Point corners[] = {{c.lo, c.lo}, {c.hi, c.hi}, {c.lo, c.hi}};
            QImage img = WhiteImage(8, 8);
            DeviceContext dc(img);
            dc.SetPolyFillMode(mode);
            dc.SelectPen({PS_NULL, 1, 0});
            dc.SelectBrush({BS_SOLID, kInk});
            std::size_t largest = 0, total = 0;
            {
                allocprobe::Probe probe;
                dc.Polygon(corners, 3);
                largest = probe.Largest();
                total = probe.Total();
            }
            EXPECT_TRUE(InkedWhere(img, [](int x, int y) { return x < y; }));
            EXPECT_LT(largest, kSmallHeap);
            EXPECT_LT(total, kSmallHeap);

            // With the pen, the outline adds the diagonal itself.
            img.fill(kWhite);
            dc.SelectPen({PS_SOLID, 1, kInk});
            {
                allocprobe::Probe probe;
                dc.Polygon(corners, 3);
                EXPECT_LT(probe.Total(), kSmallHeap);
            }
            EXPECT_TRUE(InkedWhere(img, [](int x, int y) { return x <= y; }));
        }
    }
}

TEST(DeviceContextBounds, FarOffLinesPaintTheirVisiblePartOnly) {
    const struct {
        const char* what;
        Point from, to;
        int pen;
        std::function<bool(int, int)> inked;
    } cases[] = {
        {"diagonal between the int32 limits",
         {INT32_MIN, INT32_MIN},
         {INT32_MAX, INT32_MAX},
         1,
         [](int x, int y) { return x == y; }},
        {"diagonal from 2^30 away",
         {-kFar, -kFar},
         {kFar, kFar},
         1,
         [](int x, int y) { return x == y; }},
        // Two rows of rise over 2^32 columns: the middle row is reached halfway.
        {"long and nearly flat",
         {INT32_MIN, 3},
         {INT32_MAX, 5},
         3,
         [](int, int y) { return y >= 3 && y <= 5; }},
        {"steep, pen of 2",
         {2, INT32_MIN},
         {2, INT32_MAX},
         2,
         [](int x, int) { return x == 1 || x == 2; }},
        {"far outside", {-kFar, 20}, {kFar, 20}, 5, [](int, int) { return false; }},
        {"a pen as wide as can be, far away",
         {-kFar + 10, 3},
         {-kFar + 11, 3},
         INT32_MAX,
         [](int, int) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage img = WhiteImage(8, 8);
        DeviceContext dc(img);
        dc.SelectPen({PS_SOLID, c.pen, kInk});
        dc.MoveTo(c.from.x, c.from.y);
        allocprobe::Probe probe;
        EXPECT_TRUE(dc.LineTo(c.to.x, c.to.y));
        EXPECT_LT(probe.Total(), kSmallHeap);
        EXPECT_TRUE(InkedWhere(img, c.inked));
    }
}

TEST(DeviceContextBounds, RectanglesAndEllipsesTakeAnyPenWidth) {
    // Pen widths come from label files: a damaged one near INT32_MAX must neither overflow
    // nor walk its width.
    QImage img = WhiteImage(8, 8);
    DeviceContext dc(img);
    dc.SelectBrush({BS_NULL, 0});
    dc.SelectPen({PS_SOLID, INT32_MAX, kInk});
    {
        allocprobe::Probe probe;
        EXPECT_TRUE(dc.Rectangle(2, 2, 4, 4));
        EXPECT_LT(probe.Total(), kSmallHeap);
    }
    EXPECT_TRUE(InkedWhere(img, [](int, int) { return true; }));

    img.fill(kWhite);
    {
        allocprobe::Probe probe;
        EXPECT_TRUE(dc.Ellipse(2, 2, 4, 4));
        EXPECT_LT(probe.Total(), kSmallHeap);
    }
    EXPECT_TRUE(InkedWhere(img, [](int, int) { return true; }));

    // A thin pen on a far-off box leaves the surface inside untouched.
    img.fill(kWhite);
    dc.SelectPen({PS_SOLID, 3, kInk});
    EXPECT_TRUE(dc.Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_TRUE(dc.Ellipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_TRUE(InkedWhere(img, [](int, int) { return false; }));
}

TEST(DeviceContextBounds, RegionsOfFarOffShapesStayWithinTheirWindow) {
    const Point triangle[] = {{-kFar, -kFar}, {kFar, kFar}, {-kFar, kFar}};
    const Point limits[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}};
    const Rect surface{0, 0, 8, 8};
    const Rect whole{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    const struct {
        const char* what;
        std::function<QRegion()> make;
        std::function<bool(int, int)> inside; // on the 8 x 8 surface
        std::size_t heap;
    } cases[] = {
        {"polygon, surface window", [&] { return regions::Polygon(triangle, 3, WINDING, surface); },
         [](int x, int y) { return x < y; }, kSmallHeap},
        {"polygon at the limits, surface window",
         [&] { return regions::Polygon(limits, 3, ALTERNATE, surface); },
         [](int x, int y) { return x < y; }, kSmallHeap},
        {"ellipse, surface window", [&] { return regions::Ellipse(whole, surface); },
         [](int, int) { return true; }, kSmallHeap},
        {"rectangle", [&] { return regions::Rectangle(whole); }, [](int, int) { return true; },
         kSmallHeap},
        {"rectangle, window beyond the limits", [&] { return regions::Rectangle(whole, whole); },
         [](int, int) { return true; }, kSmallHeap},
        // The default window: bounded by its rows, a few megabytes at most.
        {"polygon, default window", [&] { return regions::Polygon(limits, 3, WINDING); },
         [](int x, int y) { return x < y; }, std::size_t{8} << 20},
        {"ellipse, default window", [&] { return regions::Ellipse(whole); },
         [](int, int) { return true; }, std::size_t{8} << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QRegion region;
        std::size_t total = 0;
        {
            allocprobe::Probe probe;
            region = c.make();
            total = probe.Total();
        }
        EXPECT_LT(total, c.heap);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(region.contains(QPoint(x, y)), c.inside(x, y)) << x << "," << y;
        // Filling the region paints the same pixels.
        QImage img = WhiteImage(8, 8);
        DeviceContext dc(img);
        dc.FillRgn(region, {BS_SOLID, kInk});
        EXPECT_TRUE(InkedWhere(img, c.inside));
    }
}

TEST(DeviceContextBounds, RegionsReachingTheIntLimitsFill) {
    const QRegion edge(QRect(QPoint(2, 2), QPoint(INT_MAX, 4)));
    QImage img = WhiteImage(8, 8);
    DeviceContext dc(img);
    dc.FillRgn(edge, {BS_SOLID, kInk});
    EXPECT_TRUE(InkedWhere(img, [](int x, int y) { return x >= 2 && y >= 2 && y <= 4; }));
    img.fill(kWhite);
    dc.SelectClipRgn(edge);
    dc.FillSolidRect({0, 0, 8, 8}, kInk);
    EXPECT_TRUE(InkedWhere(img, [](int x, int y) { return x >= 2 && y >= 2 && y <= 4; }));
}

TEST(DeviceContextBounds, StretchesOfAnySizeComputeTheVisiblePartOnly) {
    // Left half red, right half blue.
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(200, 0, 0));
    src.setPixel(1, 0, qRgb(0, 0, 200));
    const struct {
        const char* what;
        int mode;
        int x, y, w, h, sx, sy, sw, sh;
        std::function<bool(QRgb)> want; // every pixel of the 8 x 8 surface
    } cases[] = {
        // The surface lies just right of the middle of a 2^31-pixel-wide copy.
        {"nearest, huge destination", COLORONCOLOR, -kFar, 0, INT32_MAX, 8, 0, 0, 2, 1,
         [](QRgb p) { return p == qRgb(0, 0, 200); }},
        {"smooth, huge destination", HALFTONE, -kFar, -kFar, INT32_MAX, INT32_MAX, 0, 0, 2, 1,
         [](QRgb p) {
             return std::abs(qRed(p) - 100) <= 1 && qGreen(p) == 0 && std::abs(qBlue(p) - 100) <= 1;
         }},
        {"nearest, destination ending past the int limit", COLORONCOLOR, INT32_MAX - 4, 0,
         INT32_MAX, 8, 0, 0, 2, 1, [](QRgb p) { return p == kWhite; }},
        {"smooth, destination ending past the int limit", HALFTONE, INT32_MAX - 4, 0, INT32_MAX, 8,
         0, 0, 2, 1, [](QRgb p) { return p == kWhite; }},
        // A source rectangle far larger than the source: what lies outside it is black.
        {"smooth, huge source rectangle", HALFTONE, 0, 0, 8, 8, 0, 0, kFar, kFar,
         [](QRgb p) { return p == qRgb(0, 0, 0); }},
        {"nearest, huge source rectangle", COLORONCOLOR, 0, 0, 8, 8, 0, 0, kFar, kFar,
         [](QRgb p) { return p == kWhite || p == qRgb(200, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage img = WhiteImage(8, 8);
        DeviceContext dc(img);
        dc.SetStretchBltMode(c.mode);
        allocprobe::Probe probe;
        EXPECT_TRUE(dc.StretchBlt(c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh));
        EXPECT_LT(probe.Largest(), kSmallHeap);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_TRUE(c.want(img.pixel(x, y)))
                    << x << "," << y << ": " << std::hex << img.pixel(x, y);
    }
}

TEST(DeviceContextBounds, FarOffTextDrawsNothing) {
    LogFont font;
    font.lfHeight = -12;
    font.SetFaceName("Arial");
    const Point places[] = {{INT32_MAX - 4, 4}, {INT32_MIN, 4},         {4, INT32_MAX - 4},
                            {4, INT32_MIN},     {INT32_MAX, INT32_MAX}, {-kFar, -kFar},
                            {kFar, 0}};
    for (const Point& at : places) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        for (int turn : {0, 450}) {
            QImage img = WhiteImage(16, 16);
            DeviceContext dc(img);
            font.lfEscapement = turn;
            dc.SelectFont(font);
            dc.SetBkMode(OPAQUE);
            dc.SetBkColor(kInk);
            dc.SetTextColor(kInk);
            EXPECT_TRUE(dc.TextOut(at.x, at.y, "MMMMMMMM"));
            Rect box{at.x, at.y, at.x, at.y};
            box.right = static_cast<std::int32_t>(std::min<std::int64_t>(INT32_MAX, at.x + 200LL));
            box.bottom = static_cast<std::int32_t>(std::min<std::int64_t>(INT32_MAX, at.y + 40LL));
            dc.DrawText("MMMMMMMM\nMMMM", box, DT_LEFT);
            dc.DrawText("MMMMMMMM", box, DT_RIGHT | DT_NOCLIP);
            EXPECT_TRUE(InkedWhere(img, [](int, int) { return false; }));
        }
    }
}

} // namespace
