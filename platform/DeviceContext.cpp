/*
 * Draws GDI-style primitives straight into the pixels of a 32-bit QImage, limited by a clip region
 * kept in a stack of saved drawing states. Setters swap a field of the top State and return the
 * old value; SaveDC and RestoreDC copy or drop whole States. Every clip change goes through
 * ClipChanged, and every drawing call goes through EnsureClipIndex, which lazily turns the clip
 * into either one rectangle or per-row x runs. Shapes are broken into horizontal runs, in 64 bits,
 * by the raster helpers or by local arithmetic, and each run is cut by ForEachVisibleRun before
 * pixels are written.
 */
#include "platform/DeviceContext.h"

#include "platform/DeviceContextRaster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Only the red, green and blue channels of the COLORREF are carried; qRgb sets alpha to opaque.
QRgb ToRgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
// Alpha in the pixel is dropped, so GetPixel reports the same colour for any alpha.
COLORREF FromRgb(QRgb p) {
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// src itself when it is 32-bit, else a 32-bit copy.
QImage AsRgb32(const QImage& src) {
    const bool direct =
        src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32;
    // ARGB32 is passed through unconverted as well; callers read it as QRgb words and force alpha
    // themselves where needed.
    return direct ? src : src.convertToFormat(QImage::Format_RGB32);
}

// Rect's right/bottom are exclusive, so its width and height map directly onto QRect's size.
QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
Rect FromQRect(const QRect& r) {
    // QRect's right() and bottom() are inclusive, hence the +1 to get back exclusive edges.
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

QRegion RegionFromRows(const std::vector<QRect>& rows) {
    // Each row is a separate rectangle; setRects on an empty array is avoided and an empty region
    // is returned instead.
    QRegion region;
    if (!rows.empty()) region.setRects(rows.data(), static_cast<int>(rows.size()));
    return region;
}

// A region window cut to what a QRegion can hold without its sizes overflowing.
struct Window {
    // Held in 64 bits so the later max/min against shape coordinates cannot overflow before
    // cutting.
    std::int64_t left, top, right, bottom;
};
Window RegionWindow(const Rect& within) {
    // With every edge within ±(2^30 − 1), a width or height r − l is at most 2^31 − 2 and still
    // fits QRect's int size.
    constexpr std::int64_t kLimit = (std::int64_t{1} << 30) - 1;
    const Rect w = within.Normalized();
    return {std::clamp<std::int64_t>(w.left, -kLimit, kLimit),
            std::clamp<std::int64_t>(w.top, -kLimit, kLimit),
            std::clamp<std::int64_t>(w.right, -kLimit, kLimit),
            std::clamp<std::int64_t>(w.bottom, -kLimit, kLimit)};
}

// [l, r) x [t, b) as a QRect; only for values a QRect holds.
QRect Box(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    // Callers pass exclusive r and b; QRect's QPoint constructor wants the inclusive last pixel,
    // so one is taken off each.
    return QRect(QPoint(static_cast<int>(l), static_cast<int>(t)),
                 QPoint(static_cast<int>(r - 1), static_cast<int>(b - 1)));
}

} // namespace

namespace regions {

QRegion Rectangle(const Rect& r, const Rect& within) {
    const Rect n = r.Normalized();
    const Window w = RegionWindow(within);
    // The shape is intersected with the window edge by edge; a shape wholly outside leaves left >=
    // right or top >= bottom and yields an empty region.
    const std::int64_t left = std::max<std::int64_t>(n.left, w.left);
    const std::int64_t top = std::max<std::int64_t>(n.top, w.top);
    const std::int64_t right = std::min<std::int64_t>(n.right, w.right);
    const std::int64_t bottom = std::min<std::int64_t>(n.bottom, w.bottom);
    if (left >= right || top >= bottom) return {};
    return QRegion(Box(left, top, right, bottom));
}

QRegion Ellipse(const Rect& r, const Rect& within) {
    const Rect n = r.Normalized();
    const Window w = RegionWindow(within);
    std::vector<QRect> rows;
    // Only rows of the window are generated; each run is then cut to the window's columns and kept
    // only if something is left, one QRect per row.
    raster::EllipseRuns(n.left, n.top, n.right, n.bottom, w.top, w.bottom,
                        [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
                            x0 = std::max(x0, w.left);
                            x1 = std::min(x1, w.right);
                            if (x1 > x0) rows.push_back(Box(x0, y, x1, y + 1));
                        });
    return RegionFromRows(rows);
}

QRegion Polygon(const Point* points, int count, int fillMode, const Rect& within) {
    // A null point array gives an empty region; the count is passed on unchecked to PolygonRuns.
    if (!points) return {};
    const Window w = RegionWindow(within);
    std::vector<QRect> rows;
    // The window's rows and columns are handed to PolygonRuns, so runs are stored here without
    // further cutting.
    raster::PolygonRuns(points, count, fillMode == WINDING, w.top, w.bottom, w.left, w.right,
                        [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
                            rows.push_back(Box(x0, y, x1, y + 1));
                        });
    return RegionFromRows(rows);
}

} // namespace regions

DeviceContext::DeviceContext(QImage& target, int dpiX, int dpiY)
    : image_(target), dpiX_(dpiX), dpiY_(dpiY) {
    // image_ is a reference, so this conversion replaces the caller's image itself; afterwards
    // every scan line can be read as QRgb words.
    if (image_.format() != QImage::Format_ARGB32 && image_.format() != QImage::Format_RGB32)
        image_ = image_.convertToFormat(QImage::Format_ARGB32);
    // The stack always holds at least the base state; S() reads back() and RestoreDC never shrinks
    // below one entry.
    stack_.emplace_back();
    // The cache starts invalid (cachedFontValid_ is false), so this value is only a placeholder
    // until CurrentQFont fills it.
    cachedFont_ = QFont();
}

DeviceContext::~DeviceContext() = default;

DeviceContext::State& DeviceContext::S() {
    return stack_.back();
}
const DeviceContext::State& DeviceContext::S() const {
    return stack_.back();
}

int DeviceContext::GetDeviceCaps(int index) const {
    switch (index) {
    case LOGPIXELSX: return dpiX_;
    case LOGPIXELSY: return dpiY_;
    case HORZRES: return image_.width();
    case VERTRES: return image_.height();
    // Any capability index not listed reports 0.
    default: return 0;
    }
}

// --- state -------------------------------------------------------------------------------

int DeviceContext::SaveDC() {
    // The current state is copied below the top, so drawing continues on an identical state; the
    // returned level equals the number of saves now stacked.
    stack_.push_back(stack_.back());
    return static_cast<int>(stack_.size()) - 1;
}

bool DeviceContext::RestoreDC(int level) {
    const int saved = static_cast<int>(stack_.size()) - 1;
    // Negative levels count back from the top: with two saves (size 3, saved = 2), −1 gives k = 2
    // and −2 gives k = 1.
    const int k = level < 0 ? saved + 1 + level : level;
    if (level == 0 || k < 1 || k > saved) return false;
    // stack_[k - 1] is the copy that becomes current; comparing its clip with the present one
    // before resizing decides whether the clip index can be kept.
    const bool clipDiffers = stack_[k - 1].hasClip != S().hasClip || stack_[k - 1].clip != S().clip;
    // Resizing to k drops the current state and every level above k, leaving the saved copy as
    // back().
    stack_.resize(static_cast<std::size_t>(k));
    if (clipDiffers) ClipChanged();
    return true;
}

Pen DeviceContext::SelectPen(const Pen& pen) {
    return std::exchange(S().pen, pen);
}
Brush DeviceContext::SelectBrush(const Brush& brush) {
    return std::exchange(S().brush, brush);
}
LogFont DeviceContext::SelectFont(const LogFont& font) {
    return std::exchange(S().font, font);
}
const Pen& DeviceContext::CurrentPen() const {
    return S().pen;
}
const Brush& DeviceContext::CurrentBrush() const {
    return S().brush;
}
const LogFont& DeviceContext::CurrentFont() const {
    return S().font;
}

COLORREF DeviceContext::SetTextColor(COLORREF c) {
    return std::exchange(S().textColor, c);
}
COLORREF DeviceContext::GetTextColor() const {
    return S().textColor;
}
COLORREF DeviceContext::SetBkColor(COLORREF c) {
    return std::exchange(S().bkColor, c);
}
COLORREF DeviceContext::GetBkColor() const {
    return S().bkColor;
}
int DeviceContext::SetBkMode(int mode) {
    return std::exchange(S().bkMode, mode);
}
int DeviceContext::GetBkMode() const {
    return S().bkMode;
}
unsigned DeviceContext::SetTextAlign(unsigned flags) {
    return std::exchange(S().textAlign, flags);
}
unsigned DeviceContext::GetTextAlign() const {
    return S().textAlign;
}
int DeviceContext::SetStretchBltMode(int mode) {
    return std::exchange(S().stretchMode, mode);
}
int DeviceContext::GetStretchBltMode() const {
    return S().stretchMode;
}
int DeviceContext::SetPolyFillMode(int mode) {
    return std::exchange(S().polyFillMode, mode);
}
int DeviceContext::GetPolyFillMode() const {
    return S().polyFillMode;
}

// --- clipping ----------------------------------------------------------------------------

namespace {
int KindOf(const QRegion& r) {
    // An empty clip reports NULLREGION whether or not a clip is selected, since the kind is taken
    // from the drawable area.
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

int DeviceContext::SelectClipRgn(const QRegion* region) {
    State& s = S();
    // Without a region the clip is removed entirely; with one, even an empty region is stored as a
    // clip that hides everything.
    if (!region) {
        s.hasClip = false;
        s.clip = QRegion();
    } else {
        s.hasClip = true;
        s.clip = *region;
    }
    ClipChanged();
    // The kind is of the region cut to the surface, not of the region as passed.
    return KindOf(ClipRegion());
}

int DeviceContext::IntersectClipRect(const Rect& r) {
    // Intersecting with ClipRegion makes a clip where there was none; the default window of
    // regions::Rectangle keeps huge rectangles bounded.
    const QRegion next = ClipRegion().intersected(regions::Rectangle(r));
    return SelectClipRgn(&next);
}

bool DeviceContext::HasClip() const {
    return S().hasClip;
}

QRegion DeviceContext::ClipRegion() const {
    // The surface itself bounds every drawable area, so a clip reaching off the image never lets
    // drawing leave it.
    const QRegion surface(0, 0, image_.width(), image_.height());
    return S().hasClip ? S().clip.intersected(surface) : surface;
}

Rect DeviceContext::GetClipBox() const {
    const QRegion r = ClipRegion();
    return r.isEmpty() ? Rect{} : FromQRect(r.boundingRect());
}

void DeviceContext::ClipChanged() {
    // The view selects the same page region before every item; keep the index then.
    if (clipIndexValid_ && S().hasClip == indexedHasClip_ && S().clip == indexedClip_) return;
    clipIndexValid_ = false;
}

void DeviceContext::EnsureClipIndex() const {
    // A resized image needs a new index too, since row tables are sized by the image's height.
    if (!clipIndexValid_ || indexedSize_ != image_.size()) BuildClipIndex();
}

void DeviceContext::BuildClipIndex() const {
    // The indexed clip and size are recorded first so ClipChanged and EnsureClipIndex can compare
    // against them later.
    clipIndexValid_ = true;
    indexedHasClip_ = S().hasClip;
    indexedClip_ = S().clip;
    indexedSize_ = image_.size();
    const QRegion visible = ClipRegion();
    clipBounds_ = visible.isEmpty() ? Rect{} : FromQRect(visible.boundingRect());
    // No clip or a drawable area of at most one rectangle is held as clipRect_ alone; an empty
    // area gives an empty Rect that every test rejects.
    if (!S().hasClip || visible.rectCount() <= 1) {
        clipIsRect_ = true;
        clipRect_ = visible.isEmpty() ? Rect{} : FromQRect(visible.boundingRect());
        rowFirst_.clear();
        spans_.clear();
        return;
    }
    clipIsRect_ = false;
    const int h = image_.height();
    // First pass counts, per surface row, how many clip rectangles cover it; rows are cut to [0,
    // h) since the region was already cut to the surface.
    std::vector<int> counts(static_cast<std::size_t>(h) + 1, 0);
    for (const QRect& r : visible)
        for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), h - 1); ++y)
            ++counts[y];
    rowFirst_.assign(static_cast<std::size_t>(h) + 1, 0);
    for (int y = 0; y < h; ++y)
        rowFirst_[y + 1] = rowFirst_[y] + counts[y];
    spans_.assign(static_cast<std::size_t>(rowFirst_[h]), {0, 0});
    // fill holds the next free slot of each row; the second pass writes the rectangles' [left,
    // right + 1) into those slots.
    std::vector<int> fill(rowFirst_.begin(), rowFirst_.end() - 1);
    // QRegion keeps its rectangles y-x banded, so each row's runs arrive sorted by x.
    for (const QRect& r : visible)
        for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), h - 1); ++y)
            spans_[fill[y]++] = {r.left(), r.right() + 1};
}

