#pragma once
// Scan conversion for DeviceContext and its regions: which pixels an ellipse, a polygon and
// a pen stroke cover, row by row. Each walks only the rows it is asked for and does its
// arithmetic in 64 bits (128 where products can exceed that), so far-off or damaged
// coordinates cost no more than the rows of the surface and cannot overflow.
#include "platform/Types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace raster {

using Int128 = __int128;

// ceil(a / b) for b > 0.
inline std::int64_t CeilDiv(Int128 a, Int128 b) {
    return static_cast<std::int64_t>(a >= 0 ? (a + b - 1) / b : a / b);
}

// The runs of pixels whose centres lie inside the ellipse inscribed in [l, r) x [t, b), one
// call of f(y, x0, x1) per row, for the rows in [rowMin, rowMax) only. Runs are cut to the
// box, not to any column range.
template <typename F>
void EllipseRuns(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b,
                 std::int64_t rowMin, std::int64_t rowMax, F&& f) {
    if (r <= l || b <= t) return;
    const double cx = (static_cast<double>(l) + static_cast<double>(r)) / 2.0;
    const double cy = (static_cast<double>(t) + static_cast<double>(b)) / 2.0;
    const double ax = (static_cast<double>(r) - static_cast<double>(l)) / 2.0;
    const double ay = (static_cast<double>(b) - static_cast<double>(t)) / 2.0;
    const std::int64_t y0 = std::max(t, rowMin), y1 = std::min(b, rowMax);
    for (std::int64_t y = y0; y < y1; ++y) {
        const double dy = (static_cast<double>(y) + 0.5 - cy) / ay;
        const double q = 1.0 - dy * dy;
        if (q < 0) continue;
        const double half = ax * std::sqrt(q);
        double x0 = std::ceil(cx - half - 0.5);
        double x1 = std::floor(cx + half - 0.5) + 1;
        // A very thin ellipse still covers its middle pixel on every row it spans.
        if (x1 <= x0) {
            x0 = std::floor(cx - 0.5);
            x1 = x0 + 1;
        }
        f(y, std::max(static_cast<std::int64_t>(x0), l),
          std::min(static_cast<std::int64_t>(x1), r));
    }
}

struct PolygonEdge {
    std::int64_t xTop = 0; // x at the upper end point
    std::int64_t yTop = 0; // first row the edge crosses
    std::int64_t yEnd = 0; // first row below it
    std::int64_t dx = 0;   // x at the lower end point minus xTop
    int winding = 0;       // +1 going down, -1 going up

    // The first pixel on or right of the edge in row y.
    std::int64_t XAt(std::int64_t y) const {
        return xTop + CeilDiv(static_cast<Int128>(y - yTop) * dx, yEnd - yTop);
    }
};

// The runs of a polygon (closed from the last point back to the first), one call of
// f(y, x0, x1) per run, for rows in [rowMin, rowMax) and cut to columns [colMin, colMax).
// An edge crosses the rows from its upper end point to just above its lower one, each at
// the first pixel on or right of the line; horizontal edges cross none. A pixel is inside
// when the crossings at or left of it in its row wind around it (winding) or are odd in
// number.
template <typename F>
void PolygonRuns(const Point* points, int count, bool winding, std::int64_t rowMin,
                 std::int64_t rowMax, std::int64_t colMin, std::int64_t colMax, F&& f) {
    if (count < 3 || rowMin >= rowMax || colMin >= colMax) return;
    std::vector<PolygonEdge> edges;
    edges.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int j = i == 0 ? count - 1 : i - 1; // from point j to point i
        if (points[i].y == points[j].y) continue;
        const bool down = points[j].y < points[i].y;
        const Point& top = points[down ? j : i];
        const Point& bottom = points[down ? i : j];
        edges.push_back({top.x, top.y, bottom.y, std::int64_t{bottom.x} - top.x, down ? 1 : -1});
    }
    std::sort(edges.begin(), edges.end(),
              [](const PolygonEdge& a, const PolygonEdge& b) { return a.yTop < b.yTop; });
    std::int64_t yEnd = rowMin;
    for (const PolygonEdge& e : edges)
        yEnd = std::max(yEnd, e.yEnd);
    yEnd = std::min(yEnd, rowMax);
    const std::int64_t yStart = edges.empty() ? yEnd : std::max(rowMin, edges.front().yTop);

    std::vector<const PolygonEdge*> active;
    std::vector<std::pair<std::int64_t, int>> crossings; // x, winding
    std::size_t next = 0;
    for (std::int64_t y = yStart; y < yEnd; ++y) {
        std::erase_if(active, [y](const PolygonEdge* e) { return e->yEnd <= y; });
        for (; next < edges.size() && edges[next].yTop <= y; ++next)
            if (edges[next].yEnd > y) active.push_back(&edges[next]);
        crossings.clear();
        for (const PolygonEdge* e : active)
            crossings.emplace_back(e->XAt(y), e->winding);
        std::sort(crossings.begin(), crossings.end());
        int sum = 0;
        bool inside = false;
        std::int64_t start = 0;
        for (std::size_t i = 0; i < crossings.size();) {
            const std::int64_t x = crossings[i].first;
            for (; i < crossings.size() && crossings[i].first == x; ++i)
                sum += winding ? crossings[i].second : 1;
            const bool now = winding ? sum != 0 : (sum & 1) != 0;
            if (now && !inside) start = x;
            if (!now && inside) {
                const std::int64_t a = std::max(start, colMin), b = std::min(x, colMax);
                if (a < b) f(y, a, b);
            }
            inside = now;
        }
    }
}

