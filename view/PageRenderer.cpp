/*
 * Paints a cover page and its items onto a device context, for the editor's window or for a
 * printer, and can split a large image into horizontal bands painted on worker threads. Paint
 * takes the page's position from the scene's layout minus its scroll. It then fills the outside,
 * draws the background, and draws each item as a zoomed, shifted copy clipped to the page region.
 * After that it covers the disc's hole or the insert's notches, then draws the selection handles
 * and the outline. BandPainter's workers wait for a new generation number. Its Paint publishes a
 * job, paints band 0 itself, and waits until every worker has finished its band.
 */
#include "view/PageRenderer.h"

#include "model/CoverPage.h"
#include "model/LabelItem.h"
#include "model/ShapeItems.h"
#include "platform/DeviceContext.h"

#include <QRegion>

#include <algorithm>
#include <system_error>

namespace {

std::int32_t Trunc(double v) {
    return TruncToInt32(v);
}

// The page's shapes on the surface: display coordinates moved by the window's scroll.
struct SurfaceGeometry {
    int originX = 0, originY = 0;
    int centreX = 0, centreY = 0;
    Rect page;
    Rect hole;
    Rect window;
};

SurfaceGeometry GeometryOf(const PageScene& scene, const DeviceContext& dc) {
    const PageMetrics& m = scene.metrics;
    SurfaceGeometry g;
    // Scroll subtraction is done in 64 bits and clamped, so huge zoomed layouts saturate instead
    // of wrapping.
    g.originX = ClampToInt32(std::int64_t{scene.layout.originX} - scene.scroll.x());
    g.originY = ClampToInt32(std::int64_t{scene.layout.originY} - scene.scroll.y());
    g.centreX = ClampToInt32(std::int64_t{scene.layout.centreX} - scene.scroll.x());
    g.centreY = ClampToInt32(std::int64_t{scene.layout.centreY} - scene.scroll.y());
    g.page = {g.originX, g.originY, ClampToInt32(std::int64_t{g.originX} + m.width),
              ClampToInt32(std::int64_t{g.originY} + m.height)};
    // Half sizes truncate: a hole 41 wide spans 20 on each side of the centre, 40 in all.
    g.hole = {g.centreX - m.holeWidth / 2, g.centreY - m.holeHeight / 2,
              g.centreX + m.holeWidth / 2, g.centreY + m.holeHeight / 2};
    g.window = {0, 0, dc.Width(), dc.Height()};
    return g;
}

void Line(DeviceContext& dc, int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// The page outline for the page's surface, with the current pen and brush.
void DrawOutline(DeviceContext& dc, const PageScene& scene, const SurfaceGeometry& g) {
    const PageMetrics& m = scene.metrics;
    const int ox = g.originX, oy = g.originY, W = m.width, H = m.height;
    switch (scene.page->coverSide) {
    case BackCover:
        dc.Rectangle(ox, oy, ox + W, oy + H);
        Line(dc, ox + m.spineWidth, oy, ox + m.spineWidth, oy + m.spineHeight);
        Line(dc, ox + W - m.spineWidth, oy, ox + W - m.spineWidth, oy + m.spineHeight);
        break;
    case SlimlineCdInsert: {
        const int CX = m.spineCutoutX, CY = m.spineCutoutY;
        dc.Rectangle(ox + m.spineOffsetX, oy + CY, ox + m.spineOffsetX + m.spineWidth,
                     oy + m.spineHeight - CY);
        dc.MoveTo(ox, oy + CY);
        dc.LineTo(ox + CX, oy + CY);
        dc.LineTo(ox + CX, oy);
        dc.LineTo(ox + W - 1, oy);
        dc.LineTo(ox + W - 1, oy + H - 1);
        dc.LineTo(ox + CX - 1, oy + H - 1);
        dc.MoveTo(ox + CX, oy + H - 1);
        dc.LineTo(ox + CX, oy + H - CY - 1);
        dc.LineTo(ox, oy + H - CY - 1);
        dc.LineTo(ox, oy + CY);
        break;
    }
    case DvdCaseWrap:
    case SlimlineDvdCaseWrap:
        dc.Rectangle(ox, oy, ox + W, oy + H);
        // The two spine lines sit symmetrically about the page's centre.
        Line(dc, g.centreX - m.spineWidth / 2, oy, g.centreX - m.spineWidth / 2, oy + H);
        Line(dc, g.centreX + m.spineWidth / 2, oy, g.centreX + m.spineWidth / 2, oy + H);
        break;
    case Disc:
        dc.Ellipse(ox, oy, ox + W, oy + H);
        // The inner circle is outlined only when the hole is not printed over.
        if (!scene.page->printOverInnerCircle)
            dc.Ellipse(g.hole.left, g.hole.top, g.hole.right, g.hole.bottom);
        break;
    default: dc.Rectangle(ox, oy, ox + W, oy + H); break;
    }
}

// Where items show: the disc or the page rectangle, cut to the window so that a huge
// zoomed page costs only the rows the window shows.
QRegion PageRegion(const PageScene& scene, const SurfaceGeometry& g) {
    if (scene.page->coverSide == Disc) return regions::Ellipse(g.page, g.window);
    return regions::Rectangle(g.page, g.window);
}

// The two notches of a slimline insert, painted over after the items.
QRegion Cutouts(const PageScene& scene, const SurfaceGeometry& g) {
    const PageMetrics& m = scene.metrics;
    return regions::Rectangle(
               {g.originX, g.originY, g.originX + m.spineCutoutX, g.originY + m.spineCutoutY}) +
           regions::Rectangle({g.originX, g.page.bottom - m.spineCutoutY,
                               g.originX + m.spineCutoutX, g.page.bottom});
}

void DrawItems(DeviceContext& dc, const PageScene& scene, const SurfaceGeometry& g,
               const QRegion& pageRegion) {
    const auto& items = scene.page->items;
    for (const auto& item : items) {
        // Items with no track text are skipped, as OnLButtonDown also skips hidden listings.
        if (!item || item->Data().hasTrackText == 0) continue;
        dc.SelectClipRgn(pageRegion);
        // Each item is drawn from a zoomed, shifted clone, so the page's item keeps its
        // design-unit values. Like the background, it is drawn once with false and once with true.
        const std::unique_ptr<LabelItem> copy =
            DisplayCopy(*item, scene.zoom, g.originX, g.originY);
        copy->Draw(dc, false);
        copy->Draw(dc, true);
    }
}

void DrawSelection(DeviceContext& dc, const PageScene& scene, const SurfaceGeometry& g) {
    const auto& items = scene.page->items;
    const int i = scene.selectedIndex;
    // An index out of range, or hidden selection, draws no handles.
    if (scene.hideSelection || i < 0 || i >= static_cast<int>(items.size()) || !items[i]) return;
    // A hollow brush keeps the handles from filling. The previous brush is put back afterwards.
    const Brush previous = dc.SelectBrush(Brush{BS_HOLLOW, 0});
    DisplayCopy(*items[i], scene.zoom, g.originX, g.originY)->DrawHandles(dc);
    dc.SelectBrush(previous);
}

} // namespace

PageLayout PageLayout::Compute(Size client, const PageMetrics& m, bool printMode) {
    PageLayout l;
    // In print mode, or when the page is wider than the client, the extent is the page and the
    // origin stays 0. Otherwise the page is centred: client 1000 and page 600 give origin 200.
    if (printMode || client.cx < m.width) {
        l.extent.cx = m.width;
    } else {
        l.extent.cx = client.cx;
        l.originX = (client.cx - m.width) / 2;
    }
    if (printMode || client.cy < m.height) {
        l.extent.cy = m.height;
    } else {
        l.extent.cy = client.cy;
        l.originY = (client.cy - m.height) / 2;
    }
    l.centreX = l.originX + m.width / 2;
    l.centreY = l.originY + m.height / 2;
    return l;
}

void ScaleItemForDisplay(LabelItem& item, int zoom) {
    // At zoom 1 every step is the identity.
    if (zoom == 1) return;
    const double z = zoom;
    Rect r = item.GetRect();
    // Moves the left edge from r.left to r.left times zoom: left 10 at zoom 3 is offset by 20, to
    // 30. The resize then scales the size: width 50 becomes 150.
    item.Offset(Trunc((z - 1) * r.left), Trunc((z - 1) * r.top));
    item.BeginReshape();
    r = item.GetRect();
    item.Resize(LabelItem::BottomRightHandle, Trunc(r.left + (std::int64_t{r.right} - r.left) * z),
                Trunc(r.top + (std::int64_t{r.bottom} - r.top) * z));
    if (IsPolyPointKind(item.Kind())) item.BeginReshape();
    // Text is scaled through its font height, truncated.
    if (IsTextKind(item.Kind())) item.Data().font.lfHeight = Trunc(item.Data().font.lfHeight * z);
}

std::unique_ptr<LabelItem> DisplayCopy(const LabelItem& item, int zoom, int dx, int dy) {
    std::unique_ptr<LabelItem> copy = item.Clone();
    ScaleItemForDisplay(*copy, zoom);
    copy->Offset(dx, dy);
    return copy;
}

void PageRenderer::Paint(DeviceContext& dc, const PageScene& scene) {
    // The saved state is restored on both return paths, so the caller's pen, brush and clip come
    // back.
    const int level = dc.SaveDC();
    const bool print = scene.printMode;
    // On paper the outside is paper colour, so only the page shows.
    const COLORREF outside = print ? kPaperColor : kOutsideColor;
    dc.SelectClipRgn(nullptr);
    if (!scene.page) {
        dc.FillSolidRect({0, 0, dc.Width(), dc.Height()}, outside);
        dc.RestoreDC(level);
        return;
    }
    const CoverPage& page = *scene.page;
    const SurfaceGeometry g = GeometryOf(scene, dc);
    const bool border = page.showBorder != 0;
    const QRegion pageRegion = PageRegion(scene, g);

    // Every pixel is painted once before the items: the outside around the page, and the
    // page's background, which covers all of the page (so the paper under it never shows).
    // Every line of the outline lies on the page, under the background: it is drawn once,
    // last, where it shows.
    dc.FillRgn(regions::Rectangle(g.window) - pageRegion, Brush{BS_SOLID, outside});
    dc.SelectClipRgn(pageRegion);
    RectangleItem background(g.page.left, g.page.top, g.page.right, g.page.bottom,
                             page.backgroundColor, page.backgroundColor);
    background.Draw(dc, false);
    background.Draw(dc, true);

    DrawItems(dc, scene, g, pageRegion);

    // The clip is lifted so the hole and notches can be filled over items that run into them.
    dc.SelectClipRgn(nullptr);
    if (page.coverSide == Disc && !page.printOverInnerCircle)
        dc.FillRgn(regions::Ellipse(g.hole, g.window), Brush{BS_SOLID, outside});
    if (page.coverSide == SlimlineCdInsert) dc.FillRgn(Cutouts(scene, g), Brush{BS_SOLID, outside});

    // Handles go over the painted-over hole, so they stay visible there.
    DrawSelection(dc, scene, g);

    // A printed disc keeps white paper in the corners of its bounding square.
    if (print && page.coverSide == Disc)
        dc.FillRgn(regions::Rectangle(g.window) - pageRegion, Brush{BS_SOLID, kPaperColor});
    dc.SelectBrush(Brush{BS_NULL, 0});
    if (border) DrawOutline(dc, scene, g);
    dc.RestoreDC(level);
}

BandPainter::BandPainter(int threads) {
    // hardware_concurrency may report 0, so at least one processor is assumed.
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int wanted = std::max(threads > 0 ? threads : processors, 1);
    // Band 0 is painted by the calling thread, so one worker fewer than the wanted band count is
    // started.
    for (int band = 1; band < wanted; ++band) {
        try {
            workers_.emplace_back(&BandPainter::Work, this, band);
        } catch (const std::system_error&) {
            break; // fewer threads to be had: fewer bands
        }
    }
}

// stop_ is set under the lock so that no waiting worker misses it, then all workers are woken and
// joined.
BandPainter::~BandPainter() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void BandPainter::Work(int band) {
    // The last generation seen makes each worker run each job once. A worker whose band is not
    // used this time still records the generation and skips it.
    unsigned seen = 0;
    for (;;) {
        std::function<void(int)> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            if (band >= bands_) continue;
            // The job is copied under the lock and run outside it, so the bands paint at the same
            // time.
            job = job_;
        }
        job(band);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            --pending_;
        }
        done_.notify_one();
    }
}

