// The drawing tools and mouse editing of the label view: presses create, select, move and
// resize items, the arrow keys nudge them, and the tool commands pick tools, colours, the
// font and pictures.
#include "view/CVellumarkView.h"

#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/ImageItem.h"
#include "model/ShapeItems.h"
#include "model/TextItem.h"
#include "model/TrackListItem.h"
#include "platform/Ui.h"
#include "view/LabelTextEdit.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Casts the item's integer kind to ItemKind so the helpers and switches below can compare it
// against enum values.
ItemKind KindOf(const LabelItem& item) {
    return static_cast<ItemKind>(item.GetKind());
}

bool IsTextKind(const LabelItem& item) {
    // Texts and track listings are both laid out from their text, so resize drags skip them, and
    // the fill colour and font choices treat them as text.
    return KindOf(item) == ItemKind::Text || KindOf(item) == ItemKind::TrackList;
}

// Freehand strokes and triangles are point lists; a handle drag or a Ctrl+arrow resize calls
// BeginReshape on them before their points move.
bool IsPolyPoint(const LabelItem& item) {
    return KindOf(item) == ItemKind::Freehand || KindOf(item) == ItemKind::Triangle;
}

// Modes 3 to 6 are exactly the four values ModeOfHandle can return, one per corner handle.
bool IsResizeMode(int mode) {
    return mode >= 3 && mode <= 6;
}

// The Resize handle of a resize drag mode, and the mode of a hit handle.
int HandleOfMode(int mode) {
    // Maps mode 3 to handle 1, 4 to 2, 5 to 4, and 6 or any other value to 3; the result is the
    // handle number passed to Resize.
    switch (mode) {
    case 3: return 1;
    case 4: return 2;
    case 5: return 4;
    default: return 3;
    }
}

// Any handle other than the three named corners gives mode 6, so every hit that is not NoHandle
// becomes one of the resize modes.
int ModeOfHandle(int handle) {
    switch (handle) {
    case LabelItem::TopLeft: return 3;
    case LabelItem::TopRight: return 4;
    case LabelItem::BottomLeft: return 5;
    default: return 6;
    }
}

// UnchangedCursor means no handle-specific cursor applies; DragTo then falls back to the current
// tool's cursor.
int CursorOfHandleMode(LabelItem::HandleMode mode) {
    switch (mode) {
    case LabelItem::HandleMode::DiagonalMain: return CVellumarkView::SizeNwseCursor;
    case LabelItem::HandleMode::DiagonalCross: return CVellumarkView::SizeNeswCursor;
    default: return CVellumarkView::UnchangedCursor;
    }
}

// The gallery marks its user folders with this suffix; the file lives in the folder
// without it.
const QString kGalleryUserMarker = QStringLiteral("-USER");

} // namespace