template <typename F> void DeviceContext::ForEachVisibleRun(int y, int x0, int x1, F&& f) const {
    EnsureClipIndex();
    // Rows off the surface are rejected before rowFirst_ is indexed, since it has only height + 1
    // entries.
    if (y < 0 || y >= image_.height()) return;
    if (clipIsRect_) {
        // In the rectangle case the run is just intersected with clipRect_; f is called at most
        // once.
        if (y < clipRect_.top || y >= clipRect_.bottom) return;
        const int a = std::max(x0, clipRect_.left), b = std::min(x1, clipRect_.right);
        if (a < b) f(y, a, b);
        return;
    }
    // A run that spans several clip spans of the row yields one call per overlapping piece, in
    // increasing x.
    for (int i = rowFirst_[y]; i < rowFirst_[y + 1]; ++i) {
        const int a = std::max(x0, spans_[i].first), b = std::min(x1, spans_[i].second);
        if (a < b) f(y, a, b);
    }
}

bool DeviceContext::Visible(int x, int y) const {
    // The surface bounds are checked before building or reading the index so y is a valid row of
    // rowFirst_.
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return false;
    EnsureClipIndex();
    if (clipIsRect_) return clipRect_.Contains({x, y});
    for (int i = rowFirst_[y]; i < rowFirst_[y + 1]; ++i)
        if (x >= spans_[i].first && x < spans_[i].second) return true;
    return false;
}

