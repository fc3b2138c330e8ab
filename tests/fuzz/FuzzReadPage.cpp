// libFuzzer entry point for reading a page record from untrusted bytes. Besides the
// sanitizers' checks: every item read is drawn and hit-tested as the view does it, so
// damaged geometry, fonts and pictures stay defined and bounded there too; and whatever a
// read keeps writes a page that reads back completely and writes the very same bytes again.
#include "model/CoverPage.h"
#include "model/ItemRecord.h"
#include "platform/DeviceContext.h"
#include "tests/fuzz/FuzzQtStart.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

QByteArray Write(const CoverPage& page, bool& ok) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    ok = page.WritePage(out);
    return bytes;
}

// Points worth hit-testing for an item: its corners and centre, the surface's corners, and
// the far ends of the coordinate range.
std::vector<Point> ProbePoints(const Rect& r) {
    const auto mid = [](std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>((std::int64_t{a} + b) / 2);
    };
    return {{r.left, r.top},
            {r.right, r.bottom},
            {r.right, r.top},
            {r.left, r.bottom},
            {mid(r.left, r.right), mid(r.top, r.bottom)},
            {0, 0},
            {63, 63},
            {INT_MIN, INT_MIN},
            {INT_MAX, INT_MAX}};
}

// Paints the item as the view does, twice (filled, then outlined) inside a page clip, and
// its handles; then asks every hit-test about the probe points.
void DrawAndHitTest(LabelItem& item, DeviceContext& dc) {
    const int saved = dc.SaveDC();
    dc.SelectClipRgn(regions::Ellipse({-8, -8, 72, 72}));
    item.Draw(dc, false);
    dc.SelectClipRgn(regions::Ellipse({-8, -8, 72, 72}));
    item.Draw(dc, true);
    dc.SelectClipRgn(nullptr);
    item.DrawHandles(dc);
    dc.RestoreDC(saved);

    const Rect r = item.GetRect();
    for (const Point& p : ProbePoints(r)) {
        static_cast<void>(item.HitTest(p.x, p.y));
        Check(item.HitTestHandle(r.Normalized(), p) <= LabelItem::NoHandle);
        static_cast<void>(item.HandleModeAt(p.x, p.y));
        static_cast<void>(LabelItem::HitTestBorder(r, p));
    }
}

QImage* gSurface = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::StartHeadlessQt(argc, argv); // text items draw with fonts
    gSurface = new QImage(64, 64, QImage::Format_RGB32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QBuffer in;
    in.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    in.open(QIODevice::ReadOnly);
    CoverPage page(Disc, LabelTemplate{}, StandardCd);
    page.ReadPage(in);
    Check(page.items.size() <= kMaxItemsPerPage);
    for (const auto& item : page.items)
        Check(item != nullptr);

    gSurface->fill(Qt::white);
    DeviceContext dc(*gSurface);
    for (const auto& item : page.items)
        DrawAndHitTest(*item, dc);

    // Every item read writes a record no larger than the one it came from, so the page
    // always writes.
    bool written = false;
    const QByteArray first = Write(page, written);
    Check(written);

    QBuffer again;
    again.setData(first);
    again.open(QIODevice::ReadOnly);
    CoverPage reread(Disc, LabelTemplate{}, StandardCd);
    Check(reread.ReadPage(again));
    Check(again.atEnd());
    Check(reread.items.size() == page.items.size());
    for (std::size_t i = 0; i < page.items.size(); ++i)
        Check(reread.items[i]->GetKind() == page.items[i]->GetKind());
    bool rewritten = false;
    Check(Write(reread, rewritten) == first && rewritten);
    return 0;
}
