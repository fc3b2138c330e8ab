// The page editor driven the way the widget drives it: presses, drags, releases, double
// clicks and keys at client points, tool and edit commands by id, dialogs scripted. No
// widget is involved.
#include "view/PageEditor.h"

#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/ImageItem.h"
#include "model/ItemRecord.h"
#include "model/ShapeItems.h"
#include "model/TextItem.h"
#include "model/TrackListItem.h"
#include "platform/CommandIds.h"
#include "platform/DeviceContext.h"
#include "tests/common/ScriptedUi.h"
#include "tests/common/TestSupport.h"
#include "tests/view/ViewFixtures.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace viewtest;
using testsupport::ArialFont;

// --- drawing ------------------------------------------------------------------------------

TEST(ViewDrawing, EachShapeStartsAtItsInitialSizeFollowsTheDragAndHandsBackToSelect) {
    struct Case {
        cmd::CommandId command;
        ItemKind kind;
        Rect afterPress; // press at (40, 50)
        Rect afterDrag;  // released at (90, 70)
    };
    const Case cases[] = {
        {cmd::LineTool, ItemKind::Line, {40, 50, 43, 53}, {40, 50, 90, 70}},
        {cmd::CircleTool, ItemKind::Circle, {40, 50, 50, 60}, {40, 50, 75, 85}},
        {cmd::EllipseTool, ItemKind::Ellipse, {40, 50, 50, 60}, {40, 50, 90, 70}},
        {cmd::RectangleTool, ItemKind::Rectangle, {40, 50, 45, 55}, {40, 50, 90, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Desk d;
        d.AddRect(0, 0, 5, 5); // the new shape goes on top of what is there
        d.UseColors(kRed, kBlue);
        d.editor.OnCommand(c.command);
        EXPECT_EQ(d.editor.Cursor(), CursorKind::Cross);
        d.Press(40, 50);
        ASSERT_EQ(d.Count(), 2);
        EXPECT_EQ(d.editor.SelectedIndex(), 1);
        EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Creating);
        EXPECT_EQ(d.Item(1).GetKind(), static_cast<int>(c.kind));
        EXPECT_EQ(d.Item(1).GetRect(), c.afterPress);
        EXPECT_EQ(d.Item(1).Data().lineColor, kRed);
        EXPECT_EQ(d.Item(1).Data().fillColor, kBlue);
        EXPECT_TRUE(d.doc.IsModified());

        d.Move(60, 60);
        d.Move(90, 70);
        d.Release(90, 70);
        EXPECT_EQ(d.Item(1).GetRect(), c.afterDrag);
        EXPECT_EQ(d.editor.CurrentTool(), DrawTool::Select);
        EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Idle);
        EXPECT_EQ(d.editor.SelectedIndex(), 1);

        // A plain click keeps the starting size.
        d.editor.OnCommand(c.command);
        d.Press(40, 50);
        d.Release(40, 50);
        ASSERT_EQ(d.Count(), 3);
        EXPECT_EQ(d.Item(2).GetRect(), c.afterPress);
        EXPECT_EQ(d.editor.CurrentTool(), DrawTool::Select);
    }
}

// The Pen tool keeps the pen cursor from the moment it is chosen through the drag. The freehand
// item records the press point first and the release point last, and holds at least three points
// here: the press and the two moves.
TEST(ViewDrawing, PenAddsAPointForEveryMoveWithThePenCursor) {
    Desk d;
    d.UseColors(kGreen, kWhite);
    d.editor.OnCommand(cmd::PenTool);
    EXPECT_EQ(d.editor.Cursor(), CursorKind::Pen);
    d.Press(10, 10);
    d.Move(20, 15);
    EXPECT_EQ(d.editor.Cursor(), CursorKind::Pen);
    d.Move(30, 40);
    d.Release(30, 40);
    ASSERT_EQ(d.Count(), 1);
    // Only the line colour is checked for a freehand item; the fill passed to UseColors is not
    // compared.
    EXPECT_EQ(d.Item(0).GetKind(), static_cast<int>(ItemKind::Freehand));
    EXPECT_EQ(d.Item(0).Data().lineColor, kGreen);
    const std::vector<ItemPoint>& pts = d.Item(0).Data().points;
    ASSERT_GE(pts.size(), 3u);
    EXPECT_EQ(pts.front(), (ItemPoint{10, 10}));
    EXPECT_EQ(pts.back(), (ItemPoint{30, 40}));
    EXPECT_EQ(d.editor.CurrentTool(), DrawTool::Select);
}

// A triangle is built from three clicks. The first two leave it unfinished, in the Triangle tool
// and in Creating mode. Only the third press finishes it.
TEST(ViewDrawing, TriangleTakesThreePressesInItsOwnTool) {
    Desk d;
    d.editor.OnCommand(cmd::TriangleTool);
    d.Click(10, 10);
    EXPECT_TRUE(d.editor.TriangleInProgress());
    d.Move(50, 12); // the edge under construction follows the mouse
    // The cast is valid because the first click already created the triangle as item 0. Its
    // pending point tracks the last move.
    EXPECT_EQ(static_cast<TriangleItem&>(d.Item(0)).PendingPoint(), (Point{50, 12}));
    d.Click(60, 10);
    EXPECT_EQ(d.editor.CurrentTool(), DrawTool::Triangle);
    EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Creating);
    EXPECT_TRUE(d.editor.TriangleInProgress());

    // The third press alone finishes the triangle: the tool returns to Select and the triangle
    // stops being in progress before the release arrives.
    d.Press(30, 50);
    EXPECT_EQ(d.editor.CurrentTool(), DrawTool::Select);
    EXPECT_FALSE(d.editor.TriangleInProgress());
    d.Release(30, 50);
    ASSERT_EQ(d.Count(), 1);
    // Corners are stored in the order they were clicked, in design units.
    EXPECT_EQ(d.Item(0).Data().points, (std::vector<ItemPoint>{{10, 10}, {60, 10}, {30, 50}}));
    EXPECT_EQ(d.editor.SelectedIndex(), 0);
    EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Idle);
}

// Choosing another tool drops only the unfinished triangle at index 1. The rectangle stays at
// index 0, the selection is cleared, and the new tool takes effect at once in Idle mode.
TEST(ViewDrawing, ChoosingAnotherToolDiscardsOnlyTheUnfinishedTriangle) {
    Desk d;
    d.AddRect(10, 10, 40, 40);
    d.editor.OnCommand(cmd::TriangleTool);
    d.Click(50, 50);
    d.Click(90, 50);
    // The triangle item exists from its first click, so the page already holds two items while it
    // is unfinished.
    ASSERT_EQ(d.Count(), 2);
    d.editor.OnCommand(cmd::LineTool);
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Item(0).GetKind(), static_cast<int>(ItemKind::Rectangle));
    EXPECT_FALSE(d.editor.TriangleInProgress());
    EXPECT_EQ(d.editor.SelectedIndex(), -1);
    EXPECT_EQ(d.editor.CurrentTool(), DrawTool::Line);
    EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Idle);

    // A finished triangle stays whatever is chosen next.
    d.editor.OnCommand(cmd::TriangleTool);
    d.Click(50, 50);
    d.Click(90, 50);
    d.Click(70, 90);
    // After the third click the triangle is complete, so choosing the Rectangle tool leaves both
    // items in place.
    d.editor.OnCommand(cmd::RectangleTool);
    EXPECT_EQ(d.Count(), 2);
}

// --- selecting, moving, resizing ----------------------------------------------------------

TEST(ViewSelection, TopmostItemWinsButALowerHandleBeatsAnUpperBody) {
    // Hit testing looks at handles before bodies, so a lower item's handle wins over an upper
    // item's body. Among overlapping bodies, or handles on the same spot, the item added last
    // wins.
    Desk d;
    // AddRect returns the index of the new item, so lower is 0 and upper is 1.
    const int lower = d.AddRect(20, 20, 100, 100);
    const int upper = d.AddRect(50, 50, 150, 150);

    d.Click(70, 70); // inside both bodies
    EXPECT_EQ(d.editor.SelectedIndex(), upper);

    // (100, 100) is the lower rectangle's bottom-right corner and lies inside the upper body (50,
    // 50)-(150, 150); the press starts a resize of the lower item.
    d.Press(100, 100); // the lower item's bottom-right handle, inside the upper body
    EXPECT_EQ(d.editor.SelectedIndex(), lower);
    EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Resizing);
    d.Release(100, 100);

    // (50, 50) is the upper rectangle's top-left corner and lies inside the lower body (20,
    // 20)-(100, 100).
    d.Press(50, 50); // the upper item's handle, inside the lower body
    EXPECT_EQ(d.editor.SelectedIndex(), upper);
    EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Resizing);
    d.Release(50, 50);

    d.Click(300, 300); // nothing there
    EXPECT_EQ(d.editor.SelectedIndex(), -1);

    // Handles on the same spot: the topmost item's handle wins too.
    const int top = d.AddRect(100, 100, 130, 130);
    // The new rectangle's top-left corner coincides with the lower rectangle's bottom-right corner
    // at (100, 100). The new item, index 2, is topmost and takes the press.
    d.Press(100, 100);
    EXPECT_EQ(d.editor.SelectedIndex(), top);
    EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Resizing);
    d.Release(100, 100);
}

// A listing whose track text is hidden ignores presses on its body but can still be grabbed by a
// corner handle, which starts a resize.
TEST(ViewSelection, HiddenTrackListingIsGrabbedOnlyByItsHandles) {
    Desk d;
    d.editor.EnsureTrackList();
    TrackListItem* list = d.editor.TrackList();
    ASSERT_NE(list, nullptr);
    // Four tracks with long titles give the listing a box large enough to press inside, away from
    // its handles.
    for (const char* n : {"1", "2", "3", "4"})
        list->AppendTrack(n, "A title long enough to click on", "Artist", "", "");
    list->MarkForLayout();
    // A 1 by 1 surface at 96 dpi only supplies the device context that MeasureTracks needs to
    // compute the listing's box.
    QImage surface(1, 1, QImage::Format_RGB32);
    DeviceContext dc(surface, 96, 96);
    list->MeasureTracks(dc);
    const Rect r = list->GetRect();
    // Sides above 20 keep the centre far enough from every corner handle that the centre press can
    // hit only the body.
    ASSERT_GT(r.Width(), 20);
    ASSERT_GT(r.Height(), 20);
    const Point c = Centre(r);

    // With hasTrackText cleared, a click at the centre selects nothing.
    list->Data().hasTrackText = 0;
    d.Click(c.x, c.y);
    EXPECT_EQ(d.editor.SelectedIndex(), -1);
    d.Press(r.left, r.top);
    EXPECT_EQ(d.editor.SelectedIndex(), d.Page().trackListIndex);
    EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Resizing);
    d.Release(r.left, r.top);

    // With the text shown again, a press on the body selects the listing and starts a move rather
    // than a resize.
    list->Data().hasTrackText = 1;
    d.Press(c.x, c.y);
    EXPECT_EQ(d.editor.SelectedIndex(), d.Page().trackListIndex);
    EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Moving);
    d.Release(c.x, c.y);
}