Rect DeviceContext::ClipBounds() const {
    EnsureClipIndex();
    return clipBounds_;
}

bool DeviceContext::NearClip(std::int64_t x, std::int64_t y, std::int64_t across,
                             std::int64_t down) const {
    // An empty drawable area never counts as near, whatever the extents.
    const Rect box = ClipBounds();
    return !box.IsEmpty() && x + across >= box.left && x - across < box.right &&
           y + down >= box.top && y - down < box.bottom;
}

bool DeviceContext::PtVisible(int x, int y) const {
    return Visible(x, y);
}

DeviceContext::PixelAccess DeviceContext::Pixels() {
    EnsureClipIndex();
    PixelAccess a;
    // The pointers into rowFirst_ and spans_ stay valid only while the index is not rebuilt, which
    // is why the access lasts only until the context is used for anything else.
    a.bits_ = image_.bits(); // detaches a shared image once, not per pixel
    a.stride_ = image_.bytesPerLine();
    a.width_ = image_.width();
    a.height_ = image_.height();
    a.isRect_ = clipIsRect_;
    a.rect_ = clipRect_;
    a.rowFirst_ = rowFirst_.data();
    a.spans_ = spans_.data();
    return a;
}

// --- pixels ------------------------------------------------------------------------------

COLORREF DeviceContext::GetPixel(int x, int y) const {
    // Outside the surface or clip CLR_INVALID is returned without touching the image.
    if (!Visible(x, y)) return CLR_INVALID;
    const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    return FromRgb(line[x]);
}

