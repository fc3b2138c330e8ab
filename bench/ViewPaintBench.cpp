// Painting a busy back cover as every repaint of the label view does: 200 items (shapes,
// 20 texts, 5 pictures of 2000 x 2000) into a full-HD client area, at zoom 1, 4 and 16, and
// one step of a drag. The page renderer and editor are headless: no widgets are involved.
#include "bench/BusyProject.h"
#include "platform/DeviceContext.h"
#include "view/PageRenderer.h"

#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// A "VmRSS:" or "VmHWM:" figure of this process, in bytes.
std::int64_t ProcStatus(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ')[0].toLongLong() * 1024;
    return -1;
}

// Starts a new peak of the resident set (Linux: "5" to clear_refs resets VmHWM).
bool ResetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

constexpr Size kClient{1920, 1080};

struct BusyBackCover : BusyProject {
    BusyBackCover() : BusyProject(BackCover) { editor.SetClientSize(kClient); }

    // The window over the middle of the zoomed page, where most items show.
    void ScrollToMiddle() {
        const PageMetrics& m = editor.Metrics();
        editor.SetScrollPosition({(m.width - kClient.cx) / 2, (m.height - kClient.cy) / 2});
    }
};

void Paint(benchmark::State& state, int zoom, bool drag, int threads = 0) {
    BusyBackCover cover;
    while (cover.editor.Zoom() < zoom)
        cover.editor.ZoomIn();
    cover.ScrollToMiddle();
    QImage target(kClient.cx, kClient.cy, QImage::Format_RGB32);
    BandPainter painter(threads);
    cover.editor.SelectItem(10);
    QPoint at;
    if (drag) {
        // Grab item 10 by its middle as a press of the Select tool does.
        const Rect r = cover.editor.Page()->items[10]->GetRect();
        at = cover.editor.DesignToClient({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        cover.editor.OnLButtonDown(at);
    }
    // The growth of the resident set while one paint runs: what a paint costs in memory.
    painter.Paint(target, cover.editor.Scene());
    const std::int64_t before = ProcStatus("VmRSS:");
    const bool measured = ResetPeakMemory();
    painter.Paint(target, cover.editor.Scene());
    if (measured) state.counters["paintPeakKiB"] = double(ProcStatus("VmHWM:") - before) / 1024;

    int step = 1;
    for (auto _ : state) {
        if (drag) {
            // One mouse move of a drag: the selected item moves, the view repaints.
            at += QPoint(step, step);
            cover.editor.OnMouseMove(at);
            step = -step;
        }
        painter.Paint(target, cover.editor.Scene());
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_ViewPaintBackCoverZoom1(benchmark::State& s) {
    Paint(s, 1, false);
}
void BM_ViewPaintBackCoverZoom4(benchmark::State& s) {
    Paint(s, 4, false);
}
void BM_ViewPaintBackCoverZoom16(benchmark::State& s) {
    Paint(s, 16, false);
}
void BM_ViewPaintBackCoverZoom32(benchmark::State& s) {
    Paint(s, 32, false);
}
void BM_ViewDragStepBackCover(benchmark::State& s) {
    Paint(s, 1, true);
}
// The same paints on one thread.
void BM_ViewPaintBackCoverOneThread(benchmark::State& s) {
    Paint(s, static_cast<int>(s.range(0)), false, 1);
}

} // namespace

BENCHMARK(BM_ViewPaintBackCoverZoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewPaintBackCoverZoom4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewPaintBackCoverZoom16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewPaintBackCoverZoom32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewDragStepBackCover)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewPaintBackCoverOneThread)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