// Selecting an item copies its colours into the editor's current colours and tool bar swatches.
// Which colours are taken depends on the item's kind.
TEST(ViewSelection, SelectingAnItemMakesItsColoursCurrent) {
    Desk d;
    // The shape constructors take the line colour before the fill. For the ellipse below, blue
    // becomes the line colour and green the fill.
    d.Add(std::make_unique<LineItem>(10, 10, 60, 10, kGreen, kRed));
    d.Add(std::make_unique<EllipseItem>(10, 100, 60, 150, kBlue, kGreen));
    d.Add(LaidOutText(10, 200, "Title", ArialFont(12)));
    // The text's fill is set to red directly, so selecting it can be told apart from the ellipse's
    // green fill.
    d.Items().back()->Data().fillColor = kRed;

    d.Click(35, 10);
    EXPECT_EQ(d.editor.LineColor(), kGreen);
    EXPECT_EQ(d.editor.FillColor(), RGB(255, 255, 255)); // a line has no fill to take
    // For a line the fill button is hidden while the outline button is shown.
    EXPECT_FALSE(d.editor.ToolsBar().fillButtonShown);
    EXPECT_TRUE(d.editor.ToolsBar().outlineButtonShown);

    d.Click(35, 125);
    EXPECT_EQ(d.editor.LineColor(), kBlue);
    EXPECT_EQ(d.editor.FillColor(), kGreen);
    EXPECT_EQ(d.editor.ToolsBar().outlineSwatch, kBlue);
    EXPECT_EQ(d.editor.ToolsBar().fillSwatch, kGreen);

    const Point t = Centre(d.Item(2).GetRect());
    d.Click(t.x, t.y);
    // For a text the fill doubles as its text colour, so both read red. The line colour keeps the
    // ellipse's blue, and the outline button is hidden.
    EXPECT_EQ(d.editor.TextColor(), kRed);
    EXPECT_EQ(d.editor.FillColor(), kRed);
    EXPECT_EQ(d.editor.LineColor(), kBlue);
    EXPECT_FALSE(d.editor.ToolsBar().outlineButtonShown);
}

// The drag from (40, 40) to (55, 47) travels 15 across and 7 down, so (20, 20, 60, 60) becomes
// (35, 27, 75, 67). The item stays selected and the editor returns to Idle.
TEST(ViewSelection, DragMovesTheSelectionByTheMouseTravel) {
    Desk d;
    d.AddRect(20, 20, 60, 60);
    d.Drag({40, 40}, {55, 47});
    EXPECT_EQ(d.Item(0).GetRect(), (Rect{35, 27, 75, 67}));
    EXPECT_EQ(d.editor.SelectedIndex(), 0);
    EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Idle);
    EXPECT_TRUE(d.doc.IsModified());
}

// Each row presses one corner of (20, 20, 60, 60) and drags it, and only the two edges meeting at
// that corner follow. Top-left and bottom-right show the NW-SE cursor, the other corners the NE-SW
// one. For example, (60, 20) dragged to (70, 12) gives right 70 and top 12, while left 20 and
// bottom 60 stay.
TEST(ViewSelection, EachCornerHandleResizesByItsOwnCorner) {
    struct Case {
        Point grab;
        CursorKind cursor;
        Point to;
        Rect expected;
    };
    const Case cases[] = {
        {{20, 20}, CursorKind::SizeNwse, {10, 12}, {10, 12, 60, 60}},
        {{60, 20}, CursorKind::SizeNesw, {70, 12}, {20, 12, 70, 60}},
        {{20, 60}, CursorKind::SizeNesw, {10, 70}, {10, 20, 60, 70}},
        {{60, 60}, CursorKind::SizeNwse, {70, 75}, {20, 20, 70, 75}},
    };
    for (const Case& c : cases) {
        // The grab point labels each row's failure messages.
        SCOPED_TRACE(testing::Message() << c.grab.x << "," << c.grab.y);
        Desk d;
        d.AddRect(20, 20, 60, 60);
        d.Press(c.grab.x, c.grab.y);
        EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Resizing);
        EXPECT_EQ(d.editor.Cursor(), c.cursor);
        d.Move(c.to.x, c.to.y);
        d.Release(c.to.x, c.to.y);
        EXPECT_EQ(d.Item(0).GetRect(), c.expected);
        EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Idle);
    }
}

// A handle drag changes nothing on a text or a listing. The text's corner is pulled 40 right and
// 30 down, the listing's pushed 25 up and left, and both boxes stay as they were.
TEST(ViewSelection, TextsAndListingsAreNotResizedByTheirHandles) {
    Desk d;
    d.Add(LaidOutText(150, 250, "Fixed size", ArialFont(12)));
    const Rect text = d.Item(0).GetRect();
    d.Drag({text.right, text.bottom}, {text.right + 40, text.bottom + 30});
    EXPECT_EQ(d.Item(0).GetRect(), text);

    // EnsureTrackList gives the page a listing if it has none, so TrackList is checked for null
    // before use.
    d.editor.EnsureTrackList();
    TrackListItem* list = d.editor.TrackList();
    ASSERT_NE(list, nullptr);
    const Rect before = list->GetRect();
    d.Drag({before.right, before.bottom}, {before.right - 25, before.bottom - 25});
    EXPECT_EQ(list->GetRect(), before);
}

// Without Ctrl an arrow shifts the whole box by one unit. With Ctrl it moves only the right or
// bottom edge by one unit: Left and Up shrink, Right and Down grow. Each row is checked on both a
// rectangle and a circle.
TEST(ViewKeys, ArrowsNudgeAndCtrlArrowsResizeTheSelection) {
    struct Case {
        ArrowKey key;
        bool control;
        Rect rectangle; // from (20, 20, 60, 60)
        Rect circle;    // from (20, 20, 30, 30)
    };
    const Case cases[] = {
        {ArrowKey::Left, false, {19, 20, 59, 60}, {19, 20, 29, 30}},
        {ArrowKey::Up, false, {20, 19, 60, 59}, {20, 19, 30, 29}},
        {ArrowKey::Right, false, {21, 20, 61, 60}, {21, 20, 31, 30}},
        {ArrowKey::Down, false, {20, 21, 60, 61}, {20, 21, 30, 31}},
        // The circle's extra unit on the other axis lets Right and Down grow it; Left and
        // Up meet it half-way and leave it as it was.
        {ArrowKey::Left, true, {20, 20, 59, 60}, {20, 20, 30, 30}},
        {ArrowKey::Up, true, {20, 20, 60, 59}, {20, 20, 30, 30}},
        {ArrowKey::Right, true, {20, 20, 61, 60}, {20, 20, 31, 31}},
        {ArrowKey::Down, true, {20, 20, 60, 61}, {20, 20, 31, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.key) << (c.control ? " with Ctrl" : ""));
        Desk d;
        d.AddRect(20, 20, 60, 60);
        // This circle starts with the box (20, 20, 30, 30), which each row's circle result is
        // measured from.
        d.Add(std::make_unique<CircleItem>(20, 20, 10, kRed, kBlue));
        d.editor.SelectItem(0);
        // OnKeyDown returns true when it acted on a selection, and the cursor becomes SizeAll.
        EXPECT_TRUE(d.editor.OnKeyDown(c.key, c.control));
        EXPECT_EQ(d.Item(0).GetRect(), c.rectangle);
        EXPECT_EQ(d.editor.Cursor(), CursorKind::SizeAll);
        EXPECT_TRUE(d.doc.IsModified());
        // Only the circle's new box is checked; the second call's return value is not.
        d.editor.SelectItem(1);
        d.editor.OnKeyDown(c.key, c.control);
        EXPECT_EQ(d.Item(1).GetRect(), c.circle);
    }
}

// Two Ctrl+Right presses on the triangle with corners (10, 10), (50, 10) and (30, 40) widen its
// box by 2 units. Its left, top and bottom stay where they were.
TEST(ViewKeys, CtrlArrowScalesATriangleFromItsCurrentShape) {
    Desk d;
    d.editor.OnCommand(cmd::TriangleTool);
    d.Click(10, 10);
    d.Click(50, 10);
    d.Click(30, 40);
    // The box is read after the third click finishes the triangle, so the growth is measured from
    // the finished shape.
    const Rect r = d.Item(0).GetRect();
    d.editor.OnKeyDown(ArrowKey::Right, true);
    d.editor.OnKeyDown(ArrowKey::Right, true);
    EXPECT_EQ(d.Item(0).GetRect(), (Rect{r.left, r.top, r.right + 2, r.bottom}));
    // The corners scale with the box: the one on the right edge goes with it.
    EXPECT_EQ(d.Item(0).Data().points, (std::vector<ItemPoint>{{10, 10}, {52, 10}, {30, 40}}));
}

// With nothing selected, every arrow, with and without Ctrl, reports false. Neither the rectangle
// nor the document's modified flag changes.
TEST(ViewKeys, KeysWithoutASelectionDoNothing) {
    Desk d;
    d.AddRect(20, 20, 60, 60);
    for (ArrowKey key : {ArrowKey::Left, ArrowKey::Up, ArrowKey::Right, ArrowKey::Down})
        for (bool control : {false, true})
            EXPECT_FALSE(d.editor.OnKeyDown(key, control));
    EXPECT_EQ(d.Item(0).GetRect(), (Rect{20, 20, 60, 60}));
    EXPECT_FALSE(d.doc.IsModified());
}