COLORREF DeviceContext::SetPixel(int x, int y, COLORREF color) {
    if (!Visible(x, y)) return CLR_INVALID;
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    // The pixel's alpha is set to opaque by ToRgb, also on ARGB32 images.
    line[x] = ToRgb(color);
    return color;
}

// --- filled shapes -----------------------------------------------------------------------

void DeviceContext::PaintRegion(const QRegion& region, COLORREF color) {
    const QRgb rgb = ToRgb(color);
    // Pixels() builds the index once before the loop, so ForEachVisibleRun below finds it ready.
    const PixelAccess px = Pixels();
    for (const QRect& r : region) {
        const int y0 = std::max(r.top(), 0);
        // The +1 is done in 64 bits so a rectangle ending at the largest int does not overflow
        // before it is cut to the surface.
        const int y1 = static_cast<int>(std::min<std::int64_t>(r.bottom() + 1LL, px.Height()));
        const int x0 = std::max(r.left(), 0);
        const int x1 = static_cast<int>(std::min<std::int64_t>(r.right() + 1LL, px.Width()));
        for (int y = y0; y < y1; ++y)
            ForEachVisibleRun(y, x0, x1, [&](int yy, int a, int b) {
                QRgb* line = px.Row(yy);
                std::fill(line + a, line + b, rgb);
            });
    }
}

void DeviceContext::PaintRun(std::int64_t y, std::int64_t x0, std::int64_t x1, QRgb rgb) {
    // Coordinates arrive in 64 bits from the raster helpers; they are cut to the surface before
    // being narrowed to int.
    if (y < 0 || y >= image_.height()) return;
    const int a = static_cast<int>(std::max<std::int64_t>(x0, 0));
    const int b = static_cast<int>(std::min<std::int64_t>(x1, image_.width()));
    if (a >= b) return;
    ForEachVisibleRun(static_cast<int>(y), a, b, [&](int row, int p, int q) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(row));
        std::fill(line + p, line + q, rgb);
    });
}

void DeviceContext::FillSolidRect(const Rect& r, COLORREF color) {
    if (r.IsEmpty()) return;
    // The rectangle is cut to the surface before becoming a QRect, so extreme coordinates never
    // reach QRect's int size.
    const Rect visible{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, image_.width()),
                       std::min(r.bottom, image_.height())};
    if (visible.IsEmpty()) return;
    PaintRegion(QRegion(ToQRect(visible)), color);
}

void DeviceContext::FillRect(const Rect& r, const Brush& brush) {
    // Only BS_NULL skips; every other style fills with the brush colour.
    if (brush.style == BS_NULL) return;
    FillSolidRect(r, brush.color);
}

