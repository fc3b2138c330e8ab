// Painting pages: outlines, holes, cut-outs, backgrounds, selection, centring, print
// renders, zoom, and the page set-up the editor does when a page is shown. Painting is
// checked through the headless renderer on the editor's scene, as the widget paints.
#include "view/PageRenderer.h"

#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/ImageItem.h"
#include "model/ShapeItems.h"
#include "model/TextItem.h"
#include "model/TrackListItem.h"
#include "platform/DeviceContext.h"
#include "tests/common/TestSupport.h"
#include "tests/view/ViewFixtures.h"
#include "view/PrintRender.h"

#include <QBuffer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace viewtest;

namespace {

// Grey must never appear in a rendered page; the centring and print checks assert that it is
// absent from the whole image.
constexpr COLORREF kGrey = RGB(192, 192, 192);
// The renderer's colour for everything that is not page: the area around the page, a disc's hole
// and corners, and slimline cut-outs.
constexpr COLORREF kOutside = PageRenderer::kOutsideColor;

// Rebuilds a COLORREF from the red, green and blue channels and drops alpha, so a pixel compares
// directly with RGB constants such as kRed or kOutside.
COLORREF At(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// Visits every pixel until the first match, so it is linear in the image size and returns false
// for an image with no pixels.
bool Contains(const QImage& img, COLORREF c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (At(img, x, y) == c) return true;
    return false;
}

// What the client area shows of a scene.
QImage Render(const PageScene& scene, Size client) {
    // The image starts black, so any pixel the renderer leaves untouched reads as black. An
    // expected kOutside or white pixel therefore shows that Paint really covered that spot.
    QImage image(client.cx, client.cy, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Both axes are set to 96 dpi, the resolution every screen render in these tests uses.
    DeviceContext dc(image, 96, 96);
    PageRenderer::Paint(dc, scene);
    return image;
}

// Renders exactly what the editor would show: its current scene, scroll and zoom, clipped to its
// client size.
QImage Render(const PageEditor& editor) {
    return Render(editor.Scene(), editor.ClientSize());
}

// Maps a page side to a label type whose document contains that side. Front covers, back covers
// and discs all fall through to StandardCd.
int LabelTypeOf(int side) {
    switch (side) {
    case SlimlineCdInsert: return SlimlineCd;
    case DvdCaseWrap: return StandardDvd;
    case SlimlineDvdCaseWrap: return SlimlineDvd;
    default: return StandardCd;
    }
}

// A red rectangle over the page's whole bounding box.
int Flood(Desk& d) {
    // Uses the design size, not the zoomed metrics, so the rectangle stays in page units at any
    // zoom. The returned index is whatever Add reports.
    return d.Add(std::make_unique<RectangleItem>(0, 0, d.Page().design.width,
                                                 d.Page().design.height, kRed, kRed));
}

// Everything a save would write of the page: its block and every item's record.
Bytes SavedBytes(const CoverPage& page) {
    // The fixed-size page block comes first, then each item's record in item order. Any change to
    // a page field, an item field or the item order therefore changes the bytes.
    Bytes bytes(CoverPageFields::kBlockSize);
    page.WriteBlock(bytes.data());
    for (const auto& item : page.items) {
        const Bytes record = RecordOf(*item);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

} // namespace

// Each case probes one pixel that lies on the outline only while showBorder is set.
TEST(ViewOutline, EachSurfaceDrawsItsOutlineOnlyWithBorders) {
    // onLine takes the metrics so that every probe follows the page's real geometry rather than
    // fixed pixel numbers.
    struct Case {
        int side;
        // A point on the outline, in metrics units, as a function of the metrics.
        Point (*onLine)(const PageMetrics&);
    };
    // The probes cover a front cover's top edge, both spine folds of a back cover, the slimline
    // cut-out edge and spine line, both DVD spine folds, and a disc's outer rim and hole edge.
    const Case cases[] = {
        {FrontCover,
         [](const PageMetrics& m) {
             return Point{m.width / 2, 0};
         }},
        {BackCover,
         [](const PageMetrics& m) {
             return Point{m.spineWidth, 1};
         }},
        {BackCover,
         [](const PageMetrics& m) {
             return Point{m.width - m.spineWidth, 1};
         }},
        {SlimlineCdInsert,
         [](const PageMetrics& m) {
             return Point{m.spineCutoutX, 1};
         }},
        {SlimlineCdInsert,
         [](const PageMetrics& m) {
             return Point{m.spineOffsetX, m.height / 2};
         }},
        {DvdCaseWrap,
         [](const PageMetrics& m) {
             return Point{m.width / 2 - m.spineWidth / 2, 1};
         }},
        {SlimlineDvdCaseWrap,
         [](const PageMetrics& m) {
             return Point{m.width / 2 + m.spineWidth / 2, m.height - 2};
         }},
        {Disc,
         [](const PageMetrics& m) {
             return Point{m.width / 2, 0};
         }},
        {Disc,
         [](const PageMetrics& m) {
             return Point{m.width / 2 - m.holeWidth / 2, m.height / 2};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Desk d(LabelTypeOf(c.side), c.side);
        // A zero width would put every probe at or near the origin and make the check meaningless.
        ASSERT_GT(d.editor.Metrics().width, 0);
        const Point pt = c.onLine(d.editor.Metrics());
        // The probe is read at its metrics coordinates unchanged, so this relies on the desk page
        // being painted from the client origin at zoom 1.
        d.Page().showBorder = 1;
        EXPECT_EQ(At(Render(d.editor), pt.x, pt.y), kBlack);
        d.Page().showBorder = 0;
        // Only "not black" is required with the border off, because whatever lies beneath the line
        // may be background or the outside colour.
        EXPECT_NE(At(Render(d.editor), pt.x, pt.y), kBlack);
    }
}

// The flood covers the whole bounding square, yet the centre and the square's corners still read
// as kOutside, so the hole and the area outside the rim are painted after the items.
TEST(ViewPaint, DiscHoleIsPaintedOverItemsUnlessPrintingFullFace) {
    Desk d(StandardCd, Disc);
    Flood(d);
    const PageMetrics& m = d.editor.Metrics();
    QImage img = Render(d.editor);
    EXPECT_EQ(At(img, m.width / 2, m.height / 2), kOutside);
    EXPECT_EQ(At(img, m.width / 2, 5), kRed); // on the disc
    EXPECT_EQ(At(img, 1, 1), kOutside);       // corner of the bounding square

    // Printing over the inner circle removes both the hole fill and its outline, so the centre and
    // the hole edge both show the red item.
    d.Page().printOverInnerCircle = 1;
    img = Render(d.editor);
    EXPECT_EQ(At(img, m.width / 2, m.height / 2), kRed);
    // No hole outline either.
    EXPECT_EQ(At(img, m.width / 2 - m.holeWidth / 2, m.height / 2), kRed);
}

// The two asserts keep the probes at 2 and 3 pixels inside the cut-outs rather than past them. The
// corners must show kOutside, while the strip between the cut-outs and the area right of
// spineCutoutX show the flood.
TEST(ViewPaint, SlimlineCutOutsNeverShowItems) {
    Desk d(SlimlineCd, SlimlineCdInsert);
    Flood(d);
    const PageMetrics& m = d.editor.Metrics();
    ASSERT_GT(m.spineCutoutX, 4);
    ASSERT_GT(m.spineCutoutY, 4);
    const QImage img = Render(d.editor);
    EXPECT_EQ(At(img, 2, 2), kOutside);
    EXPECT_EQ(At(img, 2, m.height - 3), kOutside);
    EXPECT_EQ(At(img, 2, m.height / 2), kRed);
    EXPECT_EQ(At(img, m.spineCutoutX + 3, 3), kRed);
}

// A quarter of the way down the centre line lies on the disc and takes the background. The two
// corners of the bounding square lie outside the rim and keep kOutside.
TEST(ViewPaint, BackgroundFillsOnlyThePageShape) {
    Desk d(StandardCd, Disc);
    d.Page().backgroundColor = kGreen;
    const PageMetrics& m = d.editor.Metrics();
    const QImage img = Render(d.editor);
    EXPECT_EQ(At(img, m.width / 2, m.height / 4), kGreen);
    EXPECT_EQ(At(img, 1, 1), kOutside);
    EXPECT_EQ(At(img, m.width - 2, m.height - 2), kOutside);
}

// With hasTrackText cleared, the fill at the centre is not drawn and the white page shows through,
// but handles at both corners still mark the selection.
TEST(ViewPaint, HiddenItemsAreSkippedButTheirSelectionShows) {
    Desk d;
    const int i = d.Add(std::make_unique<RectangleItem>(20, 20, 60, 60, kRed, kRed));
    d.Item(i).Data().hasTrackText = 0;
    d.editor.SelectItem(i);
    const QImage img = Render(d.editor);
    EXPECT_EQ(At(img, 40, 40), kWhite);
    EXPECT_EQ(At(img, 20, 20), LabelItem::kHandleColor);
    EXPECT_EQ(At(img, 60, 60), LabelItem::kHandleColor);
}

// The item's corner at the centre falls inside the hole. Before selection the hole covers it; once
// it is selected, the handle there is drawn on top of the hole.
TEST(ViewPaint, SelectionHandlesFollowTheSelectionAndStayVisibleOverTheHole) {
    Desk d(StandardCd, Disc);
    const PageMetrics& m = d.editor.Metrics();
    const int cx = m.width / 2, cy = m.height / 2;
    // An item whose bottom-right corner lies in the hole.
    const int i = d.Add(std::make_unique<RectangleItem>(cx - 60, cy - 60, cx, cy, kRed, kRed));
    EXPECT_EQ(At(Render(d.editor), cx, cy), kOutside);
    d.editor.SelectItem(i);
    EXPECT_EQ(At(Render(d.editor), cx, cy), LabelItem::kHandleColor);
    EXPECT_EQ(At(Render(d.editor), cx - 60, cy - 60), LabelItem::kHandleColor);
    PageScene hidden = d.editor.Scene();
    // hideSelection removes the handles from the scene without changing the editor's selection.
    hidden.hideSelection = true;
    EXPECT_NE(At(Render(hidden, d.editor.ClientSize()), cx - 60, cy - 60), LabelItem::kHandleColor);
    PageScene stale = d.editor.Scene();
    // An out-of-range index must not draw handles or fail; the hole stays kOutside.
    stale.selectedIndex = 99; // no such item
    EXPECT_EQ(At(Render(stale, d.editor.ClientSize()), cx, cy), kOutside);
}

// The client is 101 wider and 51 taller than the page, so the origins are the integer halves 101/2
// = 50 and 51/2 = 25, and centreX is originX plus half the page width.
TEST(ViewPaint, LargerClientAreaCentresThePageWithIntegerHalves) {
    Desk d;
    const int W = d.editor.Metrics().width, H = d.editor.Metrics().height;
    d.editor.SetClientSize({W + 101, H + 51});
    const PageLayout l = d.editor.Layout();
    EXPECT_EQ(l.extent, (Size{W + 101, H + 51}));
    EXPECT_EQ(l.originX, 50);
    EXPECT_EQ(l.originY, 25);
    EXPECT_EQ(l.centreX, 50 + W / 2);
    const QImage img = Render(d.editor);
    EXPECT_EQ(At(img, 10, 10), kOutside);
    // Column 49 is the last one left of the page; column 50 carries the one-pixel border, and (52,
    // 27) is inside the page on white.
    EXPECT_EQ(At(img, 49, 25 + H / 2), kOutside);
    EXPECT_EQ(At(img, 50, 25 + H / 2), kBlack); // the border
    EXPECT_EQ(At(img, 52, 27), kWhite);
    EXPECT_FALSE(Contains(img, kGrey));

    // Narrower than the page: that axis starts at 0 and scrolls over the page.
    d.editor.SetClientSize({W / 2, H + 10});
    // On the narrower axis the extent stays at the page width and the origin is 0, while the
    // taller axis still centres: (H + 10 − H) / 2 = 5.
    EXPECT_EQ(d.editor.Layout().extent, (Size{W, H + 10}));
    EXPECT_EQ(d.editor.Layout().originX, 0);
    EXPECT_EQ(d.editor.Layout().originY, 5);
    // A request for scroll W is clamped to extent minus client, W − W/2. The page's last column W
    // − 1 then lands at client x W − 1 − (W − W/2) = W/2 − 1.
    d.editor.SetScrollPosition({W, 0});
    EXPECT_EQ(d.editor.ScrollPosition(), QPoint(W - W / 2, 0));
    const QImage right = Render(d.editor);
    EXPECT_EQ(At(right, W / 2 - 1, 5 + H / 2), kBlack); // the right border, scrolled into view
}

TEST(ViewPaint, APageWithoutSizeShowsNothingButTheOutside) {
    // A template the catalogue no longer holds gives a page of no size.
    Desk d;
    // Item 9999 is looked up in the template catalogue; when it is not found, applying the
    // template leaves the page with zero metrics.
    d.Page().templateId = 9999;
    d.editor.ApplyPageTemplate();
    ASSERT_EQ(d.editor.Metrics().width, 0);
    Flood(d);
    // A rectangle reaching well beyond the client area must be clipped away as well, not only the
    // flood.
    d.AddRect(-50, -50, 500, 500);
    d.editor.SelectItem(-1);
    // Sampling every seventh pixel of a 200 by 150 client is enough to find any item that escaped
    // the zero-size page.
    const QImage img = Render(PageScene{d.editor.Scene()}, Size{200, 150});
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            ASSERT_EQ(At(img, x, y), kOutside) << x << "," << y;
}

TEST(ViewPaint, WithoutAPageTheWindowShowsTheOutside) {
    // An editor with no page still paints its client area, entirely in the outside colour.
    PageEditor editor;
    editor.SetClientSize({40, 30});
    const QImage img = Render(editor);
    EXPECT_EQ(At(img, 0, 0), kOutside);
    EXPECT_EQ(At(img, 39, 29), kOutside);
}

TEST(ViewPaint, PaintingChangesNothingThatIsSaved) {
    Desk d(StandardCd, Disc);
    d.AddRect(10, 20, 90, 60);
    d.AddPicture(40, 50);
    d.Add(LaidOutText(30, 30, "Title", testsupport::ArialFont(12)));
    d.editor.EnsureTrackList();
    TrackListItem* list = d.editor.TrackList();
    // The row is appended after the last layout, so the listing has a layout pending, and painting
    // must neither perform that layout nor save its result.
    list->ClearTracks();
    list->AppendTrack("1", "Appended after the last layout", "", "", "");
    list->Data().hasTrackText = 1;
    d.editor.SelectItem(0);
    const Bytes before = SavedBytes(d.Page());
    // zoom takes the values 1, 2 and 4, so there are three passes. Each pass renders twice, zooms
    // in, resizes the client and scrolls, so painting runs at several zooms and scroll offsets.
    for (int zoom = 1; zoom <= 4; zoom *= 2) {
        Render(d.editor);
        Render(d.editor);
        d.editor.ZoomIn();
        d.editor.SetClientSize({700, 500});
        d.editor.SetScrollPosition({37, 91});
    }
    EXPECT_EQ(SavedBytes(d.Page()), before);
    // The pending layout surviving every render shows that painting only reads the listing.
    EXPECT_TRUE(list->LayoutPending()); // only its owner lays it out, never a paint
}

TEST(ViewPrint, PrintModePaintsOnWhitePaperAtThePrintScale) {
    Desk d(StandardCd, Disc);
    Flood(d);
    d.editor.SelectItem(0);
    const PageMetrics design = d.Page().design;
    PrintRender plan;
    // printScaleExponent 1 matches a scale of 2^1 = 2. The bitmap is therefore twice the design
    // size on each axis.
    plan.printMetrics = design.Scaled(2);
    plan.printScaleExponent = 1;
    const Bytes before = SavedBytes(d.Page());
    const QImage img = RenderPageForPrint(d.Page(), plan, 300);
    ASSERT_EQ(img.size(), QSize(design.width * 2, design.height * 2));
    // On paper, the disc's corners and hole are white instead of kOutside. The selected item's
    // handles and the screen-only greys must not appear at all.
    EXPECT_EQ(At(img, 1, 1), kWhite);                              // corner of the disc's square
    EXPECT_EQ(At(img, img.width() / 2, img.height() / 2), kWhite); // the hole
    // y = 12 in the doubled bitmap corresponds to design row 6, which is already inside the disc
    // rim.
    EXPECT_EQ(At(img, img.width() / 2, 12), kRed);                 // items at twice the size
    EXPECT_FALSE(Contains(img, kOutside));
    EXPECT_FALSE(Contains(img, kGrey));
    EXPECT_FALSE(Contains(img, LabelItem::kHandleColor));
    // Neither the page nor the editor's state changed.
    EXPECT_EQ(SavedBytes(d.Page()), before);
    EXPECT_EQ(d.Page().design, design);
    EXPECT_EQ(d.editor.Zoom(), 1);
    EXPECT_EQ(d.editor.Metrics(), design);
}

TEST(ViewPrint, ABitmapBeyondTheCapIsNotMade) {
    Desk d(StandardCd, Disc);
    PrintRender plan;
    // At 64 times the design size the bitmap would exceed kMaxPrintBitmapBytes, so
    // RenderPageForPrint returns a null image rather than allocating it.
    plan.printMetrics = d.Page().design.Scaled(64);
    EXPECT_TRUE(RenderPageForPrint(d.Page(), plan, 300).isNull());
    // Empty print metrics give no bitmap either.
    plan.printMetrics = PageMetrics{};
    EXPECT_TRUE(RenderPageForPrint(d.Page(), plan, 300).isNull());
}

TEST(ViewPrint, BitmapDoublesUntilItReachesThePrinterSizeWithinTheCap) {
    // mm is the label's side length, design its design-unit size, dpi the printer resolution,
    // labelPx the label in printer pixels, and bitmap and exponent the expected result.
    struct Case {
        double mm;
        int design;
        int dpi;
        int labelPx;
        int bitmap;
        int exponent;
    };
    const Case cases[] = {
        {120, 372, 600, 2835, 2976, 3}, // 2976² × 4 = 35,426,304 bytes
        {120, 372, 96, 454, 744, 1},
        {120, 372, 30, 142, 372, 0},     // the design size already suffices
        {120, 372, 1200, 5670, 2976, 3}, // one more doubling would pass the cap
        {120, 0, 600, 2835, 0, 0},       // no design size: no doubling at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        CoverPageFields f;
        f.width = f.height = c.mm;
        f.holeWidth = f.holeHeight = 15;
        f.design.width = f.design.height = c.design;
        // Take 600 dpi: the design size 372 doubles to 744, 1488 and 2976, which is the first size
        // of at least 2835, so exponent 3. At 96 dpi a single doubling to 744 already passes 454.
        const PrintRender r = ComputePrintRender(f, c.dpi, c.dpi);
        EXPECT_EQ(r.labelWidth, c.labelPx);
        EXPECT_EQ(r.printMetrics.width, c.bitmap);
        EXPECT_EQ(r.printMetrics.height, c.bitmap);
        EXPECT_EQ(r.printScaleExponent, c.exponent);
        // Four bytes per pixel, computed in 64 bits so the product cannot overflow int.
        EXPECT_LE(std::int64_t{r.printMetrics.width} * r.printMetrics.height * 4,
                  PrintRender::kMaxPrintBitmapBytes);
        // The hole check is skipped when either size is zero, because labelPx is the divisor.
        // Otherwise the hole is scaled from printer pixels into bitmap pixels by bitmap / labelPx
        // and truncated.
        if (c.labelPx > 0 && c.bitmap > 0) {
            EXPECT_EQ(r.printMetrics.holeWidth, static_cast<int>(MillimetresToPixels(15, c.dpi) *
                                                                 double(c.bitmap) / c.labelPx));
        }
    }
}

// Zooming out at 1 changes nothing. Two zoom-ins give 4, so each step doubles, and the metrics are
// always the zoom-1 metrics scaled exactly.
TEST(ViewZoom, ZoomStaysBetweenOneAndTheCapAndIsExact) {
    Desk d(StandardCd, BackCover);
    const PageMetrics one = d.editor.Metrics();
    QSignalSpy extent(&d.editor, &PageEditor::extentChanged);
    d.editor.ZoomOut();
    EXPECT_EQ(d.editor.Zoom(), 1);
    EXPECT_EQ(d.editor.Metrics(), one);
    d.editor.ZoomIn();
    d.editor.ZoomIn();
    EXPECT_EQ(d.editor.Zoom(), 4);
    EXPECT_EQ(d.editor.Metrics(), one.Scaled(4));
    // extentChanged must fire at least for each of the two zoom-ins.
    EXPECT_GE(extent.count(), 2);
    for (int i = 0; i < 10; ++i)
        d.editor.ZoomIn();
    EXPECT_EQ(d.editor.Zoom(), PageEditor::kMaxZoom);
    EXPECT_EQ(d.editor.Metrics(), one.Scaled(PageEditor::kMaxZoom));
    // At the cap, further zoom-ins are ignored and the ZoomIn command reports itself disabled.
    EXPECT_FALSE(d.editor.IsCommandEnabled(cmd::ZoomIn));
    for (int i = 0; i < 10; ++i)
        d.editor.ZoomOut();
    EXPECT_EQ(d.editor.Zoom(), 1);
    EXPECT_EQ(d.editor.Metrics(), one);

    // With no page, zooming in is ignored and the metrics stay empty.
    PageEditor empty;
    empty.ZoomIn();
    EXPECT_EQ(empty.Zoom(), 1);
    EXPECT_EQ(empty.Metrics(), PageMetrics{});
}

TEST(ViewZoom, FortyZoomsInAndOutLeaveEveryItemAsItWas) {
    Desk d;
    d.Add(std::make_unique<LineItem>(10, 12, 90, 47, kRed, 0));
    // The line is drawn right to left, so scaling must keep its start and end points in order.
    d.Add(std::make_unique<LineItem>(90, 12, 10, 47, kRed, 0)); // drawn right to left
    d.Add(std::make_unique<EllipseItem>(13, 17, 71, 53, kRed, kGreen));
    d.Add(std::make_unique<CircleItem>(33, 41, 25, kRed, kGreen));
    d.Add(std::make_unique<RectangleItem>(5, 7, 55, 31, kRed, kGreen));
    auto pen = std::make_unique<FreehandItem>(20, 20, kRed);
    pen->Resize(0, 27, 33);
    pen->Resize(0, 41, 29);
    d.Add(std::move(pen));
    auto tri = std::make_unique<TriangleItem>(30, 30, kRed, kGreen);
    tri->Resize(0, 70, 35);
    tri->Resize(0, 45, 77);
    d.Add(std::move(tri));
    d.Add(std::make_unique<TextItem>(11, 13, 120, 40, kBlack, kBlack, "Title",
                                     TrackListItem::DefaultFont()));
    d.AddPicture(60, 70);
    // A damaged item far out, where scaling saturates the int range.
    d.AddRect(2'000'000'000, -2'000'000'000, 2'100'000'000, -1'900'000'000);
    d.editor.EnsureTrackList();
    d.editor.SelectItem(2);

    const Bytes before = SavedBytes(d.Page());
    d.editor.SetClientSize({640, 480});
    // The scroll grows with i by 97 and 53 so that each render looks at a different part of the
    // zoomed page; the scroll is clamped to the extent.
    for (int i = 0; i < 40; ++i) {
        d.editor.ZoomIn();
        d.editor.SetScrollPosition({i * 97, i * 53});
        Render(d.editor);
    }
    for (int i = 0; i < 40; ++i) {
        d.editor.ZoomOut();
        Render(d.editor);
    }
    EXPECT_EQ(d.editor.Zoom(), 1);
    // Forty zoom-ins past the cap and forty zoom-outs must end at zoom 1, with every saved field
    // as before, so paint and zoom only ever scale display copies.
    EXPECT_EQ(SavedBytes(d.Page()), before);
}

TEST(ViewZoom, EveryZoomShowsTheZoomOnePaintScaledInItsWindow) {
    Desk d;
    d.Page().showBorder = 0; // a one-pixel outline does not scale
    d.Page().backgroundColor = RGB(240, 250, 200);
    const PageMetrics& m = d.editor.Metrics();
    const int W = m.width, H = m.height;
    d.Add(std::make_unique<RectangleItem>(3, 5, W / 2, H / 3, kRed, kRed));
    d.Add(std::make_unique<RectangleItem>(W / 3, H / 4, W - 7, H - 9, kBlue, kBlue));
    d.Add(std::make_unique<RectangleItem>(W - 20, H - 20, W + 30, H + 30, kGreen, kGreen));
    d.AddPicture(W / 5, H / 2);
    // The reference holds the whole page at zoom 1 and is rendered at the desk's own client size.
    const QImage reference = Render(d.editor); // the whole page at zoom 1

    const Size window{320, 240};
    for (int zoom = 2; zoom <= PageEditor::kMaxZoom; zoom *= 2) {
        d.editor.ZoomIn();
        // ZoomIn is still called on every pass so the editor stays in step with zoom. Only 4, 16
        // and 32 are compared, to limit the per-pixel work.
        if (zoom != 4 && zoom != 16 && zoom != 32) continue;
        d.editor.SetClientSize(window);
        for (const QPoint scroll :
             {QPoint(0, 0), QPoint(W * zoom / 3, H * zoom / 2), QPoint(W * zoom, H * zoom)}) {
            SCOPED_TRACE(testing::Message()
                         << "zoom " << zoom << " at " << scroll.x() << "," << scroll.y());
            d.editor.SetScrollPosition(scroll);
            const QPoint s = d.editor.ScrollPosition();
            const QImage shown = Render(d.editor);
            int differing = 0;
            for (int y = 0; y < window.cy; ++y)
                for (int x = 0; x < window.cx; ++x)
                    if (At(shown, x, y) != At(reference, (s.x() + x) / zoom, (s.y() + y) / zoom))
                        ++differing;
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(ViewZoom, ItemsAreDrawnAtTheZoomedPositions) {
    Desk d;
    d.Add(std::make_unique<RectangleItem>(10, 10, 20, 20, kRed, kRed));
    // DisplayCopy scales by 4, then offsets x by 3 and y by 5: 10 × 4 + 3 = 43, 10 × 4 + 5 = 45,
    // 20 × 4 + 3 = 83, 20 × 4 + 5 = 85. The original item's rect stays 10 to 20.
    const std::unique_ptr<LabelItem> copy = DisplayCopy(d.Item(0), 4, 3, 5);
    EXPECT_EQ(copy->GetRect(), (Rect{43, 45, 83, 85}));
    EXPECT_EQ(d.Item(0).GetRect(), (Rect{10, 10, 20, 20}));
    d.editor.ZoomIn();
    d.editor.ZoomIn();
    // At zoom 4 with a client exactly the page's size, the item covers pixels 40 to 80, so 60 is
    // red while 38 and 82 lie just outside it on white.
    d.editor.SetClientSize({d.editor.Metrics().width, d.editor.Metrics().height});
    const QImage img = Render(d.editor);
    EXPECT_EQ(At(img, 60, 60), kRed);
    EXPECT_EQ(At(img, 38, 60), kWhite);
    EXPECT_EQ(At(img, 82, 60), kWhite);
}

TEST(ViewPages, SwitchingSetsThePageUpOnce) {
    Desk d(StandardCd, Disc);
    int back = d.PageIndexOf(BackCover), front = d.PageIndexOf(FrontCover);
    ASSERT_GE(back, 0);
    ASSERT_GE(front, 0);
    QSignalSpy tools(&d.editor, &PageEditor::toolsStateChanged);
    QSignalSpy switched(&d.editor, &PageEditor::pageSwitched);

    // The zoom and the selection set before the switch must both be reset by SwitchToPage.
    d.editor.ZoomIn();
    Flood(d);
    d.editor.SelectItem(0);
    d.editor.SwitchToPage(back);
    EXPECT_EQ(d.editor.Page(), d.doc.Pages()[back].get());
    EXPECT_EQ(d.editor.Zoom(), 1);
    EXPECT_EQ(d.editor.SelectedIndex(), -1);
    EXPECT_EQ(d.editor.Metrics(), d.Page().design);
    // Exactly one toolsStateChanged and one pageSwitched signal per switch, and pageSwitched
    // carries the new page index.
    EXPECT_EQ(tools.count(), 1);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.front().front().toInt(), back);
    ASSERT_EQ(d.Page().items.size(), 2u);
    // Showing a back cover for the first time adds two spine texts and records this in
    // spineTextsCreated.
    EXPECT_TRUE(d.Page().spineTextsCreated);
    const PageMetrics& m = d.editor.Metrics();
    // The spine texts stand upright in the middle of their spines.
    for (int i = 0; i < 2; ++i) {
        const Rect r = d.Item(i).GetRect();
        EXPECT_EQ(d.Item(i).GetKind(), static_cast<int>(ItemKind::Text));
        EXPECT_GT(r.Height(), r.Width());
        // Item 0 belongs on the left spine and item 1 on the right one; centres may differ by one
        // pixel because of integer halving.
        const int cx = i == 0 ? m.spineWidth / 2 : m.width - m.spineWidth / 2;
        EXPECT_LE(std::abs((r.left + r.right) / 2 - cx), 1);
        EXPECT_LE(std::abs((r.top + r.bottom) / 2 - m.spineHeight / 2), 1);
    }
    // The left text turns by −90 degrees and the right one by 90, so both read upright along their
    // spines.
    EXPECT_EQ(d.Item(0).Data().rotation, -90.0);
    EXPECT_EQ(d.Item(1).Data().rotation, 90.0);

    d.editor.SwitchToPage(front);
    // Leaving and coming back must not add the spine texts again; the count stays 2.
    EXPECT_TRUE(d.Page().items.empty()); // a front cover has no spine
    d.editor.SwitchToPage(back);
    EXPECT_EQ(d.Page().items.size(), 2u);

    // Out of range: nothing changes.
    d.editor.SwitchToPage(7);
    d.editor.SwitchToPage(-1);
    EXPECT_EQ(d.editor.Page(), d.doc.Pages()[back].get());

    PageEditor detached;
    // An editor with no document ignores the switch and keeps no page.
    detached.SwitchToPage(0);
    EXPECT_EQ(detached.Page(), nullptr);
}

TEST(ViewPages, DvdWrapGetsOneCentredSpineText) {
    Desk d(StandardDvd, DvdCaseWrap);
    ASSERT_EQ(d.Page().items.size(), 1u);
    const Rect r = d.Item(0).GetRect();
    // Centring uses integer halves of the page width and spine height minus half the text's own
    // size.
    EXPECT_EQ(r.left, d.editor.Metrics().width / 2 - r.Width() / 2);
    EXPECT_EQ(r.top, d.editor.Metrics().spineHeight / 2 - r.Height() / 2);
}

TEST(ViewPages, TrackRowsFollowTheUserFromPageToPage) {
    Desk d(StandardCd, Disc);
    d.editor.EnsureTrackList();
    TrackListItem* disc = d.editor.TrackList();
    ASSERT_NE(disc, nullptr);
    // A disc listing gets alignment 1 and trackLayout 0 and spans the whole design box.
    EXPECT_EQ(disc->Data().alignment, 1);
    EXPECT_EQ(disc->Data().trackLayout, 0);
    const PageMetrics& design = d.Page().design;
    EXPECT_EQ(disc->GetRect(), (Rect{0, 0, design.width, design.height}));
    // Where it was laid out, kept with it: the page and its hole in design units.
    EXPECT_EQ(disc->Data().layoutFrame, (Rect{0, 0, design.width, design.height}));
    EXPECT_EQ(
        disc->Data().holeFrame,
        (Rect{design.width / 2 - design.holeWidth / 2, design.height / 2 - design.holeHeight / 2,
              design.width / 2 + design.holeWidth / 2, design.height / 2 + design.holeHeight / 2}));
    disc->ClearTracks();
    disc->AppendTrack("1", "Intro", "Band", "Album", "3:01");
    disc->AppendTrack("2", "Outro", "Band", "Album", "4:20");
    // A listing already exists, so this call must not add a second item.
    d.editor.EnsureTrackList(); // already there: nothing more
    EXPECT_EQ(d.Page().items.size(), 1u);

    ASSERT_TRUE(d.Show(FrontCover));
    TrackListItem* front = d.editor.TrackList();
    ASSERT_NE(front, nullptr);
    // A listing created on another page starts hidden, uses alignment 0 and layout 1, and is laid
    // out at once for the rows copied from the disc.
    EXPECT_EQ(front->Data().hasTrackText, 0); // created hidden
    EXPECT_EQ(front->Data().alignment, 0);
    EXPECT_EQ(front->Data().trackLayout, 1);
    EXPECT_FALSE(front->LayoutPending()); // laid out for the rows it was given
    const int W = d.Page().design.width;
    // Its top-left corner is inset by a 25th of the page width on both axes, for example 372 / 25
    // = 14.
    EXPECT_EQ(front->GetRect().left, W / 25);
    EXPECT_EQ(front->GetRect().top, W / 25);
    ASSERT_EQ(front->Data().trackCount, 2);
    EXPECT_EQ(front->GetTrackField(1, TrackTitle), "Outro");
    EXPECT_EQ(front->GetTrackField(0, TrackLength), "3:01");
    EXPECT_EQ(front->GetTrackField(0, TrackAlbum), "Album");

    // Edits on this page travel back to the disc, whose listing keeps being shown.
    front->AppendTrack("3", "Encore", "", "", "");
    ASSERT_TRUE(d.Show(Disc));
    EXPECT_EQ(d.editor.TrackList(), disc);
    EXPECT_EQ(disc->Data().hasTrackText, 1);
    ASSERT_EQ(disc->Data().trackCount, 3);
    EXPECT_EQ(disc->GetTrackField(2, TrackTitle), "Encore");
}

TEST(ViewPages, DamagedTrackListIndexGetsANewListing) {
    Desk d(StandardCd, Disc);
    // An index naming no item leads EnsureTrackList to make a new listing and reset the index to
    // it, here 0 on an otherwise empty page.
    d.Page().trackListIndex = 5; // names no item
    d.editor.EnsureTrackList();
    ASSERT_NE(d.editor.TrackList(), nullptr);
    EXPECT_EQ(d.Page().trackListIndex, 0);
    d.AddRect(0, 0, 5, 5);
    // When the index names an item of another kind, TrackList returns null instead of that item,
    // and painting must still succeed.
    d.Page().trackListIndex = 1; // names an item that is no listing
    EXPECT_EQ(d.editor.TrackList(), nullptr);
    EXPECT_NO_FATAL_FAILURE(Render(d.editor));
}

TEST(ViewPaint, PaintingInBandsGivesTheSamePixelsAsOneSurface) {
    Desk d(StandardCd, Disc);
    const PageMetrics& m = d.editor.Metrics();
    d.Add(std::make_unique<EllipseItem>(5, 9, m.width - 20, m.height / 2, kRed, kGreen));
    d.Add(std::make_unique<LineItem>(0, 0, m.width, m.height, kBlue, 0));
    auto tri = std::make_unique<TriangleItem>(30, 200, kBlack, kBlue);
    tri->Resize(0, 300, 230);
    tri->Resize(0, 120, 400);
    d.Add(std::move(tri));
    d.Add(LaidOutText(60, 150, "Across\nthe bands", testsupport::ArialFont(-30)));
    d.AddPicture(100, 250);
    d.editor.SelectItem(1);
    // The while loop zooms in from the current zoom, so the second pass reaches 4 without
    // resetting.
    for (const int zoom : {1, 4}) {
        SCOPED_TRACE(zoom);
        while (d.editor.Zoom() < zoom)
            d.editor.ZoomIn();
        d.editor.SetClientSize({700, 900});
        d.editor.SetScrollPosition({zoom * 40, zoom * 60});
        const QImage one = Render(d.editor);
        for (const int threads : {2, 3, 7}) {
            // Each thread count splits the 900-row surface into bands differently; the result must
            // match the single-surface render bit for bit.
            BandPainter painter(threads);
            // A second paint with the same painter shows it keeps no state from one paint to the
            // next that could change pixels.
            for (int again = 0; again < 2; ++again) { // the same painter, paint after paint
                QImage banded(700, 900, QImage::Format_RGB32);
                painter.Paint(banded, d.editor.Scene());
                EXPECT_TRUE(banded == one) << threads << " threads";
            }
        }
        // A smaller window scrolled further shows the same pixels where the two overlap.
        PageScene moved = d.editor.Scene();
        // Scrolling a further 37 by 53 in a 400 by 500 window must reproduce exactly that
        // sub-rectangle of the full render.
        moved.scroll += QPoint(37, 53);
        const QImage window = Render(moved, Size{400, 500});
        EXPECT_TRUE(window == one.copy(37, 53, 400, 500));
    }
}