// At zoom 2 each design unit covers two client pixels. A client point maps to design units by
// removing the page origin, adding back the scroll and halving.
TEST(ViewCoordinates, PressesAtZoomTwoAddressHalfTheDisplayDistance) {
    Desk d;
    const int W = d.editor.Metrics().width, H = d.editor.Metrics().height;
    d.editor.OnCommand(cmd::ZoomIn);
    ASSERT_EQ(d.editor.Zoom(), 2);

    // Room to spare: the zoomed page is centred.
    d.editor.SetClientSize({2 * W + 100, 2 * H + 60});
    // The client is 100 wider and 60 taller than the zoomed page, so half of each, (50, 30),
    // becomes the origin. Client (0, 0) is then (-50 / 2, -30 / 2) = (-25, -15).
    EXPECT_EQ(d.editor.ClientToDesign(QPoint(0, 0)), (Point{-25, -15}));
    ASSERT_EQ(d.editor.Layout().originX, 50);
    ASSERT_EQ(d.editor.Layout().originY, 30);
    EXPECT_EQ(d.editor.DesignToClient({15, 25}), QPoint(50 + 2 * 15, 30 + 2 * 25));
    d.editor.OnCommand(cmd::RectangleTool);
    // Client (80, 80) is design (15, 25), and the rectangle's starting box reaches 5 units from
    // there.
    d.Press(50 + 2 * 15, 30 + 2 * 25);
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Item(0).GetRect(), (Rect{15, 25, 20, 30}));
    // (131 - 50) / 2 = 40.5 and (121 - 30) / 2 = 45.5 both round down, giving the far corner (40,
    // 45).
    d.Release(50 + 2 * 40 + 1, 30 + 2 * 45 + 1); // half a unit further is the same unit
    EXPECT_EQ(d.Item(0).GetRect(), (Rect{15, 25, 40, 45}));

    // Scrolled over a page larger than the client area: client = display - scroll.
    d.editor.SetClientSize({W, H});
    // A client as large as the unzoomed page is half the zoomed page, so no centring applies and
    // the scroll (40, 20) is subtracted. Design (70, 90) is then at client (100, 160).
    d.editor.SetScrollPosition({40, 20});
    EXPECT_EQ(d.editor.ScrollPosition(), QPoint(40, 20));
    EXPECT_EQ(d.editor.ClientToDesign(QPoint(2 * 70 - 40, 2 * 90 - 20)), (Point{70, 90}));
    // Design (27, 35) lies inside (15, 25, 40, 45), so the press starts a move. Releasing at
    // design (30, 36) moves the rectangle by (3, 1), to (18, 26, 43, 46).
    d.Press(2 * 27 - 40, 2 * 35 - 20);
    EXPECT_EQ(d.editor.SelectedIndex(), 0);
    EXPECT_EQ(d.editor.CurrentDragMode(), DragMode::Moving);
    d.Release(2 * 30 - 40, 2 * 36 - 20);
    EXPECT_EQ(d.Item(0).GetRect(), (Rect{18, 26, 43, 46}));

    // The scroll stays within the zoomed page.
    d.editor.SetScrollPosition({-5, 1 << 30});
    // The zoomed page is 2W by 2H and the client W by H, so the scroll is clamped to 0..W across
    // and 0..H down: -5 becomes 0, and the huge value becomes H.
    EXPECT_EQ(d.editor.ScrollPosition(), QPoint(0, H));
}

// --- the text editor ----------------------------------------------------------------------

TEST(ViewText, TypedTextBecomesATextItemWhenThePageIsPressedAgain) {
    // The Text tool opens an in-place editor on a click instead of creating an item. The item
    // appears only when the editor is committed, here by a second press on the page.
    Desk d;
    d.UseColors(kBlue, kGreen);
    // The spies count the editor's open and close signals, each expected to fire exactly once.
    QSignalSpy opened(&d.editor, &PageEditor::textEditorOpened);
    QSignalSpy closed(&d.editor, &PageEditor::textEditorClosed);
    d.editor.OnCommand(cmd::TextTool);
    // Once the Text tool is chosen, the fill colour shown is the text colour and the outline
    // button is hidden.
    EXPECT_EQ(d.editor.FillColor(), d.editor.TextColor()); // the editor shows the text colour
    EXPECT_FALSE(d.editor.ToolsBar().outlineButtonShown);
    d.Click(30, 40);
    const TextEditSession* session = d.editor.TextEditor();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(session->rect, (Rect{30, 40, 100, 80})); // 70 x 40 at the press point
    // A new text gets the thin frame; editing an existing text uses the thick frame.
    EXPECT_EQ(session->frame, TextEditSession::Frame::Thin);
    EXPECT_EQ(d.editor.CurrentTool(), DrawTool::Text); // stays while the editor is open
    EXPECT_EQ(d.Count(), 0);
    // The newline typed as \n is stored in the committed item as \r\n.
    d.editor.SetTextEditorText(EditorBytes(QStringLiteral("Hello\nthere")));
    d.editor.OnCommand(cmd::TextTool); // choosing it again keeps the editor open
    ASSERT_NE(d.editor.TextEditor(), nullptr);
    EXPECT_EQ(d.Count(), 0);

    // A press with the Text tool commits and returns to Select, opening nothing new.
    d.Press(200, 200);
    // The commit happens on the press itself, which closes the editor and emits the closed signal
    // before the release.
    EXPECT_EQ(d.editor.TextEditor(), nullptr);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(d.editor.CurrentTool(), DrawTool::Select);
    // The release opens no second editor because the tool is already back to Select.
    d.Release(200, 200);
    EXPECT_EQ(d.editor.TextEditor(), nullptr);
    ASSERT_EQ(d.Count(), 1);
    const LabelItem& item = d.Item(0);
    EXPECT_EQ(item.GetKind(), static_cast<int>(ItemKind::Text));
    EXPECT_EQ(item.Data().text, "Hello\r\nthere");
    // The item starts at the editor's top-left, (30, 40), and takes its height from laying out the
    // two lines.
    EXPECT_EQ(item.GetRect().left, 30);
    EXPECT_EQ(item.GetRect().top, 40);
    EXPECT_GT(item.GetRect().Height(), 0);
    // The item takes the current line colour, the text colour as its fill, the current font, no
    // rotation and alignment 0.
    EXPECT_EQ(item.Data().lineColor, kBlue);
    EXPECT_EQ(item.Data().fillColor, d.editor.TextColor());
    EXPECT_EQ(item.Data().font, d.editor.CurrentFont());
    EXPECT_EQ(item.Data().rotation, 0.0);
    EXPECT_EQ(item.Data().alignment, 0);
}

// After two ZoomIn commands, one design unit is 4 client pixels. The editor's rect is in client
// pixels, and on commit its top-left is mapped back to design units.
TEST(ViewText, TheEditorLiesWhereTheWidgetReportsItAtAnyZoom) {
    Desk d;
    d.editor.OnCommand(cmd::ZoomIn);
    d.editor.OnCommand(cmd::ZoomIn);
    d.editor.SetClientSize({d.editor.Metrics().width, d.editor.Metrics().height});
    d.editor.OnCommand(cmd::TextTool);
    // Client (123, 161) falls in design unit (30, 40). The editor is placed at that unit's client
    // corner (120, 160) with its 70 by 40 size unscaled.
    d.Click(4 * 30 + 3, 4 * 40 + 1);
    ASSERT_NE(d.editor.TextEditor(), nullptr);
    EXPECT_EQ(d.editor.TextEditor()->rect, (Rect{120, 160, 190, 200}));
    // The widget grew and was dragged: the item starts where the editor's corner now is.
    d.editor.SetTextEditorRect({4 * 50 + 2, 4 * 60 + 3, 600, 500});
    // The new top-left (202, 243) divides by 4 to 50.5 and 60.75, which round down to design (50,
    // 60).
    d.editor.SetTextEditorText("Moved");
    // Choosing Select commits the open editor just as a press does.
    d.editor.OnCommand(cmd::SelectTool);
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Item(0).GetRect().left, 50);
    EXPECT_EQ(d.Item(0).GetRect().top, 60);
}

// An editor left empty closes on Select without adding an item.
TEST(ViewText, EmptyEditorCommitsNothing) {
    Desk d;
    d.Type(30, 40, QString());
    d.editor.OnCommand(cmd::SelectTool);
    EXPECT_EQ(d.editor.TextEditor(), nullptr);
    EXPECT_EQ(d.Count(), 0);
}

// Switching page closes the editor and discards its text, so neither the front cover nor the disc
// page gets an item.
TEST(ViewText, LeavingThePageDropsTheTypedText) {
    Desk d;
    d.Type(30, 40, QStringLiteral("Lost"));
    // The front page pointer is kept so that page can still be checked after Show has changed the
    // current page.
    CoverPage* front = d.editor.Page();
    ASSERT_TRUE(d.Show(Disc));
    EXPECT_EQ(d.editor.TextEditor(), nullptr);
    EXPECT_TRUE(front->items.empty());
    EXPECT_TRUE(d.Page().items.empty());
}

// Zooming commits the typed text rather than dropping it, and the item keeps its design position
// (30, 40).
TEST(ViewText, ZoomingKeepsTheTypedTextWhereItWasTyped) {
    Desk d;
    d.Type(30, 40, QStringLiteral("Kept"));
    d.editor.OnCommand(cmd::ZoomIn);
    EXPECT_EQ(d.editor.TextEditor(), nullptr);
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Item(0).GetRect().left, 30);
    EXPECT_EQ(d.Item(0).GetRect().top, 40);
}