void DeviceContext::FillRgn(const QRegion& region, const Brush& brush) {
    if (brush.style == BS_NULL) return;
    PaintRegion(region, brush.color);
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    const Rect box = Rect{left, top, right, bottom}.Normalized();
    // The brush fills the whole normalised box first; the pen ring then paints over its outer
    // pixels.
    if (S().brush.style != BS_NULL) FillSolidRect(box, S().brush.color);
    if (S().pen.style == PS_NULL) return true;
    // A pen of width w is centred on the box's outermost pixels: w / 2 pixels reach outside,
    // the rest inside, so a one-pixel pen paints exactly the box's outermost pixels. The band
    // is worked out in 64 bits and only its part on the surface is painted.
    const std::int64_t w = std::max(S().pen.width, 1), half = w / 2;
    // Outer band edges: for w = 3, half = 1, the band runs from left − 1 to right + 1 (exclusive),
    // and the inner hole from left + 2 to right − 2.
    const std::int64_t ol = box.left - half, ot = box.top - half;
    const std::int64_t orr = box.right + (w - 1 - half), ob = box.bottom + (w - 1 - half);
    const std::int64_t il = ol + w, it = ot + w, ir = orr - w, ib = ob - w;
    const std::int64_t width = image_.width(), height = image_.height();
    auto onSurface = [&](std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
        // A one-pixel margin past each surface edge keeps the values int-sized while the part on
        // the surface is unchanged; PaintRegion cuts to the surface.
        l = std::max<std::int64_t>(l, -1);
        t = std::max<std::int64_t>(t, -1);
        r = std::min(r, width + 1);
        b = std::min(b, height + 1);
        return l < r && t < b
                   ? QRegion(QRect(QPoint(static_cast<int>(l), static_cast<int>(t)),
                                   QPoint(static_cast<int>(r - 1), static_cast<int>(b - 1))))
                   : QRegion();
    };
    QRegion ring = onSurface(ol, ot, orr, ob);
    // A pen wide enough to close the hole leaves il >= ir or it >= ib, and the whole band is
    // painted solid.
    if (il < ir && it < ib) ring -= onSurface(il, it, ir, ib);
    PaintRegion(ring, S().pen.color);
    return true;
}

bool DeviceContext::Ellipse(int left, int top, int right, int bottom) {
    const Rect box = Rect{left, top, right, bottom}.Normalized();
    // All rows are generated against [0, h); columns are cut to the surface and clip by PaintRun.
    const int h = image_.height();
    const bool brush = S().brush.style != BS_NULL;
    if (S().pen.style == PS_NULL) {
        // With a null pen the brush fills exactly the box's ellipse.
        if (brush)
            raster::EllipseRuns(box.left, box.top, box.right, box.bottom, 0, h,
                                [&](std::int64_t y, std::int64_t a, std::int64_t b) {
                                    PaintRun(y, a, b, ToRgb(S().brush.color));
                                });
        return true;
    }
    // The pen paints the ring between the outer and inner ellipses of its band and the
    // brush the inner one, which lies inside the box: the same pixels as filling the box
    // and stroking over it, without painting the ring twice.
    const int pw = std::max(S().pen.width, 1);
    const std::int64_t half = pw / 2;
    // Band edges as in Rectangle: for pw = 3 on a box 10..20, the outer ellipse spans 9..21 and
    // the inner one 12..18.
    const std::int64_t ol = std::int64_t{box.left} - half, ot = std::int64_t{box.top} - half;
    const std::int64_t orr = std::int64_t{box.right} + (pw - 1 - half);
    const std::int64_t ob = std::int64_t{box.bottom} + (pw - 1 - half);
    const std::int64_t rowMin = std::max<std::int64_t>(ot, 0);
    const std::int64_t rowMax = std::min<std::int64_t>(ob, h);
    // A band wholly above or below the surface draws nothing.
    if (rowMin >= rowMax) return true;
    // One entry per visible row holds the inner ellipse's run; rows the inner ellipse does not
    // reach keep {0, 0}, which reads as having no inner run.
    std::vector<std::pair<std::int64_t, std::int64_t>> inner(
        static_cast<std::size_t>(rowMax - rowMin), {0, 0});
    raster::EllipseRuns(ol + pw, ot + pw, orr - pw, ob - pw, rowMin, rowMax,
                        [&](std::int64_t y, std::int64_t a, std::int64_t b) {
                            inner[static_cast<std::size_t>(y - rowMin)] = {a, b};
                        });
    const QRgb penColor = ToRgb(S().pen.color);
    const QRgb brushColor = ToRgb(S().brush.color);
    raster::EllipseRuns(ol, ot, orr, ob, rowMin, rowMax,
                        [&](std::int64_t y, std::int64_t x0, std::int64_t x1) {
                            const auto [i0, i1] = inner[static_cast<std::size_t>(y - rowMin)];
                            // Without an inner run on this row the whole outer run is pen, as at
                            // the top and bottom of the ring.
                            if (i1 <= i0) {
                                PaintRun(y, x0, x1, penColor);
                                return;
                            }
                            // The ring pieces left and right of the inner run take the pen colour
                            // and the inner run the brush, so no pixel is painted twice.
                            PaintRun(y, x0, i0, penColor);
                            if (brush) PaintRun(y, i0, i1, brushColor);
                            PaintRun(y, i1, x1, penColor);
                        });
    return true;
}

