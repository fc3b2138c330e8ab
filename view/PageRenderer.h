#pragma once
// Painting one page of a project: the outside and the page outline, the page's background,
// its items in stacking order, the painted-over hole and cut-outs, the selection handles and
// the outline last. The renderer is headless and has no state: the view's widget, the print
// job, the batch tool and the benchmarks all paint through it.
//
// Only the window of the page that a surface shows is drawn, so a paint costs what the
// window holds, not what the zoomed page measures. Painting never changes the page or its
// items: every item is drawn from a display copy.
#include "model/PageMetrics.h"
#include "platform/Types.h"

#include <QImage>
#include <QPoint>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CoverPage;
class DeviceContext;
class LabelItem;

// Where the zoomed page lies in the view. Per axis: when the client area is larger than the
// page (and not in print mode) the page is centred in it with integer halves; otherwise it
// starts at 0 and the view scrolls over the page only.
struct PageLayout {
    Size extent; // the larger of client area and page per axis; the page alone in print mode
    int originX = 0, originY = 0; // the page's top-left corner in display coordinates
    int centreX = 0, centreY = 0; // the page's centre (integer halves)

    static PageLayout Compute(Size client, const PageMetrics& display, bool printMode);
    friend bool operator==(const PageLayout&, const PageLayout&) = default;
};

// What one paint shows.
struct PageScene {
    const CoverPage* page = nullptr;
    int zoom = 1;        // a power of two
    PageMetrics metrics; // the page's sizes in display pixels
    PageLayout layout;
    QPoint scroll; // the display point shown at the surface's top-left pixel
    int selectedIndex = -1;
    bool hideSelection = false;
    bool printMode = false; // white outside, the disc's corners stay paper
};

class PageRenderer {
public:
    static constexpr COLORREF kOutsideColor = RGB(225, 225, 253);
    static constexpr COLORREF kPaperColor = RGB(255, 255, 255);

    // Paints the window of the scene onto the whole of dc. Without a page the window shows
    // the outside colour. The clip and drawing state of dc are left as they were found.
    static void Paint(DeviceContext& dc, const PageScene& scene);
};

// Paints scenes onto images in horizontal bands at the same time, on threads of its own
// that live as long as it does, so that each keeps its font and glyph caches from one paint
// to the next. Every band paints only its rows, from its own copies of the items: the pixels
// are those of PageRenderer::Paint over the whole image. One painter serves one caller at a
// time.
class BandPainter {
public:
    // threads: the bands a large image is cut into at most (0: one per processor).
    explicit BandPainter(int threads = 0);
    ~BandPainter();
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;

    // Paints the window of the scene onto the whole of an RGB32 or ARGB32 image of dpi dots
    // per inch. Small images are painted on the calling thread alone.
    void Paint(QImage& image, const PageScene& scene, int dpi = 96);

private:
    void Work(int band);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::function<void(int band)> job_; // paints one band; set for each paint
    int bands_ = 1;                     // the bands of the current paint
    int pending_ = 0;                   // worker bands of the current paint not yet done
    unsigned generation_ = 0;           // counts paints, so workers see a new one
    bool stop_ = false;
};

// The display transform of an item, applied to a copy that is then drawn: the item scaled
// by zoom about the page's top-left corner (its position, its size by the bottom-right
// corner, and a text's font height), every product truncated toward zero.
void ScaleItemForDisplay(LabelItem& item, int zoom);
// A display copy of item: scaled by zoom, then moved by (dx, dy).
std::unique_ptr<LabelItem> DisplayCopy(const LabelItem& item, int zoom, int dx, int dy);