// Double-clicking a turned text opens the editor upright on the item's text and takes the item off
// the page while it is edited. On commit the item is rebuilt with its old rotation, and its box is
// anchored at the edges that match the turn.
TEST(ViewText, EditingATurnedTextTurnsItBackAndReAnchorsItOnCommit) {
    struct Case {
        double angle;
        bool keepsLeft; // otherwise its right edge stays
        bool keepsTop;  // otherwise its bottom edge stays
    };
    const Case cases[] = {
        {90, false, true},
        {-90, true, true},
        {180, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Desk d;
        d.Add(LaidOutText(80, 90, "Spin", ArialFont(14)));
        d.Item(0).Rotate90(c.angle);
        const Rect turned = d.Item(0).GetRect();
        const Point mid = Centre(turned);
        // A click selects the text first, so the double click acts on it.
        d.Click(mid.x, mid.y);
        ASSERT_EQ(d.editor.SelectedIndex(), 0);
        d.editor.OnLButtonDblClk(QPoint(mid.x, mid.y));
        const TextEditSession* session = d.editor.TextEditor();
        ASSERT_NE(session, nullptr);
        // While the text is edited it is out of the item list and nothing is selected.
        EXPECT_EQ(d.Count(), 0);
        EXPECT_EQ(d.editor.SelectedIndex(), -1);
        EXPECT_EQ(session->frame, TextEditSession::Frame::Thick);
        EXPECT_EQ(session->text, "Spin");
        // Upright while edited: wider than the text, from the item's upright box.
        EXPECT_GT(session->rect.Width(), session->rect.Height());
        // More lines and a longer line: the turned box changes on both axes.
        d.editor.SetTextEditorText(EditorBytes(QStringLiteral("Spinning round\nand round")));

        // A click at (5, 400), far from the item, commits the editor.
        d.Click(5, 400);
        ASSERT_EQ(d.Count(), 1);
        const Rect r = d.Item(0).GetRect();
        // Rotation, the new text with \r\n line ends, and the 14-point font all survive the round
        // trip through the editor.
        EXPECT_EQ(d.Item(0).Data().rotation, c.angle);
        EXPECT_EQ(d.Item(0).Data().text, "Spinning round\r\nand round");
        EXPECT_EQ(d.Item(0).Data().font, ArialFont(14));
        EXPECT_GT(r.Height(), turned.Height()); // the longer line runs down the turned box
        EXPECT_GT(r.Width(), turned.Width());   // the second line lies beside the first
        EXPECT_EQ(c.keepsLeft ? r.left : r.right, c.keepsLeft ? turned.left : turned.right);
        EXPECT_EQ(c.keepsTop ? r.top : r.bottom, c.keepsTop ? turned.top : turned.bottom);
    }
}

// Centre alignment (1) and right alignment (2) both carry into the editor and back onto the item
// when Select commits the unchanged text.
TEST(ViewText, AlignmentSurvivesAnEdit) {
    for (int alignment : {1, 2}) {
        SCOPED_TRACE(alignment);
        Desk d;
        d.Add(LaidOutText(40, 40, "Middle", ArialFont(12)));
        d.Item(0).Data().alignment = alignment;
        const Point mid = Centre(d.Item(0).GetRect());
        d.Click(mid.x, mid.y);
        d.editor.OnLButtonDblClk(QPoint(mid.x, mid.y));
        ASSERT_NE(d.editor.TextEditor(), nullptr);
        EXPECT_EQ(d.editor.TextEditor()->alignment, alignment);
        d.editor.OnCommand(cmd::SelectTool);
        ASSERT_EQ(d.Count(), 1);
        EXPECT_EQ(d.Item(0).Data().alignment, alignment);
        EXPECT_EQ(d.Item(0).Data().text, "Middle");
    }
}

// Erasing the whole text of an edited item and committing removes the item. The rectangle below it
// is left as the only item, at index 0.
TEST(ViewText, ErasingAllOfAnEditedTextRemovesTheItem) {
    Desk d;
    d.AddRect(200, 200, 240, 240);
    d.Add(LaidOutText(40, 40, "Gone", ArialFont(12)));
    const Point mid = Centre(d.Item(1).GetRect());
    d.Click(mid.x, mid.y);
    d.editor.OnLButtonDblClk(QPoint(mid.x, mid.y));
    ASSERT_NE(d.editor.TextEditor(), nullptr);
    d.editor.SetTextEditorText({});
    d.Click(5, 400);
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Item(0).GetKind(), static_cast<int>(ItemKind::Rectangle));
}

// A double click on a selected picture fits it to the whole page only when it lands on the
// picture's edge. Five units inside does nothing; one unit in from the left edge counts as the
// edge.
TEST(ViewPictures, DoubleClickOnAPictureEdgeFitsItToThePage) {
    Desk d;
    d.AddPicture(30, 30);
    const Rect r = d.Item(0).GetRect();
    d.Click(r.left + 5, r.top + 5);
    d.editor.OnLButtonDblClk(QPoint(r.left + 5, r.top + 5)); // well inside: nothing
    EXPECT_EQ(d.Item(0).GetRect(), r);
    d.editor.OnLButtonDblClk(QPoint(r.left + 1, r.top + 7)); // on the left edge
    EXPECT_EQ(d.Item(0).GetRect(), (Rect{0, 0, d.Page().design.width, d.Page().design.height}));
}

// --- clipboard, delete ---------------------------------------------------------------------

TEST(ViewClipboard, EveryKindPastesOnAnotherPageAsTheSameRecord) {
    Desk d;
    d.Add(std::make_unique<LineItem>(10, 12, 90, 47, kRed, kBlue));
    d.Add(std::make_unique<EllipseItem>(13, 17, 71, 53, kRed, kGreen));
    d.Add(std::make_unique<CircleItem>(33, 41, 25, kRed, kGreen));
    auto pen = std::make_unique<FreehandItem>(20, 20, kRed);
    pen->Resize(0, 27, 33);
    d.Add(std::move(pen));
    d.AddRect(5, 7, 55, 31);
    auto tri = std::make_unique<TriangleItem>(30, 30, kRed, kGreen);
    tri->Resize(0, 70, 35);
    tri->Resize(0, 45, 77);
    d.Add(std::move(tri));
    d.AddPicture(3, 4);
    d.Add(LaidOutText(11, 13, "Title\r\nline two", ArialFont(10)));
    // Rotation 90 and alignment 2 on the text put those fields into the compared record.
    d.Item(7).Data().rotation = 90;
    d.Item(7).Data().alignment = 2;
    // The two page indices are looked up once and reused to switch back and forth inside the loop.
    const int front = d.PageIndexOf(FrontCover), disc = d.PageIndexOf(Disc);

    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        d.editor.SwitchToPage(front);
        d.editor.SelectItem(i);
        d.editor.OnCommand(cmd::Copy);
        EXPECT_TRUE(d.editor.CopiedFlag());
        const Bytes copied = RecordOf(d.Item(i));
        d.editor.SwitchToPage(disc);
        // The modified flag is cleared before each paste, so the check below reflects the paste
        // alone.
        d.doc.SetModifiedFlag(false);
        const int before = d.Count();
        d.editor.OnCommand(cmd::Paste);
        ASSERT_EQ(d.Count(), before + 1);
        // The pasted item is appended on top and selected.
        EXPECT_EQ(d.editor.SelectedIndex(), before);
        EXPECT_EQ(d.Item(before).GetKind(), i);
        EXPECT_EQ(RecordOf(d.Item(before)), copied);
        EXPECT_TRUE(d.doc.IsModified());
    }
    d.editor.SwitchToPage(front);
    // Copying left all eight originals on the front cover.
    EXPECT_EQ(d.Count(), 8); // copying took nothing away
}

// Each paste appends a new item from the same clipboard record and selects it. Two pastes give
// indices 1 and 2, with identical records but distinct objects.
TEST(ViewClipboard, PastingTwiceStacksTwoCopiesEachSelectedInTurn) {
    Desk d;
    d.AddRect(5, 7, 55, 31);
    d.editor.SelectItem(0);
    d.editor.CopySelection();
    d.editor.PasteItem();
    EXPECT_EQ(d.editor.SelectedIndex(), 1);
    d.editor.PasteItem();
    EXPECT_EQ(d.editor.SelectedIndex(), 2);
    ASSERT_EQ(d.Count(), 3);
    EXPECT_EQ(RecordOf(d.Item(1)), RecordOf(d.Item(0)));
    EXPECT_EQ(RecordOf(d.Item(2)), RecordOf(d.Item(0)));
    EXPECT_NE(d.Items()[1].get(), d.Items()[2].get());
}

// PasteAtContextPoint puts the copy's first point at the point given to PrepareContextMenu and
// keeps its size. The line (10, 20)-(40, 60) pasted at (120, 90) becomes (120, 90)-(150, 130).
TEST(ViewClipboard, ContextMenuPastePutsTheFirstPointWhereTheMenuOpened) {
    Desk d;
    d.Add(std::make_unique<LineItem>(10, 20, 40, 60, kRed, kBlue));
    d.editor.SelectItem(0);
    d.editor.CopySelection();
    d.editor.SelectItem(-1);
    d.editor.PrepareContextMenu(QPoint(120, 90));
    EXPECT_EQ(d.editor.ContextPoint(), QPoint(120, 90));
    d.editor.OnCommand(cmd::PasteAtContextPoint);
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Item(1).FirstPoint(), (Point{120, 90}));
    EXPECT_EQ(d.Item(1).GetRect(), (Rect{120, 90, 150, 130}));
}

// The payloads tried are a listing's record, a rectangle record with its first byte altered, a
// three-byte record, an empty one and then plain text. None adds an item, and each failed paste
// with nothing selected selects the topmost item, index 1.
TEST(ViewClipboard, ForeignOrDamagedDataPastesNothingAndSelectsTheTopItem) {
    Desk d;
    d.editor.EnsureTrackList();
    TrackListItem* list = d.editor.TrackList();
    ASSERT_NE(list, nullptr);
    // The listing's record is written into a zeroed buffer of exactly RecordSize bytes.
    QByteArray listing(static_cast<qsizetype>(list->RecordSize()), 0);
    list->WriteRecord(reinterpret_cast<std::uint8_t*>(listing.data()));
    RectangleItem rect(1, 2, 3, 4, kRed, kRed);
    QByteArray unknown(static_cast<qsizetype>(rect.RecordSize()), 0);
    rect.WriteRecord(reinterpret_cast<std::uint8_t*>(unknown.data()));
    unknown[0] = 8;
    QByteArray truncated = unknown.left(3);
    truncated[0] = 4;

    // The page now holds the listing at index 0 and this rectangle at index 1, the count every
    // paste must leave unchanged.
    d.AddRect(5, 5, 9, 9);
    for (const QByteArray& payload : {listing, unknown, truncated, QByteArray()}) {
        SCOPED_TRACE(payload.size());
        d.clipboard.SetRecord(payload);
        // The selection is cleared before each paste, so selecting the top item is the paste's
        // doing.
        d.editor.SelectItem(-1);
        d.editor.OnCommand(cmd::Paste);
        EXPECT_EQ(d.Count(), 2);
        EXPECT_EQ(d.editor.SelectedIndex(), 1);
    }
    d.clipboard.SetRecord(QByteArrayLiteral("not ours"));
    d.editor.OnCommand(cmd::Paste);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.editor.SelectedIndex(), 1);
}