bool DeviceContext::Polygon(const Point* points, int count) {
    // Fewer than two points is rejected; two points draw only the outline, since a fill needs
    // three.
    if (!points || count < 2) return false;
    if (S().brush.style != BS_NULL && count >= 3) {
        // Only the rows and columns of the clip box are scanned.
        const Rect box = ClipBounds();
        const QRgb rgb = ToRgb(S().brush.color);
        raster::PolygonRuns(
            points, count, S().polyFillMode == WINDING, box.top, box.bottom, box.left, box.right,
            [&](std::int64_t y, std::int64_t a, std::int64_t b) { PaintRun(y, a, b, rgb); });
    }
    if (S().pen.style != PS_NULL) {
        const Point saved = penPos_;
        // Starting at the last point makes the loop's final LineTo the edge back to the start,
        // closing the outline; the saved pen position is put back afterwards.
        MoveTo(points[count - 1].x, points[count - 1].y);
        for (int i = 0; i < count; ++i)
            LineTo(points[i].x, points[i].y);
        penPos_ = saved;
    }
    return true;
}

Point DeviceContext::MoveTo(int x, int y) {
    return std::exchange(penPos_, Point{x, y});
}

bool DeviceContext::LineTo(int x, int y) {
    // The pen position moves even when the pen is null, so a later LineTo continues from here.
    const Point from = std::exchange(penPos_, Point{x, y});
    if (S().pen.style == PS_NULL) return true;
    // Only the rows of the clip box are visited, each with the run its nibs cover, so a
    // line with far-off end points costs no more than a short one.
    const raster::PenStroke stroke(from.x, from.y, x, y, S().pen.width);
    const Rect box = ClipBounds();
    const QRgb rgb = ToRgb(S().pen.color);
    stroke.Runs(box.top, box.bottom, [&](std::int64_t row, std::int64_t a, std::int64_t b) {
        PaintRun(row, a, b, rgb);
    });
    return true;
}

bool DeviceContext::FloodFill(int x, int y, COLORREF boundary) {
    // The start must be drawable and the brush non-null; otherwise nothing is changed.
    if (S().brush.style == BS_NULL || !Visible(x, y)) return false;
    PixelAccess px = Pixels();
    // Comparisons mask off alpha, so a pixel matches the boundary by colour alone.
    const QRgb stop = ToRgb(boundary) & 0x00FFFFFFu;
    const int w = px.Width(), h = px.Height();
    // A start pixel already of the boundary colour fills nothing.
    if ((px.Row(y)[x] & 0x00FFFFFFu) == stop) return false;
    const QRgb fill = ToRgb(S().brush.color);
    // One pass marks every pixel the fill may enter; the fill then clears marks as it goes,
    // so each pixel is looked at through one byte however often its neighbours ask.
    std::vector<std::uint8_t> open(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    // A mark is 1 for a drawable pixel that is not boundary; off-clip, boundary and later filled
    // pixels are 0, so one byte test covers all three stops.
    for (int row = 0; row < h; ++row) {
        const QRgb* line = px.Row(row);
        std::uint8_t* mark = open.data() + static_cast<std::size_t>(row) * w;
        ForEachVisibleRun(row, 0, w, [&](int, int a, int b) {
            for (int i = a; i < b; ++i)
                mark[i] = (line[i] & 0x00FFFFFFu) != stop;
        });
    }
    // Runs are found with memchr/memrchr over the marks, which scan many bytes at a time.
    auto markRow = [&](int row) { return open.data() + static_cast<std::size_t>(row) * w; };
    std::vector<Point> todo{{x, y}};
    while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        std::uint8_t* mark = markRow(p.y);
        // A seed whose pixel was filled since it was pushed is skipped.
        if (!mark[p.x]) continue;
        const void* zeroRight = std::memchr(mark + p.x, 0, static_cast<std::size_t>(w - p.x));
        // The run extends right to the first zero mark, or to the row's end when none is found.
        const int b = zeroRight
                          ? static_cast<int>(static_cast<const std::uint8_t*>(zeroRight) - mark)
                          : w; // exclusive
        const void* zeroLeft = memrchr(mark, 0, static_cast<std::size_t>(p.x));
        // memrchr finds the last zero left of the seed; the run starts just after it, or at 0.
        const int a =
            zeroLeft ? static_cast<int>(static_cast<const std::uint8_t*>(zeroLeft) - mark) + 1 : 0;
        QRgb* line = px.Row(p.y);
        std::fill(line + a, line + b, fill);
        // Clearing the marks of the filled run is what keeps the loop from filling it again.
        std::memset(mark + a, 0, static_cast<std::size_t>(b - a));
        for (int ny : {p.y - 1, p.y + 1}) {
            if (ny < 0 || ny >= h) continue;
            const std::uint8_t* next = markRow(ny);
            int i = a;
            // Seeds are pushed only for runs of marks in the rows above and below that overlap [a,
            // b), so only 4-connected pixels are reached; one seed per run suffices because the
            // fill spreads along it.
            while (i < b) {
                const void* one = std::memchr(next + i, 1, static_cast<std::size_t>(b - i));
                if (!one) break;
                i = static_cast<int>(static_cast<const std::uint8_t*>(one) - next);
                todo.push_back({i, ny});
                const void* zero = std::memchr(next + i, 0, static_cast<std::size_t>(b - i));
                // The scan resumes after the run just seeded; a run reaching b ends the loop.
                i = zero ? static_cast<int>(static_cast<const std::uint8_t*>(zero) - next) : b;
            }
        }
    }
    return true;
}