// A straight pen stroke from (x0, y0) towards (x1, y1), its end point left out, as
// Bresenham's algorithm walks it: step n of Steps() lies n along the longer axis and
// round-half-up(n x shorter / longer) along the other. A square nib of `width` pixels is
// centred on each step (width / 2 pixels above and left of it).
class PenStroke {
public:
    PenStroke(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width)
        : x0_(x0), y0_(y0), sx_(x0 < x1 ? 1 : -1), sy_(y0 < y1 ? 1 : -1),
          a_(x1 > x0 ? x1 - x0 : x0 - x1), b_(y1 > y0 ? y1 - y0 : y0 - y1), xMajor_(a_ >= b_),
          width_(std::max(width, 1)), half_(width_ / 2) {}

    std::int64_t Steps() const { return std::max(a_, b_); }

    // Calls f(y, x0, x1) with the columns the nibs cover in each row of [rowMin, rowMax).
    // The steps whose nib reaches a row are consecutive, and so are their columns.
    template <typename F> void Runs(std::int64_t rowMin, std::int64_t rowMax, F&& f) const {
        if (Steps() == 0) return;
        const std::int64_t last = Steps() - 1;
        for (std::int64_t y = std::max(rowMin, FirstRow()); y < std::min(rowMax, EndRow()); ++y) {
            // Steps whose row lies in [y - (width - 1 - half), y + half], as progress along
            // the shorter axis's direction.
            const std::int64_t lo = y - (width_ - 1 - half_), hi = y + half_;
            const std::int64_t tLo = sy_ > 0 ? lo - y0_ : y0_ - hi;
            const std::int64_t tHi = sy_ > 0 ? hi - y0_ : y0_ - lo;
            const std::int64_t first = std::max<std::int64_t>(FirstStepAtLeast(tLo), 0);
            const std::int64_t end = std::min(FirstStepAtLeast(tHi + 1), last + 1);
            if (first >= end) continue;
            const std::int64_t xa = X(first), xb = X(end - 1);
            f(y, std::min(xa, xb) - half_, std::max(xa, xb) - half_ + width_);
        }
    }

private:
    // The rows any step's nib reaches: [first, end); only with at least one step.
    std::int64_t FirstRow() const { return std::min(y0_, Y(Steps() - 1)) - half_; }
    std::int64_t EndRow() const { return std::max(y0_, Y(Steps() - 1)) - half_ + width_; }
    // floor((2 x part x n + whole) / (2 x whole)): n steps along the longer axis move
    // part / whole as far along the shorter one, rounded half up.
    static std::int64_t Share(std::int64_t n, std::int64_t part, std::int64_t whole) {
        return static_cast<std::int64_t>((Int128{2} * part * n + whole) / (Int128{2} * whole));
    }
    std::int64_t X(std::int64_t n) const { return x0_ + sx_ * (xMajor_ ? n : Share(n, a_, b_)); }
    std::int64_t Y(std::int64_t n) const { return y0_ + sy_ * (xMajor_ ? Share(n, b_, a_) : n); }
    // The first step whose progress along y (in the stroke's direction) is at least t; the
    // progress never decreases from step to step.
    std::int64_t FirstStepAtLeast(std::int64_t t) const {
        if (t <= 0) return 0;
        if (!xMajor_) return t;
        if (b_ == 0) return Steps();
        return CeilDiv(Int128{2} * a_ * t - a_, Int128{2} * b_);
    }

    std::int64_t x0_, y0_;
    int sx_, sy_;
    std::int64_t a_, b_; // lengths along x and y
    bool xMajor_;
    std::int64_t width_, half_;
};

} // namespace raster