// Cut on the listing is refused outright. Nothing is removed, the copied flag stays off, the
// clipboard keeps its earlier bytes and the document stays unmodified.
TEST(ViewClipboard, CutMovesAnItemButLeavesTheTrackListingAlone) {
    Desk d;
    d.editor.EnsureTrackList();
    d.AddRect(5, 7, 55, 31);
    // A known clipboard record shows whether the refused cut wrote to the clipboard.
    d.clipboard.SetRecord(QByteArrayLiteral("before"));

    d.editor.SelectItem(0); // the listing
    d.editor.OnCommand(cmd::Cut);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_FALSE(d.editor.CopiedFlag());
    EXPECT_EQ(d.clipboard.Record(), QByteArrayLiteral("before"));
    EXPECT_FALSE(d.doc.IsModified());

    // The rectangle's record is taken before the cut, to compare with the clipboard bytes
    // afterwards.
    const Bytes record = RecordOf(d.Item(1));
    d.editor.SelectItem(1);
    d.editor.OnCommand(cmd::Cut);
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(d.editor.SelectedIndex(), -1);
    EXPECT_TRUE(d.editor.CopiedFlag());
    const QByteArray clip = d.clipboard.Record();
    EXPECT_EQ(Bytes(clip.begin(), clip.end()), record);
}

// The page holds rectangle 0, listing 1 and rectangle 2. Delete refuses the listing. Deleting an
// item below the listing moves trackListIndex down, so it keeps pointing at the same listing
// object.
TEST(ViewClipboard, DeleteRefusesTheListingAndAnUnfinishedTriangle) {
    Desk d;
    d.AddRect(1, 1, 9, 9);
    d.editor.EnsureTrackList();
    d.AddRect(20, 20, 40, 40);
    TrackListItem* list = d.editor.TrackList();
    ASSERT_EQ(d.Page().trackListIndex, 1);

    d.editor.SelectItem(1);
    d.editor.OnCommand(cmd::Delete);
    EXPECT_EQ(d.Count(), 3);

    // Removing an item below the listing keeps the index on the listing.
    d.editor.SelectItem(0);
    d.editor.OnCommand(cmd::Delete);
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.editor.SelectedIndex(), -1);
    EXPECT_EQ(d.Page().trackListIndex, 0);
    EXPECT_EQ(d.editor.TrackList(), list);

    // One click leaves an unfinished triangle at index 2, which DeleteSelection does not remove.
    d.editor.OnCommand(cmd::TriangleTool);
    d.Click(100, 100);
    ASSERT_EQ(d.Count(), 3);
    d.editor.SelectItem(2);
    d.editor.DeleteSelection();
    EXPECT_EQ(d.Count(), 3);
}

// --- stacking order -------------------------------------------------------------------------