// --- copies ------------------------------------------------------------------------------

bool DeviceContext::BitBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy,
                           std::uint32_t rop) {
    return BitBlt(x, y, w, h, src.Image(), sx, sy, rop);
}

bool DeviceContext::BitBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy,
                           std::uint32_t rop) {
    // Any raster operation other than SRCCOPY, and a null source, are refused; an empty size
    // succeeds and copies nothing.
    if (rop != SRCCOPY || src.isNull()) return false;
    if (w <= 0 || h <= 0) return true;
    const QImage s = AsRgb32(src);
    const PixelAccess px = Pixels();
    // Only the part of the source rectangle that lies inside the source, and of that only
    // the rows that land on the surface, are copied.
    const std::int64_t ox = static_cast<std::int64_t>(x) - sx;
    const std::int64_t oy = static_cast<std::int64_t>(y) - sy;
    const std::int64_t sx0 = std::max(sx, 0),
                       sx1 = std::min<std::int64_t>(std::int64_t{sx} + w, s.width());
    // −oy keeps destination rows from going above the surface, and the image_.height() − oy term
    // below keeps them from going past its bottom.
    const std::int64_t sy0 = std::max<std::int64_t>({sy, 0, -oy});
    const std::int64_t sy1 =
        std::min<std::int64_t>({std::int64_t{sy} + h, s.height(), image_.height() - oy});
    // a and b are destination columns of the source part that exists; for x = 5, sx = −3, ox = 8
    // and sx0 = 0, so a = 8 and destination columns 5–7 are left untouched.
    const std::int64_t a = std::max<std::int64_t>(sx0 + ox, 0);
    const std::int64_t b = std::min<std::int64_t>(sx1 + ox, image_.width());
    if (a >= b) return true;
    for (std::int64_t row = sy0; row < sy1; ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(s.constScanLine(static_cast<int>(row)));
        ForEachVisibleRun(static_cast<int>(row + oy), static_cast<int>(a), static_cast<int>(b),
                          [&](int yy, int p, int q) {
                              QRgb* out = px.Row(yy);
                              for (int i = p; i < q; ++i)
                                  out[i] = in[i - ox] | 0xFF000000u;
                          });
    }
    return true;
}