void BandPainter::Paint(QImage& image, const PageScene& scene, int dpi) {
    if (image.isNull()) return;
    // Both kept formats are four bytes a pixel, so a band can view its rows of the buffer
    // directly.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    // Below this many pixels a band costs more than it saves.
    constexpr qsizetype kPixelsPerBand = 128 * 1024;
    const qsizetype pixels = qsizetype{image.width()} * image.height();
    // Bands = min(workers + 1, pixels / 131072), clamped to [1, height]. With 8 workers, 2000x1500
    // gives min(9, 22) = 9 bands, while 300x300 gives 0, raised to 1.
    const int bands = static_cast<int>(std::clamp<qsizetype>(
        std::min<qsizetype>(qsizetype(workers_.size()) + 1, pixels / kPixelsPerBand), 1,
        image.height()));
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width(), height = image.height();
    const QImage::Format format = image.format();
    auto paintBand = [&](int band) {
        // Rows split evenly by integer division: height 1000 in 3 bands gives 0–333, 333–666 and
        // 666–1000.
        const int top = height * band / bands;
        const int bottom = height * (band + 1) / bands;
        // The band's rows of the image, shared, not copied.
        QImage rows(bits + top * stride, width, bottom - top, stride, format);
        DeviceContext dc(rows, dpi, dpi);
        PageScene part = scene;
        // The scene is shifted up by the band's top, so the band's first row receives the image's
        // row top.
        part.scroll.ry() += top;
        PageRenderer::Paint(dc, part);
    };
    if (bands == 1) {
        paintBand(0);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The new generation publishes the job. pending_ counts only the worker bands, since band
        // 0 runs here.
        job_ = paintBand;
        bands_ = bands;
        pending_ = bands - 1;
        ++generation_;
    }
    wake_.notify_all();
    paintBand(0);
    std::unique_lock<std::mutex> lock(mutex_);
    // The job is cleared once all bands are done, because it captures this call's locals by
    // reference.
    done_.wait(lock, [&] { return pending_ == 0; });
    job_ = nullptr;
}