TEST(ViewStacking, TrackListingIndexFollowsTheListing) {
    // Each row selects one of five items, applies SendToBack or BringToFront, and lists which
    // original item ends up at each position. TrackList must still find the listing wherever it
    // goes. For example, sending item 3 to the back pushes the listing from 2 to 3.
    struct Case {
        cmd::CommandId command;
        int selected;
        std::vector<int> order; // the original indices, bottom to top
        int newSelection;
    };
    // Items 0 and 1, the listing at 2, items 3 and 4.
    const Case cases[] = {
        {cmd::SendToBack, 3, {3, 0, 1, 2, 4}, 0}, // directly above the listing
        {cmd::SendToBack, 2, {2, 0, 1, 3, 4}, 0}, // the listing itself
        {cmd::SendToBack, 1, {1, 0, 2, 3, 4}, 0}, // below the listing
        {cmd::BringToFront, 1, {0, 2, 3, 4, 1}, 4}, {cmd::BringToFront, 2, {0, 1, 3, 4, 2}, 4},
        {cmd::BringToFront, 3, {0, 1, 2, 4, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " of " << c.selected);
        Desk d;
        // Rectangles of different sizes make every record distinct, so the records show where each
        // item went.
        d.AddRect(0, 0, 10, 10);
        d.AddRect(0, 0, 11, 11);
        d.editor.EnsureTrackList();
        d.AddRect(0, 0, 13, 13);
        d.AddRect(0, 0, 14, 14);
        ASSERT_EQ(d.Page().trackListIndex, 2);
        std::vector<Bytes> before;
        for (auto& item : d.Items())
            before.push_back(RecordOf(*item));

        d.editor.SelectItem(c.selected);
        d.editor.OnCommand(c.command);
        EXPECT_EQ(d.editor.SelectedIndex(), c.newSelection);
        ASSERT_EQ(d.Count(), 5);
        // Position i must hold the record that was at c.order[i] before the command.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(RecordOf(d.Item(i)), before[c.order[i]]) << i;
        ASSERT_NE(d.editor.TrackList(), nullptr);
        EXPECT_EQ(RecordOf(*d.editor.TrackList()), before[2]);
        EXPECT_TRUE(d.doc.IsModified());
    }
}

// These commands leave the same objects in place and the document unmodified: SendToBack on the
// bottom item, BringToFront on the top item, and either command with nothing selected.
TEST(ViewStacking, AlreadyAtTheBottomOrTopChangesNothing) {
    Desk d;
    d.AddRect(0, 0, 10, 10);
    d.AddRect(0, 0, 11, 11);
    std::vector<LabelItem*> before{d.Items()[0].get(), d.Items()[1].get()};
    d.editor.SelectItem(0);
    d.editor.OnCommand(cmd::SendToBack);
    d.editor.SelectItem(1);
    d.editor.OnCommand(cmd::BringToFront);
    d.editor.SelectItem(-1);
    d.editor.OnCommand(cmd::SendToBack);
    d.editor.OnCommand(cmd::BringToFront);
    EXPECT_EQ(d.Items()[0].get(), before[0]);
    EXPECT_EQ(d.Items()[1].get(), before[1]);
    EXPECT_FALSE(d.doc.IsModified());
}

// --- turning, alignment, the page's switches ------------------------------------------------

TEST(ViewCommands, RotationAddsUpOnlyWithTheSelectTool) {
    // RotateLeft twice and RotateRight once leave a net rotation of 90, and the 40 by 20
    // rectangle's box turns to 20 across.
    Desk d;
    d.AddRect(20, 20, 60, 40);
    d.editor.SelectItem(0);
    d.editor.OnCommand(cmd::RotateLeft);
    d.editor.OnCommand(cmd::RotateLeft);
    d.editor.OnCommand(cmd::RotateRight);
    EXPECT_EQ(d.Item(0).Data().rotation, 90.0);
    EXPECT_EQ(d.Item(0).GetRect().Width(), 20);
    EXPECT_TRUE(d.doc.IsModified());

    // RotateLeft is ignored while the Line tool is chosen, and again in Select with nothing
    // selected, so the rotation stays 90.
    d.editor.OnCommand(cmd::LineTool);
    d.editor.OnCommand(cmd::RotateLeft);
    d.editor.OnCommand(cmd::SelectTool);
    d.editor.SelectItem(-1);
    d.editor.OnCommand(cmd::RotateLeft);
    EXPECT_EQ(d.Item(0).Data().rotation, 90.0);
}

// Each row runs one command, with or without the text selected, and states whether the document
// becomes modified. AlignLeft on a text already left-aligned and AlignRight with no text selected
// both leave it unmodified. PrintOverHole and PrintBorders flip page switches with nothing
// selected.
TEST(ViewCommands, SettingsOfThePageAndItsTextsMarkTheProjectChanged) {
    struct Case {
        cmd::CommandId command;
        bool withText; // the text item selected
        bool changes;
    };
    const Case cases[] = {
        {cmd::AlignCenter, true, true},   {cmd::AlignLeft, true, false}, // already left
        {cmd::AlignRight, false, false},  {cmd::PrintOverHole, false, true},
        {cmd::PrintBorders, false, true}, {cmd::RotateRight, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Desk d;
        d.Add(LaidOutText(10, 10, "Left", ArialFont(10)));
        // Both page switches are captured so each row can check that only its own command flipped
        // one.
        const int hole = d.Page().printOverInnerCircle, border = d.Page().showBorder;
        d.editor.SelectItem(c.withText ? 0 : -1);
        d.editor.OnCommand(c.command);
        EXPECT_EQ(d.doc.IsModified(), c.changes);
        // AlignCenter sets alignment 1 on the selected text.
        if (c.command == cmd::AlignCenter) {
            EXPECT_EQ(d.Item(0).Data().alignment, 1);
        }
        EXPECT_EQ(d.Page().printOverInnerCircle != hole, c.command == cmd::PrintOverHole);
        EXPECT_EQ(d.Page().showBorder != border, c.command == cmd::PrintBorders);
    }
}

// --- fitting pictures -------------------------------------------------------------------------

TEST(ViewFit, PartsOfADvdWrap) {
    // On a DVD wrap 480 wide with a 14-unit spine, the back takes the left (480 - 14) / 2 = 233
    // units, the spine runs from 233 to 247 and the front from 247 to 480. Every fit spans the
    // page from the top to its full design height H.
    struct Case {
        cmd::CommandId command;
        Rect expected; // H = the page's design height
    };
    const Case cases[] = {
        {cmd::FitFront, {247, 0, 480, -1}},
        {cmd::FitBack, {0, 0, 233, -1}},
        {cmd::FitSpine, {233, 0, 247, -1}},
        {cmd::FitEntireLabel, {0, 0, 480, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Desk d(StandardDvd, DvdCaseWrap);
        d.Page().design.width = 480;
        d.Page().design.spineWidth = 14;
        const int H = d.Page().design.height;
        ASSERT_GT(H, 0);
        // AddPicture returns the new item's index, which is selected before the fit command runs.
        d.editor.SelectItem(d.AddPicture(30, 40));
        d.editor.OnCommand(c.command);
        EXPECT_EQ(d.Item(d.editor.SelectedIndex()).GetRect(),
                  (Rect{c.expected.left, c.expected.top, c.expected.right, H}));
        EXPECT_TRUE(d.doc.IsModified());
    }
}

// A gallery picture supplied through the context callback is added and fitted by a fit command.
// AddGalleryPicture adds it at its own size at the origin, and nothing is added when the file
// cannot be read.
TEST(ViewFit, GalleryPictureIsAddedAndFittedButAnUnreadableOneFitsNothing) {
    Desk d(StandardDvd, DvdCaseWrap);
    d.Page().design.width = 480;
    d.Page().design.spineWidth = 14;
    const int H = d.Page().design.height;
    QString picture = WritePicture(d.temp.path(), QStringLiteral("gallery.png"));
    // The callback captures picture by reference, so reassigning picture later changes the path
    // the editor receives.
    d.editor.SetGalleryContextPicture([&] { return picture; });
    const int n = d.Count();

    d.editor.OnCommand(cmd::AddGalleryPictureFitBack);
    ASSERT_EQ(d.Count(), n + 1);
    // The page records the path of the last picture it added.
    EXPECT_EQ(d.Page().lastAddedPicturePath, picture);
    EXPECT_EQ(d.Item(n).GetRect(), (Rect{0, 0, 233, H}));

    d.editor.OnCommand(cmd::AddGalleryPicture);
    ASSERT_EQ(d.Count(), n + 2);
    // Unfitted, the picture written by WritePicture is 21 by 15 units at the origin.
    EXPECT_EQ(d.Item(n + 1).GetRect(), (Rect{0, 0, 21, 15}));

    picture = d.temp.path() + QStringLiteral("/missing.png");
    // With the file missing, no item is added and the previous picture keeps its box.
    d.editor.OnCommand(cmd::AddGalleryPictureFitPage);
    EXPECT_EQ(d.Count(), n + 2);
    EXPECT_EQ(d.Item(n + 1).GetRect(), (Rect{0, 0, 21, 15}));
}

// --- the context menu -------------------------------------------------------------------------

namespace {

// Enabled and Checked read an entry's state by command id. Size Image to Fit is a separate member,
// read by SizeImageEnabled.
bool Enabled(const ContextMenuState& m, cmd::CommandId id) {
    return m.Entry(id).enabled;
}
bool Checked(const ContextMenuState& m, cmd::CommandId id) {
    return m.Entry(id).checked;
}
bool SizeImageEnabled(const ContextMenuState& m) {
    return m.sizeImageToFit.enabled;
}

} // namespace

// Each PrepareContextMenu call recomputes the entries from the selection, the copied state and the
// page.
TEST(ViewContextMenu, EntriesFollowTheSelectionAndTheCopy) {
    Desk d;
    d.Add(LaidOutText(10, 10, "Right", ArialFont(10)));
    d.Item(0).Data().alignment = 2;
    d.AddPicture(100, 100);
    d.editor.EnsureTrackList();

    // Nothing selected, nothing copied.
    const ContextMenuState* m = &d.editor.PrepareContextMenu(QPoint(5, 6));
    // With nothing selected and nothing copied, every item command is off, but the background
    // colour entry stays on.
    for (cmd::CommandId id :
         {cmd::Copy, cmd::Cut, cmd::Delete, cmd::PasteAtContextPoint, cmd::SendToBack,
          cmd::BringToFront, cmd::AlignLeft, cmd::AlignCenter, cmd::AlignRight, cmd::FitEntireLabel,
          cmd::FitFront, cmd::FitBack, cmd::FitSpine})
        EXPECT_FALSE(Enabled(*m, id)) << id;
    EXPECT_TRUE(Enabled(*m, cmd::BackgroundColor));
    EXPECT_FALSE(SizeImageEnabled(*m));

    // The context menu's Paste needs only a copy; the Edit menu's also a selection.
    d.AddRect(300, 300, 310, 310);
    // The rectangle added last is copied, setting the copied flag, and the selection is then
    // cleared.
    d.editor.SelectItem(d.Count() - 1);
    d.editor.OnCommand(cmd::Copy);
    d.editor.SelectItem(-1);
    m = &d.editor.PrepareContextMenu(QPoint(5, 6));
    EXPECT_TRUE(Enabled(*m, cmd::PasteAtContextPoint));
    // Paste from the Edit menu also needs a selection, so it stays off until an item is selected.
    EXPECT_FALSE(d.editor.IsCommandEnabled(cmd::Paste));

    // A text: alignment with its own checked, no background.
    d.editor.SelectItem(0);
    // Item 0 is the right-aligned text. Copy, Cut, Delete, stacking and all three alignments are
    // on, with Right checked; background and Size Image to Fit are off.
    m = &d.editor.PrepareContextMenu(QPoint(5, 6));
    EXPECT_TRUE(d.editor.IsCommandEnabled(cmd::Paste));
    for (cmd::CommandId id : {cmd::Copy, cmd::Cut, cmd::Delete, cmd::SendToBack, cmd::AlignLeft,
                              cmd::AlignCenter, cmd::AlignRight})
        EXPECT_TRUE(Enabled(*m, id)) << id;
    EXPECT_FALSE(Checked(*m, cmd::AlignLeft));
    EXPECT_FALSE(Checked(*m, cmd::AlignCenter));
    EXPECT_TRUE(Checked(*m, cmd::AlignRight));
    EXPECT_FALSE(Enabled(*m, cmd::BackgroundColor));
    EXPECT_FALSE(SizeImageEnabled(*m));

    // A picture: Size Image to Fit, but no wrap parts on a front cover.
    d.editor.SelectItem(1);
    // Item 1 is the picture. Size Image to Fit and Fit Entire Label are on, the wrap parts are off
    // on a front cover, and alignment is off and unchecked.
    m = &d.editor.PrepareContextMenu(QPoint(5, 6));
    EXPECT_TRUE(SizeImageEnabled(*m));
    EXPECT_TRUE(Enabled(*m, cmd::FitEntireLabel));
    EXPECT_FALSE(Enabled(*m, cmd::FitFront));
    EXPECT_FALSE(Enabled(*m, cmd::AlignLeft));
    EXPECT_FALSE(Checked(*m, cmd::AlignRight));

    // The listing: no clipboard or delete; alignment only off the first page.
    d.editor.SelectItem(d.Page().trackListIndex);
    // The listing refuses Copy, Cut and Delete in the menu, and Copy in the Edit menu, but it can
    // still be restacked.
    m = &d.editor.PrepareContextMenu(QPoint(5, 6));
    for (cmd::CommandId id : {cmd::Copy, cmd::Cut, cmd::Delete})
        EXPECT_FALSE(Enabled(*m, id)) << id;
    EXPECT_FALSE(d.editor.IsCommandEnabled(cmd::Copy));
    EXPECT_TRUE(Enabled(*m, cmd::BringToFront));
    // Alignment for the listing depends on the page number: it is off on page 0, and on with Left
    // checked on page 1.
    d.editor.SetCurrentPageNumber(0);
    m = &d.editor.PrepareContextMenu(QPoint(5, 6));
    EXPECT_FALSE(Enabled(*m, cmd::AlignLeft));
    d.editor.SetCurrentPageNumber(1);
    m = &d.editor.PrepareContextMenu(QPoint(5, 6));
    EXPECT_TRUE(Enabled(*m, cmd::AlignLeft));
    EXPECT_TRUE(Checked(*m, cmd::AlignLeft)); // a new listing off the disc is left-aligned
}

// On both DVD wrap sides, a selected picture gets all four fit entries.
TEST(ViewContextMenu, WrapPartsOnlyOnDvdWraps) {
    for (int side : {DvdCaseWrap, SlimlineDvdCaseWrap}) {
        SCOPED_TRACE(side);
        Desk d(side == DvdCaseWrap ? StandardDvd : SlimlineDvd, side);
        d.editor.SelectItem(d.AddPicture(10, 10));
        const ContextMenuState* m = &d.editor.PrepareContextMenu(QPoint(1, 1));
        for (cmd::CommandId id : {cmd::FitEntireLabel, cmd::FitFront, cmd::FitBack, cmd::FitSpine})
            EXPECT_TRUE(Enabled(*m, id)) << id;
    }
}

// --- pictures -----------------------------------------------------------------------------

TEST(ViewPictures, AddedPictureSitsAtTheOriginOrIsCentredOnTheDropPoint) {
    // Without a point, AddPicture places the picture at the origin at its own size, selects it and
    // returns the tool from Rectangle to Select. With a point it is centred there: 21 by 15 around
    // (100, 80) gives left 100 - 10 = 90 and top 80 - 7 = 73, so (90, 73, 111, 88).
    Desk d;
    const QString path = WritePicture(d.temp.path(), QStringLiteral("pic.png"));
    d.editor.OnCommand(cmd::RectangleTool);
    d.editor.AddPicture(path);
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Item(0).GetKind(), static_cast<int>(ItemKind::Picture));
    EXPECT_EQ(d.Item(0).GetRect(), (Rect{0, 0, 21, 15}));
    EXPECT_EQ(d.editor.SelectedIndex(), 0);
    EXPECT_EQ(d.editor.CurrentTool(), DrawTool::Select);
    EXPECT_TRUE(d.doc.IsModified());

    d.editor.AddPicture(path, Point{100, 80});
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Item(1).GetRect(), (Rect{90, 73, 111, 88}));
    EXPECT_EQ(d.editor.SelectedIndex(), 1);
}

// Neither a file of plain text nor a missing file adds an item, and the existing selection
// survives. After the item list is emptied directly, a failed add leaves the selection at -1.
TEST(ViewPictures, UnreadablePictureLeavesNoItem) {
    Desk d;
    const QString notAPicture = d.temp.path() + QStringLiteral("/notes.png");
    testsupport::WriteAll(notAPicture, QByteArray("not a picture at all"));
    d.AddRect(1, 1, 5, 5);
    for (const QString& path : {notAPicture, d.temp.path() + QStringLiteral("/missing.png")}) {
        SCOPED_TRACE(path.toStdString());
        d.editor.AddPicture(path, Point{50, 50});
        EXPECT_EQ(d.Count(), 1);
        EXPECT_EQ(d.editor.SelectedIndex(), 0);
    }
    d.Items().clear();
    d.editor.AddPicture(notAPicture);
    EXPECT_EQ(d.editor.SelectedIndex(), -1);
}

// AddGalleryPicture drops a trailing -USER only from the folder that directly holds the picture.
// Clipart-USER/a.png finds the file in Clipart, and my-USERS is taken as it is. x-USER stays
// because it is not the picture's own folder, and a-USER.png is not found because a file name
// keeps its -USER.
TEST(ViewPictures, OnlyTheGalleryFolderMarkerIsDropped) {
    Desk d;
    const QString root = d.temp.path();
    WritePicture(root + QStringLiteral("/Clipart"), QStringLiteral("a.png"));
    WritePicture(root + QStringLiteral("/my-USERS"), QStringLiteral("b.png"));
    WritePicture(root + QStringLiteral("/x-USER/sub"), QStringLiteral("c.png"));
    struct Case {
        QString path;
        bool found;
    };
    const Case cases[] = {
        {root + QStringLiteral("/Clipart-USER/a.png"), true},
        {root + QStringLiteral("/my-USERS/b.png"), true},
        {root + QStringLiteral("/x-USER/sub/c.png"), true},
        {root + QStringLiteral("/Clipart/a-USER.png"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const int before = d.Count();
        d.editor.AddGalleryPicture(c.path);
        EXPECT_EQ(d.Count(), before + (c.found ? 1 : 0));
    }
    // A file the user chose is taken as it is named, whatever its folder is called.
    const QString chosen =
        WritePicture(root + QStringLiteral("/pics-USER"), QStringLiteral("d.png"));
    // The open-file dialog is answered with a file in a folder ending in -USER, and InsertPicture
    // loads it under that exact name.
    testsupport::ScriptedUi ui;
    ui.AnswerOpenFile(chosen);
    const int before = d.Count();
    d.editor.OnCommand(cmd::InsertPicture);
    EXPECT_EQ(d.Count(), before + 1);
}

// On a disc page, InsertPicture first commits any open text editor, then asks for a file and
// centres the picture across the top of the page. A cancelled dialog changes nothing.
TEST(ViewPictures, PictureCommandAsksForAFileAndCentresItOnADisc) {
    Desk d(StandardCd, Disc);
    const QString path = WritePicture(d.temp.path(), QStringLiteral("disc.png"));
    d.Type(30, 40, QStringLiteral("first")); // an open editor is committed first
    testsupport::ScriptedUi ui;
    // Two answers are queued: the file for this command and a cancel for the second InsertPicture
    // below.
    ui.AnswerOpenFile(path).AnswerOpenFile(std::nullopt);
    d.editor.OnCommand(cmd::InsertPicture);
    EXPECT_EQ(d.editor.TextEditor(), nullptr);
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Item(0).GetKind(), static_cast<int>(ItemKind::Text));
    const int W = d.Page().design.width;
    // The 21-unit-wide picture starts at W / 2 - 21 / 2 = W / 2 - 10 and sits at the top.
    EXPECT_EQ(d.Item(1).GetRect(), (Rect{W / 2 - 10, 0, W / 2 - 10 + 21, 15}));
    // Only the first queued answer has been used so far, so one open-file call is recorded, with a
    // filter that accepts PNG files.
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].kind, testsupport::ScriptedUi::Kind::OpenFile);
    EXPECT_TRUE(ui.Calls()[0].dialog.filter.contains(QStringLiteral("*.png")));

    d.doc.SetModifiedFlag(false);
    d.editor.OnCommand(cmd::InsertPicture); // cancelled
    EXPECT_EQ(d.Count(), 2);
    EXPECT_FALSE(d.doc.IsModified());
}

// During a gallery drag, a button release over the view asks the gallery for the dragged path and
// drops the picture centred on the release point. A release outside the view does not ask.
TEST(ViewPictures, ReleaseOverTheViewDuringAGalleryDragDropsThePictureThere) {
    Desk d;
    const QString path = WritePicture(d.temp.path(), QStringLiteral("dragged.png"));
    int asked = 0;
    d.editor.SetGalleryDrag([&]() -> std::optional<QString> {
        ++asked;
        return path;
    });
    d.editor.OnLButtonUp(QPoint(-5, 10), false); // not over the view: the gallery is not asked
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(d.Count(), 0);

    d.editor.OnCommand(cmd::RectangleTool);
    // A release alone, with no press before it and the Rectangle tool chosen, drops the picture at
    // (90, 73, 111, 88) and returns the tool to Select.
    d.Release(100, 80);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Item(0).GetRect(), (Rect{90, 73, 111, 88}));
    EXPECT_EQ(d.editor.CurrentTool(), DrawTool::Select);
}