bool DeviceContext::StretchBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy,
                               int sw, int sh, std::uint32_t rop) {
    if (rop != SRCCOPY || src.isNull() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    // Only the visible part of the destination is computed.
    const Rect box = ClipBounds();
    // The destination rectangle is cut to the clip box; a wholly hidden destination returns true
    // without touching the source.
    const std::int64_t l = std::max<std::int64_t>(x, box.left);
    const std::int64_t r = std::min<std::int64_t>(std::int64_t{x} + w, box.right);
    const std::int64_t t = std::max<std::int64_t>(y, box.top);
    const std::int64_t b = std::min<std::int64_t>(std::int64_t{y} + h, box.bottom);
    if (l >= r || t >= b) return true;
    if (S().stretchMode == HALFTONE) {
        StretchSmooth(x, y, w, h, src, sx, sy, sw, sh);
        return true;
    }
    // Nearest neighbour: destination (X, Y) shows source (sx + (X - x) * sw / w, likewise).
    const QImage s = AsRgb32(src);
    // Source columns are computed once per visible destination column: for w = 4, sw = 2 the
    // offsets 0..3 map to source offsets 0, 0, 1, 1.
    std::vector<std::int64_t> column(static_cast<std::size_t>(r - l));
    for (std::int64_t i = l; i < r; ++i)
        column[static_cast<std::size_t>(i - l)] = sx + ((i - x) * sw) / w;
    const PixelAccess px = Pixels();
    for (std::int64_t row = t; row < b; ++row) {
        const std::int64_t srow = sy + ((row - y) * sh) / h;
        // Destination rows whose source row lies outside the source image are left unpainted.
        if (srow < 0 || srow >= s.height()) continue;
        const auto* in = reinterpret_cast<const QRgb*>(s.constScanLine(static_cast<int>(srow)));
        ForEachVisibleRun(static_cast<int>(row), static_cast<int>(l), static_cast<int>(r),
                          [&](int yy, int p, int q) {
                              QRgb* out = px.Row(yy);
                              for (int i = p; i < q; ++i) {
                                  const std::int64_t c = column[static_cast<std::size_t>(i - l)];
                                  // Columns outside the source are likewise skipped, as BitBlt
                                  // skips source pixels outside src.
                                  if (c >= 0 && c < s.width()) out[i] = in[c] | 0xFF000000u;
                              }
                          });
    }
    return true;
}

void DeviceContext::StretchSmooth(int x, int y, int w, int h, const QImage& src, int sx, int sy,
                                  int sw, int sh) {
    // Rectangles of ordinary size are scaled whole, as the smooth filter sees them; the
    // source's part outside the image is black.
    const std::int64_t surface = std::int64_t{image_.width()} * image_.height();
    // The budget is four surfaces plus 2^22 pixels; a destination or source larger than that,
    // unless the source is no larger than the source image itself, takes the per-pixel path below.
    const std::int64_t budget = 4 * surface + (std::int64_t{1} << 22);
    if (std::int64_t{w} * h <= budget &&
        std::int64_t{sw} * sh <=
            std::max<std::int64_t>(budget, std::int64_t{src.width()} * src.height())) {
        // copy() fills the source rectangle's part outside the image with zero pixels, which RGB32
        // shows as black, before QImage scales the whole part.
        const QImage part = src.copy(sx, sy, sw, sh).convertToFormat(QImage::Format_RGB32);
        const QImage scaled = part.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The scaled image is placed with an ordinary BitBlt, so clipping and opaque alpha apply
        // to it as well.
        if (!scaled.isNull()) BitBlt(x, y, w, h, scaled, 0, 0);
        return;
    }
    // Larger ones (deep zoom, damaged sizes) are filtered bilinearly at the visible pixels
    // only: each destination pixel's centre maps into the source rectangle, and the four
    // nearest source pixels there (clamped to the rectangle) are mixed by their distance.
    const QImage s = AsRgb32(src);
    auto sample = [&](std::int64_t c, std::int64_t row) -> QRgb {
        // Sample positions are clamped to the source rectangle first, then anything outside the
        // image reads as opaque black.
        c = std::clamp<std::int64_t>(c, sx, std::int64_t{sx} + sw - 1);
        row = std::clamp<std::int64_t>(row, sy, std::int64_t{sy} + sh - 1);
        if (c < 0 || row < 0 || c >= s.width() || row >= s.height()) return 0xFF000000u;
        return reinterpret_cast<const QRgb*>(s.constScanLine(static_cast<int>(row)))[c];
    };
    auto at = [](std::int64_t dest, int origin, int size, int from, int length) {
        // Maps a destination pixel's centre into source coordinates: for size 4, length 2 and
        // offset 0, dest 0 gives 0.5·2/4 − 0.5 = −0.25.
        return from + ((static_cast<double>(dest - origin) + 0.5) * length) / size - 0.5;
    };
    auto mix = [](QRgb p, QRgb q, double f) {
        // Each channel is mixed linearly by f in [0, 1) and rounded; the result is opaque.
        auto one = [f](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
        return qRgb(one(qRed(p), qRed(q)), one(qGreen(p), qGreen(q)), one(qBlue(p), qBlue(q)));
    };
    const Rect box = ClipBounds();
    const std::int64_t l = std::max<std::int64_t>(x, box.left);
    const std::int64_t r = std::min<std::int64_t>(std::int64_t{x} + w, box.right);
    const std::int64_t t = std::max<std::int64_t>(y, box.top);
    const std::int64_t b = std::min<std::int64_t>(std::int64_t{y} + h, box.bottom);
    const PixelAccess px = Pixels();
    for (std::int64_t row = t; row < b; ++row) {
        const double v = at(row, y, h, sy, sh);
        const double fv = std::floor(v);
        // j is the source row above the sample point; v − fv weights the row below.
        const auto j = static_cast<std::int64_t>(fv);
        ForEachVisibleRun(static_cast<int>(row), static_cast<int>(l), static_cast<int>(r),
                          [&](int yy, int p, int q) {
                              QRgb* out = px.Row(yy);
                              for (int i = p; i < q; ++i) {
                                  const double u = at(i, x, w, sx, sw);
                                  const double fu = std::floor(u);
                                  const auto k = static_cast<std::int64_t>(fu);
                                  // The horizontal pair is mixed in two source rows, then the two
                                  // results vertically; for u = −0.25, k = −1 is clamped to sx and
                                  // the fraction is 0.75.
                                  const QRgb top = mix(sample(k, j), sample(k + 1, j), u - fu);
                                  const QRgb bottom =
                                      mix(sample(k, j + 1), sample(k + 1, j + 1), u - fu);
                                  out[i] = mix(top, bottom, v - fv);
                              }
                          });
    }
}