// A negative lfHeight gives the character height in logical units: MulDiv(16, 96, 72) rounds 1536
// / 72 = 21.33 to 21, so 16 points at 96 dpi becomes -21.
LogFont CVellumarkView::DefaultFont() {
    LogFont font;
    font.lfHeight = -MulDiv(16, 96, 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    font.SetFaceName("Arial");
    return font;
}

// --- small helpers ------------------------------------------------------------------------

LabelItem* CVellumarkView::ItemAt(int index) const {
    // Any index outside the list, including the -1 that means "nothing selected", returns null, so
    // callers only need a null check.
    if (!page || index < 0 || index >= ItemCount()) return nullptr;
    return page->items[index].get();
}

int CVellumarkView::ItemCount() const {
    // With no page there are no items, so every loop over ItemCount() does nothing.
    return page ? static_cast<int>(page->items.size()) : 0;
}

void CVellumarkView::RemoveItem(int index) {
    if (!page || index < 0 || index >= ItemCount()) return;
    // Erasing shifts every later item down by one. With the listing at 5, removing item 2 moves it
    // to 4, and removing item 5 leaves -1.
    page->items.erase(page->items.begin() + index);
    // The listing's index keeps naming the listing when an item below it goes.
    if (page->trackListIndex > index)
        --page->trackListIndex;
    else if (page->trackListIndex == index)
        page->trackListIndex = -1;
}

void CVellumarkView::SetModified() {
    // Without a document the change is not recorded anywhere.
    if (document_) document_->SetModifiedFlag(true);
}

void CVellumarkView::UpdateToolsState() {
    // Both notifications are optional callbacks; when none is set, nothing happens.
    if (onUpdateToolsState) onUpdateToolsState();
}

void CVellumarkView::ToolsBarChanged() {
    if (onToolsBarChanged) onToolsBarChanged();
}

void CVellumarkView::ShowSwatches() {
    // The toolbar swatches copy the view's current colours, so they must be refreshed after any
    // change to lineColor or fillColor.
    toolsBar.outlineSwatch = lineColor;
    toolsBar.fillSwatch = fillColor;
    ToolsBarChanged();
}

QPoint CVellumarkView::ScrollOffset() const {
    // The scroll bar values give the offset between viewport coordinates and the scrolled logical
    // canvas.
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

Point CVellumarkView::ClientToDesign(QPoint client) {
    // Recentre runs first so originX and originY match the current layout; print mode leaves the
    // origin as it is.
    if (page && !printMode) Recentre();
    const QPoint logical = client + ScrollOffset();
    const double z = zoom > 0 ? zoom : 1.0;
    // For example, with zoom 2, originX 100 and a horizontal scroll of 250, client x 50 becomes
    // logical 300 and design (300 - 100) / 2 = 100. A zoom of zero or less is treated as 1.
    return {TruncToInt32((logical.x() - originX) / z), TruncToInt32((logical.y() - originY) / z)};
}

// --- tools --------------------------------------------------------------------------------

void CVellumarkView::CursorForTool() {
    // Sets only cursorKind; the cursor does not change on screen until ApplyCursor runs.
    switch (currentTool) {
    case Line:
    case Circle:
    case Ellipse:
    case Rectangle:
    case Triangle: cursorKind = CrossCursor; break;
    case Pen: cursorKind = PenCursor; break;
    case Text: cursorKind = IBeamCursor; break;
    default: cursorKind = ArrowCursor; break;
    }
}

void CVellumarkView::DiscardUnfinishedShape() {
    // Only a drawing tool in mid-drag with a live selection counts as an unfinished shape, and the
    // selected item is taken to be that shape.
    if (currentTool == Select || dragMode == Idle || !ItemAt(selectedIndex)) return;
    RemoveItem(selectedIndex);
    triangleInProgress = false;
    selectedIndex = -1;
    Invalidate();
}

void CVellumarkView::ResetDrag() {
    dragMode = Idle;
    cursorKind = ArrowCursor;
}

void CVellumarkView::ChooseTool(int tool) {
    // Must run before ResetDrag: once dragMode is Idle, DiscardUnfinishedShape returns without
    // removing anything.
    DiscardUnfinishedShape();
    ResetDrag();
    // Choosing the Text tool keeps an open editor; every other tool turns its contents into an
    // item first.
    if (tool != Text) CommitTextEditor();
    currentTool = tool;
    CursorForTool();
    UpdateToolsState();
    switch (tool) {
    case Line:
        // Line hides only the fill button; the outline button keeps whatever state it already had.
        toolsBar.fillButtonShown = false;
        ShowSwatches();
        break;
    case Circle:
    case Ellipse:
    case Rectangle:
    case Triangle:
        toolsBar.outlineButtonShown = toolsBar.fillButtonShown = true;
        ToolsBarChanged();
        break;
    case Pen:
        toolsBar.fillButtonShown = false;
        toolsBar.outlineButtonShown = true;
        ShowSwatches();
        break;
    case Text:
        toolsBar.outlineButtonShown = false;
        toolsBar.fillButtonShown = true;
        // The Text tool shows the text colour in the fill swatch because the editor draws its text
        // in the fill colour.
        fillColor = textColor;
        ShowSwatches();
        break;
    default: break;
    }
    ApplyCursor();
}

void CVellumarkView::SelectTool() {
    ChooseTool(Select);
}

// --- mouse --------------------------------------------------------------------------------

void CVellumarkView::OnLButtonDown(QPoint client) {
    // Every press first shows both colour buttons; the Text case and FollowSelection hide one
    // again where the tool or selection needs it.
    toolsBar.outlineButtonShown = toolsBar.fillButtonShown = true;
    ToolsBarChanged();
    if (page) {
        const Point p = ClientToDesign(client);
        const int x = p.x, y = p.y;
        // Remembered before the commit clears textEditor_, so a Text-tool press that closes an
        // editor goes back to Select instead of opening a new one.
        const bool endedEdit = textEditor_ != nullptr;
        if (endedEdit) CommitTextEditor();
        // The selection is cleared; only the Select case or a newly created item sets it again.
        selectedIndex = -1;
        // A new item goes on top of the list, becomes the selection and enters Creating, so the
        // following drag sizes it in DragTo.
        auto append = [this](std::unique_ptr<LabelItem> item) {
            page->items.push_back(std::move(item));
            selectedIndex = ItemCount() - 1;
            dragMode = Creating;
        };
        switch (currentTool) {
        case Select: {
            // Every item is asked, so of overlapping items the topmost wins.
            for (int i = 0; i < ItemCount(); ++i) {
                LabelItem* item = page->items[i].get();
                const int handle = item->HitTestHandle(item->GetRect(), p);
                if (handle == LabelItem::NoHandle) continue;
                // The drag mode comes from the hit corner, and the cursor from the handle mode at
                // the press point.
                dragMode = ModeOfHandle(handle);
                if (IsPolyPoint(*item)) item->BeginReshape();
                cursorKind = CursorOfHandleMode(item->HandleModeAt(x, y));
                ApplyCursor();
                selectedIndex = i;
            }
            // Bodies are tested only when no handle was hit, so a handle wins even where it lies
            // over another item's body.
            if (selectedIndex < 0) {
                for (int i = 0; i < ItemCount(); ++i) {
                    LabelItem* item = page->items[i].get();
                    if (!item->HitTest(x, y)) continue;
                    // A hidden listing is not there to click on.
                    if (KindOf(*item) == ItemKind::TrackList && item->Data().hasTrackText == 0)
                        continue;
                    dragMode = Moving;
                    cursorKind = SizeAllCursor;
                    ApplyCursor();
                    selectedIndex = i;
                }
            }
            break;
        }
        case Line:
            append(std::make_unique<LineItem>(x, y, x + 3, y + 3, lineColor, fillColor));
            break;
        case Circle:
            append(std::make_unique<CircleItem>(x, y, 10, lineColor, fillColor));
            cursorKind = CrossCursor;
            break;
        case Ellipse:
            append(std::make_unique<EllipseItem>(x, y, x + 10, y + 10, lineColor, fillColor));
            cursorKind = CrossCursor;
            break;
        case Rectangle:
            append(std::make_unique<RectangleItem>(x, y, x + 5, y + 5, lineColor, fillColor));
            cursorKind = CrossCursor;
            break;
        case Triangle:
            // A press while a triangle is being created adds its next corner to the last item;
            // selectedIndex is set again because the press cleared it.
            if (dragMode == Creating) {
                selectedIndex = ItemCount() - 1;
                LabelItem* last = ItemAt(selectedIndex);
                if (last && KindOf(*last) == ItemKind::Triangle && last->Data().points.size() < 3) {
                    last->Resize(0, x, y);
                    if (last->Data().points.size() >= 3) {
                        dragMode = Idle;
                        triangleInProgress = false;
                        // dragMode is already Idle, so ChooseTool's DiscardUnfinishedShape keeps
                        // the finished triangle.
                        SelectTool();
                    } else {
                        dragMode = Creating;
                        cursorKind = CrossCursor;
                    }
                }
            } else {
                // The first press creates the triangle and starts Creating; OnLButtonUp leaves
                // Creating in place so the next press reaches the branch above.
                triangleInProgress = true;
                append(std::make_unique<TriangleItem>(x, y, lineColor, fillColor));
                cursorKind = CrossCursor;
            }
            break;
        case Pen:
            append(std::make_unique<FreehandItem>(x, y, lineColor));
            cursorKind = CrossCursor;
            break;
        case Text:
            if (endedEdit) {
                SelectTool();
            } else {
                toolsBar.outlineButtonShown = false;
                ToolsBarChanged();
                // Opens an empty editor at the press point; nothing is added to the page until
                // CommitTextEditor.
                BeginNewText(p);
            }
            break;
        default: break;
        }
        // Every press on a page counts as a change.
        SetModified();
        // The press point is the reference for Moving offsets and for the click-only test in
        // OnLButtonUp.
        lastPointX = x;
        lastPointY = y;
        Invalidate();
    }
    // Runs even without a page; with no selection it returns at once.
    FollowSelection();
}

// Matches the toolbar buttons and the view's colours to the selected item, so a colour choice
// edits that item and new shapes start from its colours. A picture leaves the buttons as
// OnLButtonDown set them and does not touch the swatches.
void CVellumarkView::FollowSelection() {
    const LabelItem* item = SelectedItem();
    if (!item) return;
    switch (KindOf(*item)) {
    case ItemKind::Text:
    case ItemKind::TrackList:
        toolsBar.outlineButtonShown = false;
        // A text's colour is its fill colour, so it becomes both the text colour and the fill
        // colour.
        textColor = fillColor = item->Data().fillColor;
        break;
    case ItemKind::Line:
    case ItemKind::Freehand:
        toolsBar.fillButtonShown = false;
        toolsBar.outlineButtonShown = true;
        lineColor = item->Data().lineColor;
        break;
    case ItemKind::Picture: return;
    default:
        toolsBar.outlineButtonShown = toolsBar.fillButtonShown = true;
        lineColor = item->Data().lineColor;
        fillColor = item->Data().fillColor;
        break;
    }
    ShowSwatches();
}

void CVellumarkView::DragTo(Point p) {
    const int x = p.x, y = p.y;
    LabelItem* item = SelectedItem();
    if (dragMode == Creating) {
        // Only the tools from Line through Pen size a new item; the handle is -1 for a triangle, 0
        // for the pen and 3 for the other shapes.
        if (currentTool >= Line && currentTool <= Pen && item) {
            const int handle = currentTool == Triangle ? -1 : currentTool == Pen ? 0 : 3;
            item->Resize(handle, x, y);
            cursorKind = currentTool == Pen ? PenCursor : CrossCursor;
            lastPointX = x;
            lastPointY = y;
            Invalidate();
            SetModified();
        }
    } else if (dragMode == Moving) {
        if (item) {
            // Moves by the change since the last point: from (10,10) to (13,8) offsets by (3,-2).
            // The last point is then updated, so each move stays relative.
            item->Offset(x - lastPointX, y - lastPointY);
            lastPointX = x;
            lastPointY = y;
            SetModified();
            Invalidate();
        }
    } else if (IsResizeMode(dragMode)) {
        // Texts and listings size themselves to their text: their handles only show.
        if (item && !IsTextKind(*item)) {
            item->Resize(HandleOfMode(dragMode), x, y);
            lastPointX = x;
            lastPointY = y;
            Invalidate();
            SetModified();
        }
    } else if (currentTool != Select) {
        // With a drawing tool and no drag, only the cursor follows the tool.
        CursorForTool();
    } else if (item) {
        // While hovering over the selection, its body shows the move cursor, a handle shows its
        // diagonal cursor, and anything else shows the tool's cursor.
        if (item->HitTest(x, y)) {
            cursorKind = SizeAllCursor;
        } else {
            cursorKind = CursorOfHandleMode(item->HandleModeAt(x, y));
            if (cursorKind == UnchangedCursor) CursorForTool();
        }
    }
}

void CVellumarkView::OnMouseMove(QPoint client) {
    // Without a page no drag happens, but the cursor is still applied.
    if (page) DragTo(ClientToDesign(client));
    ApplyCursor();
}

void CVellumarkView::OnLButtonUp(QPoint client) {
    const Point p = ClientToDesign(client);
    // A gallery drop is taken only when the release lands inside the viewport of a window that is
    // not minimized; a drop returns early, and AddPicture ends the drag itself.
    if (viewport()->rect().contains(client) && !window()->isMinimized() && takeGalleryDrop) {
        if (std::optional<QString> dropped = takeGalleryDrop()) {
            AddPicture(*dropped, p);
            return;
        }
    }
    // A click without a drag keeps a new shape at its starting size: pulling its corner
    // back onto the press point would leave an invisible shape of no size.
    const bool clickOnly = dragMode == Creating && p.x == lastPointX && p.y == lastPointY;
    // For example, a rectangle pressed at (40,40) starts as 40,40 to 45,45; releasing at (40,40)
    // would pull its corner back to the press point.
    if (page && !clickOnly) DragTo(p);
    // A triangle in creation stays in Creating between presses so the next press can add a corner.
    if (!(currentTool == Triangle && dragMode == Creating)) {
        dragMode = Idle;
        ApplyCursor();
        // After a Text-tool press the editor stays open: ChooseTool(Select) would commit it at
        // once while it is still empty.
        if (!textEditor_) SelectTool();
    }
    UpdateToolsState();
}

void CVellumarkView::OnLButtonDblClk(QPoint client) {
    const Point p = ClientToDesign(client);
    if (!document_ || !page) return;
    // A double-click while editing first turns the typed text into an item and drops the
    // selection, so it only ends the edit.
    if (textEditor_) {
        CommitTextEditor();
        selectedIndex = -1;
    }
    LabelItem* item = SelectedItem();
    if (currentTool == Select && item && KindOf(*item) == ItemKind::Text) {
        // The text is removed from the page and reopened in the editor; CommitTextEditor adds it
        // back.
        BeginEditText(selectedIndex);
        lastPointX = p.x;
        lastPointY = p.y;
    } else if (currentTool == Select && item && KindOf(*item) == ItemKind::Picture &&
               LabelItem::HitTestBorder(item->GetRect(), p)) {
        // Double-clicking the border of a selected picture changes only the zoom, not the item.
        FitEntirePage();
    }
    if (currentTool == Select) {
        cursorKind = ArrowCursor;
        ApplyCursor();
    }
}

bool CVellumarkView::OnKeyDown(int key, bool control) {
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Down: dy = 1; break;
    // Only the arrow keys are handled; returning false lets keyPressEvent pass any other key to
    // the scroll area.
    default: return false;
    }
    LabelItem* item = SelectedItem();
    if (!document_ || !item) return false;
    cursorKind = SizeAllCursor;
    if (!control) {
        // A plain arrow moves the item by one design unit.
        item->Offset(dx, dy);
    } else {
        if (IsPolyPoint(*item)) item->BeginReshape();
        const Rect r = item->GetRect();
        // A circle keeps its size square only when both coordinates move.
        const int e = KindOf(*item) == ItemKind::Circle ? 1 : 0;
        // Ctrl+arrow resizes through handle 3. For a circle with right and bottom at 50,
        // Ctrl+Right calls Resize(3, 51, 51).
        if (dx != 0)
            item->Resize(3, r.right + dx, r.bottom + e);
        else
            item->Resize(3, r.right + e, r.bottom + dy);
    }
    SetModified();
    Invalidate();
    return true;
}

// --- pictures, colours, font --------------------------------------------------------------

void CVellumarkView::InsertPicture() {
    // The same preparation as ChooseTool: any half-made shape is dropped before the drag is reset,
    // and an open editor is committed.
    DiscardUnfinishedShape();
    ResetDrag();
    CommitTextEditor();
    toolsBar.outlineButtonShown = toolsBar.fillButtonShown = true;
    ToolsBarChanged();
    CursorForTool();
    ui::FileDialog dialog;
    dialog.caption = QStringLiteral("Open");
    // Upper-case names too: file names on this system are case-sensitive.
    dialog.filter = QStringLiteral(
        "All Images (*.jpg *.jpeg *.gif *.bmp *.png *.tif *.tiff *.JPG *.JPEG *.GIF *.BMP *.PNG "
        "*.TIF *.TIFF);;JPEG Files (*.jpg *.JPG);;PNG Files (*.png *.PNG);;GIF Files (*.gif "
        "*.GIF);;BMP Files (*.bmp *.BMP);;TIFF Files (*.tif *.TIF);;All Files (*)");
    // A cancelled dialog adds nothing; the tools state is still refreshed.
    if (const std::optional<QString> path = ui::Current().GetOpenFileName(dialog)) {
        AddPicture(*path);
        LabelItem* item = SelectedItem();
        if (item && KindOf(*item) == ItemKind::Picture && page->coverSide == Disc) {
            const Rect r = item->GetRect();
            // On a disc side the picture is centred across the design width. A picture 400 wide at
            // left 0, with a design width of 1200, moves by 600 - 200 - 0 = 400.
            item->Offset(page->design.width / 2 - r.Width() / 2 - r.left, 0);
        }
    }
    UpdateToolsState();
}

void CVellumarkView::AddPicture(const QString& path, std::optional<Point> dropPoint) {
    if (!page || !document_) {
        Invalidate();
        return;
    }
    // Only the gallery's folder marker goes: a folder the user named "my-USERS" stays.
    QString file = path;
    const QFileInfo info(path);
    const QString folder = info.path();
    // For example, a file in "Stars-USER/moon.png" is loaded from "Stars/moon.png".
    if (folder.endsWith(kGalleryUserMarker))
        file = folder.chopped(kGalleryUserMarker.size()) + u'/' + info.fileName();
    // The extension is the text after the last dot anywhere in the path; with no dot it is empty.
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString extension = dot >= 0 ? path.mid(dot + 1) : QString();

    auto image = std::make_unique<ImageItem>(0, 0, file, extension);
    // The decode result is read before the item is moved into the page.
    const bool decoded = image->decodeOk();
    page->items.push_back(std::move(image));
    selectedIndex = ItemCount() - 1;
    LabelItem* item = page->items.back().get();
    if (decoded) {
        const Rect r = item->GetRect();
        // A dropped picture is centred on the drop point; otherwise its top-left corner moves to
        // the design origin.
        if (dropPoint)
            item->Offset(dropPoint->x - r.Width() / 2 - r.left,
                         dropPoint->y - r.Height() / 2 - r.top);
        else
            item->Offset(-r.left, -r.top);
    } else {
        // A picture that failed to decode is removed again; the selection falls back to the last
        // item, or to -1 on an empty page.
        RemoveItem(selectedIndex);
        selectedIndex = ItemCount() - 1;
    }
    dragMode = Idle;
    cursorKind = ArrowCursor;
    // The tool is set directly, without ChooseTool's commit or toolbar changes.
    currentTool = Select;
    SetModified();
    UpdateToolsState();
    Invalidate();
}

void CVellumarkView::ChooseOutlineColor() {
    // A cancelled dialog changes nothing; a chosen colour becomes the outline of the selected item
    // and of new shapes.
    if (const std::optional<COLORREF> c = ui::Current().ChooseColor(lineColor)) {
        lineColor = *c;
        if (LabelItem* item = SelectedItem()) {
            item->Data().lineColor = *c;
            Invalidate();
        }
        if (textEditor_) textEditor_->update();
        SetModified();
        ShowSwatches();
    }
    UpdateToolsState();
}

void CVellumarkView::ChooseFillColor() {
    if (const std::optional<COLORREF> c = ui::Current().ChooseColor(fillColor)) {
        LabelItem* item = SelectedItem();
        // A text or listing keeps the chosen colour as its text colour too, so the Text tool
        // brings it back.
        if (item && IsTextKind(*item)) textColor = *c;
        fillColor = *c;
        if (item) {
            item->Data().fillColor = *c;
            Invalidate();
        }
        // The editor shows its text in the fill colour.
        if (textEditor_) textEditor_->SetTextColor(fillColor);
        SetModified();
        ShowSwatches();
    }
    UpdateToolsState();
}

void CVellumarkView::ChooseFont() {
    LabelItem* item = SelectedItem();
    auto* text = item && IsTextKind(*item) ? static_cast<TextItem*>(item) : nullptr;
    // The dialog starts from the selected text's font, or from the current font when no text or
    // listing is selected.
    const LogFont initial = text ? text->Data().font : currentFont;
    const std::optional<ui::FontChoice> choice = ui::Current().ChooseFont(initial, fillColor);
    if (!choice) return;
    currentFont = choice->font;
    // The colour chosen in the font dialog becomes the fill colour even when no text is selected.
    fillColor = choice->color;
    if (text) {
        text->Data().font = choice->font;
        // Laid out upright, then turned back. Laying it out again after the turn would
        // measure the text upright and leave a turned text in an upright box.
        const double rotation = text->Data().rotation;
        text->Rotate90(-rotation);
        text->FitToText(LayoutDc());
        text->Rotate90(rotation);
    }
    if (textEditor_) {
        textEditor_->SetItemFont(currentFont, zoom);
        textEditor_->SetTextColor(fillColor);
    }
    ShowSwatches();
    Invalidate();
}

// --- widget events ------------------------------------------------------------------------

void CVellumarkView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    // Taking focus on a press lets the arrow keys reach keyPressEvent.
    setFocus(Qt::MouseFocusReason);
    OnLButtonDown(event->position().toPoint());
    event->accept();
}

void CVellumarkView::mouseMoveEvent(QMouseEvent* event) {
    // Every move event is forwarded; DragTo itself decides between dragging and updating the hover
    // cursor.
    OnMouseMove(event->position().toPoint());
    event->accept();
}

void CVellumarkView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    OnLButtonUp(event->position().toPoint());
    event->accept();
}

void CVellumarkView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
    OnLButtonDblClk(event->position().toPoint());
    event->accept();
}

void CVellumarkView::keyPressEvent(QKeyEvent* event) {
    // Ctrl is read from the event's modifiers; unhandled keys go to the scroll area's default
    // handling.
    if (OnKeyDown(event->key(), event->modifiers() & Qt::ControlModifier))
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}