// A file of kMaxRecordSize bytes is refused by AddPicture. The item's too-large message is shown
// with an information icon, and the page, the selection and the modified flag stay untouched.
TEST(ViewPictures, APictureTooLargeForALabelFileIsRefusedWithAMessage) {
    Desk d;
    d.AddRect(1, 1, 5, 5);
    d.editor.SelectItem(0);
    const QString path = d.temp.path() + QStringLiteral("/huge.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // resize extends the empty file to the full size without writing its contents.
    ASSERT_TRUE(file.resize(kMaxRecordSize)); // sparse: more than a record can carry
    file.close();
    testsupport::ScriptedUi ui;
    ui.AnswerMessage(ui::Answer::Ok);
    d.editor.AddPicture(path);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, ImageItem::TooLargeMessage());
    EXPECT_EQ(ui.Calls()[0].icon, ui::Icon::Information);
    EXPECT_EQ(d.Count(), 1); // nothing changed
    EXPECT_EQ(d.editor.SelectedIndex(), 0);
    EXPECT_FALSE(d.doc.IsModified());
}

// On a front cover, InsertPicture leaves the picture at the origin instead of centring it.
TEST(ViewPictures, PictureOnAFrontCoverIsNotCentred) {
    Desk d;
    testsupport::ScriptedUi ui;
    ui.AnswerOpenFile(WritePicture(d.temp.path(), QStringLiteral("front.png")));
    d.editor.OnCommand(cmd::InsertPicture);
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Item(0).GetRect(), (Rect{0, 0, 21, 15}));
}

// --- colours ----------------------------------------------------------------------------------

TEST(ViewAttributes, OutlineAndFillColoursGoToTheSelection) {
    // Three colour dialogs are answered green, blue and red in turn. Outline and fill colours go
    // to the selected item and become current; with a text selected, the fill also sets the text
    // colour.
    Desk d;
    d.Add(LaidOutText(100, 100, "Text", ArialFont(10)));
    d.AddRect(10, 10, 50, 50);
    const ItemData text = d.Item(0).Data();
    testsupport::ScriptedUi ui;
    ui.AnswerColor(kGreen).AnswerColor(kBlue).AnswerColor(kRed);

    d.editor.SelectItem(1);
    // OutlineColorStatic opens a colour dialog, one of the three recorded calls. It applies the
    // answer to the rectangle's line colour, the current line colour and the outline swatch.
    d.editor.OnCommand(cmd::OutlineColorStatic);
    EXPECT_EQ(d.Item(1).Data().lineColor, kGreen);
    EXPECT_EQ(d.editor.LineColor(), kGreen);
    EXPECT_EQ(d.editor.ToolsBar().outlineSwatch, kGreen);
    EXPECT_TRUE(d.doc.IsModified());

    d.editor.OnCommand(cmd::FillColor);
    EXPECT_EQ(d.Item(1).Data().fillColor, kBlue);
    EXPECT_EQ(d.editor.FillColor(), kBlue);
    // Setting the fill of an item that is not a text leaves the text colour black.
    EXPECT_EQ(d.editor.TextColor(), kBlack); // not a text
    EXPECT_EQ(d.Item(0).Data(), text);       // only the selection changes

    d.editor.SelectItem(0);
    // FillColorStatic on the selected text sets its fill, which is also its text colour, and
    // updates the fill swatch.
    d.editor.OnCommand(cmd::FillColorStatic);
    EXPECT_EQ(d.Item(0).Data().fillColor, kRed);
    EXPECT_EQ(d.editor.TextColor(), kRed);
    EXPECT_EQ(d.editor.ToolsBar().fillSwatch, kRed);

    // Each dialog opened with the colour current at the time.
    ASSERT_EQ(ui.Calls().size(), 3u);
    // The first dialog opened with the black line colour, the second with the white fill, and the
    // third with blue, the fill chosen by the second.
    EXPECT_EQ(ui.Calls()[0].color, kBlack);
    EXPECT_EQ(ui.Calls()[1].color, RGB(255, 255, 255));
    EXPECT_EQ(ui.Calls()[2].color, kBlue);
}

// A cancelled outline, fill or background dialog leaves everything as it was: the item, the
// current colours, the page background, the remembered background and the modified flag.
TEST(ViewAttributes, CancelledColourDialogsChangeNothing) {
    Desk d;
    d.AddRect(10, 10, 50, 50);
    const ItemData item = d.Item(0).Data();
    const COLORREF background = d.Page().backgroundColor;
    testsupport::ScriptedUi ui;
    for (cmd::CommandId id : {cmd::OutlineColor, cmd::FillColor, cmd::BackgroundColor}) {
        SCOPED_TRACE(id);
        ui.AnswerColor(std::nullopt);
        // The background dialog runs with nothing selected; the other two run with the rectangle
        // selected.
        d.editor.SelectItem(id == cmd::BackgroundColor ? -1 : 0);
        d.editor.OnCommand(id);
        EXPECT_EQ(d.Item(0).Data(), item);
        EXPECT_EQ(d.editor.LineColor(), kBlack);
        EXPECT_EQ(d.editor.FillColor(), RGB(255, 255, 255));
        EXPECT_EQ(d.Page().backgroundColor, background);
        EXPECT_EQ(d.editor.LastBackgroundColor(), RGB(255, 255, 251));
        EXPECT_FALSE(d.doc.IsModified());
    }
}

// The background dialog opens with the page's own colour. The chosen colour is applied to the page
// and remembered as the last background colour.
TEST(ViewAttributes, BackgroundColourOpensWithThePagesAndIsRemembered) {
    Desk d;
    d.Page().backgroundColor = kBlue;
    testsupport::ScriptedUi ui;
    ui.AnswerColor(kGreen);
    d.editor.OnCommand(cmd::BackgroundColor);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].color, kBlue);
    EXPECT_EQ(d.Page().backgroundColor, kGreen);
    EXPECT_EQ(d.editor.LastBackgroundColor(), kGreen);
    EXPECT_TRUE(d.doc.IsModified());
}

// With a text selected, the font dialog opens on the text's font and text, then replaces both its
// font and the current font and lays it out again in its turned box. Without a selection, it sets
// the font and text colour for new text, including the open editor.
TEST(ViewAttributes, FontDialogChangesTheSelectedTextOrTheFontOfNewText) {
    Desk d;
    d.Add(LaidOutText(60, 60, "Font", ArialFont(10)));
    d.Item(0).Rotate90(90);
    testsupport::ScriptedUi ui;
    // Two answers are queued: Arial 20 in red, then a cancel for the second Font command.
    ui.AnswerFont(ui::FontChoice{ArialFont(20), kRed}).AnswerFont(std::nullopt);

    d.editor.SelectItem(0);
    d.editor.OnCommand(cmd::Font);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].font, ArialFont(10)); // opens with the item's font
    EXPECT_EQ(ui.Calls()[0].sampleText, "Font");  // and tries it on the item's text
    const LabelItem& item = d.Item(0);
    EXPECT_EQ(item.Data().font, ArialFont(20));
    EXPECT_EQ(item.Data().rotation, 90.0);
    // Laid out for the new font, and still standing on end as the turned text does.
    EXPECT_GT(item.GetRect().Height(), item.GetRect().Width());
    EXPECT_EQ(d.editor.CurrentFont(), ArialFont(20));
    // The colour chosen with the font becomes the current fill, which for a text is its colour.
    EXPECT_EQ(d.editor.FillColor(), kRed);

    const ItemData chosen = item.Data();
    d.editor.OnCommand(cmd::Font); // cancelled
    EXPECT_EQ(item.Data(), chosen);
    EXPECT_EQ(d.editor.CurrentFont(), ArialFont(20));

    // Without a text selected the font is the one new text gets, the open editor's too.
    d.Type(200, 300, QStringLiteral("new"));
    ui.AnswerFont(ui::FontChoice{ArialFont(30), kBlue});
    d.editor.OnCommand(cmd::Font);
    // With no text selected, the dialog opens on the current font with an empty sample string.
    EXPECT_EQ(ui.Calls().back().font, ArialFont(20));
    EXPECT_EQ(ui.Calls().back().sampleText, ""); // no text of the user's yet: the standard sample
    EXPECT_EQ(d.editor.CurrentFont(), ArialFont(30));
    EXPECT_EQ(d.editor.FillColor(), kBlue); // the editor's text colour
    d.editor.OnCommand(cmd::SelectTool);
    // Committing the editor adds a second item with the font and colour chosen while it was open.
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Item(1).Data().font, ArialFont(30));
    EXPECT_EQ(d.Item(1).Data().fillColor, kBlue);
}

// A new font lays a listing out at once. A disc's listing keeps its box, while a front-cover
// listing is refitted from its top-left corner.
TEST(ViewAttributes, AListingTakesANewFontByItsOwnLayoutRule) {
    struct Case {
        int side;
        bool keepsBox; // a disc's listing keeps its page-sized box
    };
    for (const Case c : {Case{Disc, true}, Case{FrontCover, false}}) {
        SCOPED_TRACE(c.side);
        Desk d(StandardCd, c.side);
        d.editor.EnsureTrackList();
        TrackListItem* list = d.editor.TrackList();
        ASSERT_NE(list, nullptr);
        // The tracks are replaced by one known row and layout is marked pending, so the font
        // command's layout can be checked.
        list->ClearTracks();
        list->AppendTrack("1", "Opening", "Band", "", "3:01");
        list->Data().hasTrackText = 1;
        list->MarkForLayout();
        d.editor.SelectItem(d.Page().trackListIndex);
        d.editor.OnCommand(cmd::AlignLeft); // lays nothing out
        const Rect before = list->GetRect();
        testsupport::ScriptedUi ui;
        ui.AnswerFont(ui::FontChoice{ArialFont(-40), kRed});
        d.editor.OnCommand(cmd::Font);
        EXPECT_EQ(list->Data().font, ArialFont(-40));
        // The font command has carried out the layout marked pending earlier.
        EXPECT_FALSE(list->LayoutPending());
        EXPECT_TRUE(d.doc.IsModified());
        if (c.keepsBox) {
            EXPECT_EQ(list->GetRect(), before);
        } else {
            // Fitted to the bigger text from the same corner.
            EXPECT_EQ(list->GetRect().left, before.left);
            EXPECT_EQ(list->GetRect().top, before.top);
            EXPECT_NE(list->GetRect(), before);
        }
    }
}

// After a new font, or new rows from Edit Tracks, a turned text or listing is laid out again. It
// keeps its rotation and gets a box that matches the turn.
TEST(ViewAttributes, TurnedTextsAndListingsKeepTheirTurnWhenLaidOutAgain) {
    struct Case {
        bool listing;
        double rotation;
        cmd::CommandId command; // the font, or new rows through Edit Tracks
    };
    for (const Case c :
         {Case{false, 180, cmd::Font}, Case{false, -90, cmd::Font}, Case{true, 90, cmd::Font},
          Case{true, 180, cmd::Font}, Case{true, -90, cmd::EditTracks}}) {
        SCOPED_TRACE((c.listing ? "listing " : "text ") + std::to_string(c.rotation) + " " +
                     std::to_string(c.command));
        Desk d(StandardCd, FrontCover);
        const char* wide = "A title much wider than it is high";
        int index = 0;
        if (c.listing) {
            d.editor.EnsureTrackList();
            TrackListItem* list = d.editor.TrackList();
            ASSERT_NE(list, nullptr);
            list->ClearTracks();
            list->AppendTrack("1", wide, "Band", "", "3:01");
            list->Data().hasTrackText = 1;
            // The listing is measured before it is turned, so it has a box to rotate.
            QImage surface(1, 1, QImage::Format_RGB32);
            DeviceContext dc(surface, 96, 96);
            list->MeasureTracks(dc);
            index = d.Page().trackListIndex;
        } else {
            index = d.Add(LaidOutText(60, 60, wide, ArialFont(10)));
        }
        LabelItem* item = &d.Item(index);
        item->RotateBy(c.rotation);
        d.editor.SelectItem(index);
        testsupport::ScriptedUi ui;
        // The font answer is queued only for the Font rows. The tracks callback is installed for
        // every row but is run only by Edit Tracks, where it adds a longer second row.
        if (c.command == cmd::Font) ui.AnswerFont(ui::FontChoice{ArialFont(-40), kRed});
        d.editor.SetTracksDialog([&](TrackListItem& list) {
            list.AppendTrack("2", std::string(wide) + ", and longer still", "", "", "");
            return true;
        });
        d.editor.OnCommand(c.command);
        EXPECT_EQ(item->Data().rotation, c.rotation);
        // Fitted to the new text, and lying as its lines do: on end for a quarter turn, wide
        // for a text upside down.
        const Rect r = item->GetRect();
        // A quarter turn in either direction leaves 90 after fmod, so the box stands on end; a
        // half turn leaves 0, so the box lies wide.
        const bool onEnd = std::fmod(std::abs(c.rotation), 180.0) == 90.0;
        EXPECT_EQ(r.Height() > r.Width(), onEnd) << r.Width() << " x " << r.Height();
        // A longer side above 200 shows that the new layout used the bigger font or the longer
        // row.
        EXPECT_GT(std::max(r.Width(), r.Height()), 200);
    }
}

// Edit Tracks and Show Tracks both run the dialog on the page's listing, creating one when the
// page has none. The document is marked modified when a listing is created or when the dialog
// reports a change.
TEST(ViewTracks, EditTracksRunsTheDialogOnThePagesListingAndMarksOnlyWhatChanged) {
    for (const cmd::CommandId command : {cmd::EditTracks, cmd::ShowTracks}) {
        Desk d;
        ASSERT_EQ(d.Page().trackListIndex, -1);
        std::vector<TrackListItem*> seen;
        // The callback captures answer by reference, so changing answer later changes what the
        // dialog reports.
        bool answer = false; // what the dialog reports: whether it changed the label
        d.editor.SetTracksDialog([&](TrackListItem& list) {
            seen.push_back(&list);
            return answer;
        });

        // A page without a listing gets one, and the dialog edits it: a change even if the
        // dialog was cancelled.
        d.editor.OnCommand(command);
        ASSERT_NE(d.editor.TrackList(), nullptr);
        // The dialog received the newly created listing itself, exactly once.
        EXPECT_EQ(seen, std::vector<TrackListItem*>{d.editor.TrackList()});
        EXPECT_TRUE(d.doc.IsModified());

        // Cancelled, or OK without edits, on an existing listing: unchanged.
        d.doc.SetModifiedFlag(false);
        d.editor.OnCommand(cmd::EditTracks);
        // The second command also reached the dialog, but with answer false on an existing listing
        // the document stays unmodified.
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_FALSE(d.doc.IsModified());

        // OK with edits: the listing is laid out again and the project is modified.
        answer = true;
        d.editor.SetTracksDialog([&](TrackListItem& list) {
            list.ClearTracks();
            list.AppendTrack("1", "A title", "", "", "");
            return answer;
        });
        d.editor.OnCommand(cmd::EditTracks);
        EXPECT_TRUE(d.doc.IsModified());
        // The row the dialog wrote is read back from the listing.
        EXPECT_EQ(d.editor.TrackList()->GetTrackField(0, TrackTitle), "A title");
    }
}

// When the tracks dialog hides the listing's text, the listing is no longer selected after the
// command.
TEST(ViewTracks, AListingTheDialogHidesIsNoLongerSelected) {
    Desk d;
    d.editor.EnsureTrackList();
    d.editor.SelectItem(d.Page().trackListIndex);
    ASSERT_EQ(d.editor.SelectedIndex(), d.Page().trackListIndex);
    d.editor.SetTracksDialog([](TrackListItem& list) {
        list.Data().hasTrackText = 0;
        return true;
    });
    d.editor.OnCommand(cmd::EditTracks);
    EXPECT_EQ(d.editor.SelectedIndex(), -1);
}
