// The drawing tools and mouse editing: presses create, select, move and resize items, the
// arrow keys nudge them, and the tool commands pick tools, colours, the font and pictures.
#include "view/PageEditor.h"

#include "gallery/GalleryMarker.h"
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/ImageItem.h"
#include "model/ShapeItems.h"
#include "model/TextItem.h"
#include "model/TrackListItem.h"
#include "platform/Ui.h"

namespace {

// Modes other than the two diagonals give Unchanged. DragTo then falls back to the tool's cursor.
CursorKind CursorOfHandleMode(LabelItem::HandleMode mode) {
    switch (mode) {
    case LabelItem::HandleMode::DiagonalMain: return CursorKind::SizeNwse;
    case LabelItem::HandleMode::DiagonalCross: return CursorKind::SizeNesw;
    default: return CursorKind::Unchanged;
    }
}

// Select and Text are not shape tools. DragTo only stretches a new item in Creating mode while one
// of these is chosen.
bool IsShapeTool(DrawTool tool) {
    return tool == DrawTool::Line || tool == DrawTool::Circle || tool == DrawTool::Ellipse ||
           tool == DrawTool::Rectangle || tool == DrawTool::Triangle || tool == DrawTool::Pen;
}

} // namespace

// --- tools --------------------------------------------------------------------------------

void PageEditor::CursorForTool() {
    // Only sets cursorKind_. Nothing is shown until ApplyCursor emits it.
    switch (currentTool_) {
    case DrawTool::Line:
    case DrawTool::Circle:
    case DrawTool::Ellipse:
    case DrawTool::Rectangle:
    case DrawTool::Triangle: cursorKind_ = CursorKind::Cross; break;
    case DrawTool::Pen: cursorKind_ = CursorKind::Pen; break;
    case DrawTool::Text: cursorKind_ = CursorKind::IBeam; break;
    default: cursorKind_ = CursorKind::Arrow; break;
    }
}

void PageEditor::ApplyCursor() {
    emit cursorChanged(cursorKind_);
}

void PageEditor::DiscardUnfinishedShape() {
    // Under a drawing tool, a drag that has not ended means the selected item is the shape still
    // being made. That shape is removed, so switching away leaves no half-drawn shape. Under
    // Select, a move or resize is left alone.
    if (currentTool_ == DrawTool::Select || dragMode_ == DragMode::Idle || !SelectedItem()) return;
    RemoveItem(selectedIndex_);
    triangleInProgress_ = false;
    SelectItem(-1);
    Invalidate();
}

void PageEditor::ResetDrag() {
    dragMode_ = DragMode::Idle;
    cursorKind_ = CursorKind::Arrow;
}

void PageEditor::ChooseTool(DrawTool tool) {
    // The order matters: the unfinished shape goes first, then the drag state. The open text
    // editor is committed unless Text is chosen again, which leaves the edit open.
    DiscardUnfinishedShape();
    ResetDrag();
    if (tool != DrawTool::Text) CommitTextEditor();
    currentTool_ = tool;
    CursorForTool();
    UpdateToolsState();
    // Each tool shows only the colour buttons that apply to it. A text's colour is its fill, so
    // the Text tool restores textColor_ as the fill colour.
    switch (tool) {
    case DrawTool::Line:
        toolsBar_.fillButtonShown = false;
        ShowSwatches();
        break;
    case DrawTool::Circle:
    case DrawTool::Ellipse:
    case DrawTool::Rectangle:
    case DrawTool::Triangle:
        toolsBar_.outlineButtonShown = toolsBar_.fillButtonShown = true;
        ToolsBarChanged();
        break;
    case DrawTool::Pen:
        toolsBar_.fillButtonShown = false;
        toolsBar_.outlineButtonShown = true;
        ShowSwatches();
        break;
    case DrawTool::Text:
        toolsBar_.outlineButtonShown = false;
        toolsBar_.fillButtonShown = true;
        SetFillColor(textColor_);
        ShowSwatches();
        break;
    default: break;
    }
    ApplyCursor();
}

void PageEditor::SelectTool() {
    ChooseTool(DrawTool::Select);
}

// --- mouse --------------------------------------------------------------------------------

void PageEditor::OnLButtonDown(QPoint client) {
    // Both buttons are shown first. FollowSelection, at the end, hides the ones the selected
    // item's kind does not use.
    toolsBar_.outlineButtonShown = toolsBar_.fillButtonShown = true;
    ToolsBarChanged();
    if (page_) {
        const Point p = ClientToDesign(client);
        const int x = p.x, y = p.y;
        // A press during an edit commits the text first. Under the Text tool that same press then
        // ends editing instead of opening a second editor.
        const bool endedEdit = textEditor_.has_value();
        if (endedEdit) CommitTextEditor();
        int selected = -1;
        // Appends the new item on top, selects it, and enters Creating, so the following mouse
        // moves stretch it.
        auto create = [&](std::unique_ptr<LabelItem> item, CursorKind cursor) {
            page_->items.push_back(std::move(item));
            selected = ItemCount() - 1;
            dragMode_ = DragMode::Creating;
            cursorKind_ = cursor;
        };
        switch (currentTool_) {
        case DrawTool::Select: {
            // Every item is asked, so of overlapping items the topmost wins.
            for (int i = 0; i < ItemCount(); ++i) {
                LabelItem* item = page_->items[i].get();
                // Handles are tried before any item's body, so a handle of any item wins over a
                // body hit.
                const int corner = item->HitTestHandle(item->GetRect(), p);
                if (corner == LabelItem::NoHandle) continue;
                dragMode_ = DragMode::Resizing;
                resizeCorner_ = static_cast<LabelItem::Corner>(corner);
                // Point-list kinds get BeginReshape before their handle is dragged, as they also
                // do for arrow-key resizing.
                if (IsPolyPointKind(item->Kind())) item->BeginReshape();
                cursorKind_ = CursorOfHandleMode(item->HandleModeAt(x, y));
                ApplyCursor();
                selected = i;
            }
            // A handle was hit, so the body search is skipped.
            if (selected >= 0) break;
            for (int i = 0; i < ItemCount(); ++i) {
                LabelItem* item = page_->items[i].get();
                if (!item->HitTest(x, y)) continue;
                // A hidden listing is not there to click on.
                if (item->Kind() == ItemKind::TrackList && item->Data().hasTrackText == 0) continue;
                dragMode_ = DragMode::Moving;
                cursorKind_ = CursorKind::SizeAll;
                ApplyCursor();
                selected = i;
            }
            break;
        }
        case DrawTool::Line:
            // The starting sizes (3, 10, 10 and 5 design units) are what a click without a drag
            // leaves. A line keeps whatever cursor is current.
            create(std::make_unique<LineItem>(x, y, x + 3, y + 3, lineColor_, fillColor_),
                   cursorKind_);
            break;
        case DrawTool::Circle:
            create(std::make_unique<CircleItem>(x, y, 10, lineColor_, fillColor_),
                   CursorKind::Cross);
            break;
        case DrawTool::Ellipse:
            create(std::make_unique<EllipseItem>(x, y, x + 10, y + 10, lineColor_, fillColor_),
                   CursorKind::Cross);
            break;
        case DrawTool::Rectangle:
            create(std::make_unique<RectangleItem>(x, y, x + 5, y + 5, lineColor_, fillColor_),
                   CursorKind::Cross);
            break;
        case DrawTool::Triangle:
            // A triangle takes three presses. The first creates it and marks it in progress. Each
            // later press, while still Creating, adds a point. The third point ends the creation
            // and returns to the Select tool. OnLButtonUp leaves Creating in place between
            // presses.
            if (dragMode_ == DragMode::Creating) {
                selected = ItemCount() - 1;
                LabelItem* last = ItemAt(selected);
                if (last && last->Kind() == ItemKind::Triangle && last->Data().points.size() < 3) {
                    last->Resize(LabelItem::NewPointHandle, x, y);
                    if (last->Data().points.size() >= 3) {
                        dragMode_ = DragMode::Idle;
                        triangleInProgress_ = false;
                        SelectTool();
                    } else {
                        dragMode_ = DragMode::Creating;
                        cursorKind_ = CursorKind::Cross;
                    }
                }
            } else {
                triangleInProgress_ = true;
                create(std::make_unique<TriangleItem>(x, y, lineColor_, fillColor_),
                       CursorKind::Cross);
            }
            break;
        case DrawTool::Pen:
            create(std::make_unique<FreehandItem>(x, y, lineColor_), CursorKind::Cross);
            break;
        case DrawTool::Text:
            // With an editor just committed, this press only returns to Select. Otherwise a new
            // editor opens at the press point.
            if (endedEdit) {
                SelectTool();
            } else {
                toolsBar_.outlineButtonShown = false;
                ToolsBarChanged();
                BeginNewText(p);
            }
            break;
        }
        // Nothing hit under Select leaves selected at -1, which clears the selection.
        SelectItem(selected);
        // Every press on a page counts as a change.
        SetModified();
        // The base point for DragTo's move deltas and for OnLButtonUp's click-only test.
        lastPoint_ = p;
        Invalidate();
    }
    // Runs even without a page, so the toolbar follows any item that is still selected.
    FollowSelection();
}

// The toolbar and current colours take on the selected item's. Texts and listings show their fill
// as the text colour. Pictures change nothing and return before the swatches are shown.
void PageEditor::FollowSelection() {
    const LabelItem* item = SelectedItem();
    if (!item) return;
    switch (item->Kind()) {
    case ItemKind::Text:
    case ItemKind::TrackList:
        toolsBar_.outlineButtonShown = false;
        textColor_ = item->Data().fillColor;
        SetFillColor(item->Data().fillColor);
        break;
    case ItemKind::Line:
    case ItemKind::Freehand:
        toolsBar_.fillButtonShown = false;
        toolsBar_.outlineButtonShown = true;
        lineColor_ = item->Data().lineColor;
        break;
    case ItemKind::Picture: return;
    default:
        toolsBar_.outlineButtonShown = toolsBar_.fillButtonShown = true;
        lineColor_ = item->Data().lineColor;
        SetFillColor(item->Data().fillColor);
        break;
    }
    ShowSwatches();
}

void PageEditor::DragTo(Point p) {
    LabelItem* item = SelectedItem();
    switch (dragMode_) {
    case DragMode::Creating:
        if (IsShapeTool(currentTool_) && item) {
            // A triangle moves its pending point, the pen appends a point on each move, and every
            // other shape drags its bottom-right corner.
            const LabelItem::ResizeHandle handle =
                currentTool_ == DrawTool::Triangle ? LabelItem::PendingPointHandle
                : currentTool_ == DrawTool::Pen    ? LabelItem::NewPointHandle
                                                   : LabelItem::BottomRightHandle;
            item->Resize(handle, p.x, p.y);
            cursorKind_ = currentTool_ == DrawTool::Pen ? CursorKind::Pen : CursorKind::Cross;
            lastPoint_ = p;
            Invalidate();
            SetModified();
        }
        break;
    case DragMode::Moving:
        if (item) {
            // Moves by the step since the last point: from (10,10) to (13,8) offsets by (3,-2).
            item->Offset(p.x - lastPoint_.x, p.y - lastPoint_.y);
            lastPoint_ = p;
            SetModified();
            Invalidate();
        }
        break;
    case DragMode::Resizing:
        // Texts and listings size themselves to their text: their handles only show.
        if (item && !IsTextKind(item->Kind())) {
            item->Resize(LabelItem::HandleOfCorner(resizeCorner_), p.x, p.y);
            lastPoint_ = p;
            Invalidate();
            SetModified();
        }
        break;
    // Hover feedback under Select: SizeAll over the item, a resize cursor over a diagonal handle,
    // otherwise the tool's cursor.
    case DragMode::Idle:
        if (currentTool_ != DrawTool::Select) {
            CursorForTool();
        } else if (item) {
            if (item->HitTest(p.x, p.y)) {
                cursorKind_ = CursorKind::SizeAll;
            } else {
                cursorKind_ = CursorOfHandleMode(item->HandleModeAt(p.x, p.y));
                if (cursorKind_ == CursorKind::Unchanged) CursorForTool();
            }
        }
        break;
    }
}

void PageEditor::OnMouseMove(QPoint client) {
    // The cursor is re-emitted even without a page.
    if (page_) DragTo(ClientToDesign(client));
    ApplyCursor();
}

void PageEditor::OnLButtonUp(QPoint client, bool overView) {
    const Point p = ClientToDesign(client);
    // A gallery drag that ends over the view adds its picture centred on the release point. The
    // rest of the release handling is skipped.
    if (overView && takeGalleryDrag_) {
        if (const std::optional<QString> dropped = takeGalleryDrag_()) {
            AddGalleryPicture(*dropped, p);
            return;
        }
    }
    // A click without a drag keeps a new shape at its starting size: pulling its corner
    // back onto the press point would leave an invisible shape of no size.
    const bool clickOnly = dragMode_ == DragMode::Creating && p == lastPoint_;
    if (page_ && !clickOnly) DragTo(p);
    // A triangle between presses stays in Creating. Any other release ends the drag and returns to
    // Select, unless a text editor is open, which the Text tool keeps.
    if (!(currentTool_ == DrawTool::Triangle && dragMode_ == DragMode::Creating)) {
        dragMode_ = DragMode::Idle;
        ApplyCursor();
        if (!textEditor_) SelectTool();
    }
    UpdateToolsState();
}

void PageEditor::OnLButtonDblClk(QPoint client) {
    const Point p = ClientToDesign(client);
    if (!document_ || !page_) return;
    // After the commit the selection is cleared, so a double-click during an edit only ends that
    // edit.
    if (textEditor_) {
        CommitTextEditor();
        SelectItem(-1);
    }
    const LabelItem* item = SelectedItem();
    // Double-clicking a text reopens it in the editor. Double-clicking on a picture's border calls
    // FitEntirePage.
    if (currentTool_ == DrawTool::Select && item && item->Kind() == ItemKind::Text) {
        BeginEditText(selectedIndex_);
        lastPoint_ = p;
    } else if (currentTool_ == DrawTool::Select && item && item->Kind() == ItemKind::Picture &&
               LabelItem::HitTestBorder(item->GetRect(), p)) {
        FitEntirePage();
    }
    if (currentTool_ == DrawTool::Select) {
        cursorKind_ = CursorKind::Arrow;
        ApplyCursor();
    }
}

bool PageEditor::OnKeyDown(ArrowKey key, bool control) {
    LabelItem* item = SelectedItem();
    if (!document_ || !item) return false;
    // Each arrow press is one design unit in one direction.
    const int dx = key == ArrowKey::Left ? -1 : key == ArrowKey::Right ? 1 : 0;
    const int dy = key == ArrowKey::Up ? -1 : key == ArrowKey::Down ? 1 : 0;
    cursorKind_ = CursorKind::SizeAll;
    // A plain arrow moves the item. With control held, it grows or shrinks the item by its
    // bottom-right corner.
    if (!control) {
        item->Offset(dx, dy);
    } else {
        if (IsPolyPointKind(item->Kind())) item->BeginReshape();
        const Rect r = item->GetRect();
        // A circle keeps its size square only when both coordinates move.
        const int e = item->Kind() == ItemKind::Circle ? 1 : 0;
        // For example, a circle at {10,10,30,30} with Right resizes to (31,31), while a rectangle
        // resizes to (31,30).
        if (dx != 0)
            item->Resize(LabelItem::BottomRightHandle, r.right + dx, r.bottom + e);
        else
            item->Resize(LabelItem::BottomRightHandle, r.right + e, r.bottom + dy);
    }
    SetModified();
    Invalidate();
    return true;
}

// --- pictures, colours, font --------------------------------------------------------------

void PageEditor::InsertPicture() {
    // The same clean-up as ChooseTool, done before the file dialog opens.
    DiscardUnfinishedShape();
    ResetDrag();
    CommitTextEditor();
    toolsBar_.outlineButtonShown = toolsBar_.fillButtonShown = true;
    ToolsBarChanged();
    CursorForTool();
    ui::FileDialog dialog;
    dialog.caption = QStringLiteral("Open");
    // Upper-case names too: file names on this system are case-sensitive.
    dialog.filter = QStringLiteral(
        "All Images (*.jpg *.jpeg *.gif *.bmp *.png *.tif *.tiff *.JPG *.JPEG *.GIF *.BMP *.PNG "
        "*.TIF *.TIFF);;JPEG Files (*.jpg *.JPG);;PNG Files (*.png *.PNG);;GIF Files (*.gif "
        "*.GIF);;BMP Files (*.bmp *.BMP);;TIFF Files (*.tif *.TIF);;All Files (*)");
    // A cancelled dialog adds nothing.
    if (const std::optional<QString> path = ui::Current().GetOpenFileName(dialog)) {
        AddPicture(*path);
        LabelItem* item = SelectedItem();
        // On a disc, the picture is centred across the page. For example, page width 1200, picture
        // 400 wide at left 0: offset 400.
        if (item && item->Kind() == ItemKind::Picture && page_->coverSide == Disc) {
            const Rect r = item->GetRect();
            item->Offset(page_->design.width / 2 - r.Width() / 2 - r.left, 0);
        }
    }
    UpdateToolsState();
}

void PageEditor::AddGalleryPicture(const QString& storedPath, std::optional<Point> dropPoint) {
    // The stored gallery name is turned into a file path first.
    AddPicture(gallery::PicturePath(storedPath), dropPoint);
}

void PageEditor::AddPicture(const QString& path, std::optional<Point> dropPoint) {
    // Without a page or document, nothing is added; the view is only repainted.
    if (!page_ || !document_) {
        Invalidate();
        return;
    }
    // The extension is the text after the last dot, or empty when there is none: "a.tar.gz" gives
    // "gz".
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString extension = dot >= 0 ? path.mid(dot + 1) : QString();
    Result<std::unique_ptr<ImageItem>> loaded = ImageItem::Load(0, 0, path, extension);
    if (loaded) {
        std::unique_ptr<ImageItem> image = std::move(loaded).Value();
        const Rect r = image->GetRect();
        // A drop centres the picture on the point. For example, 200x100 at (0,0) dropped at
        // (500,300) is offset by (400,250). Without a drop point, the picture goes to the page's
        // top-left.
        if (dropPoint)
            image->Offset(dropPoint->x - r.Width() / 2 - r.left,
                          dropPoint->y - r.Height() / 2 - r.top);
        else
            image->Offset(-r.left, -r.top);
        AppendItem(std::move(image));
    } else {
        // A picture that cannot be read adds nothing, quietly; one that could never be
        // saved with the label is refused, and the user is told why.
        if (loaded.Error() == ImageItem::TooLargeMessage()) {
            ui::Current().MessageBox(QStringLiteral("Add Picture"), loaded.Error(),
                                     ui::Icon::Information, ui::Buttons::Ok);
            return;
        }
        // A failed read still selects the top item, and the editor still returns to Select.
        SelectItem(ItemCount() - 1);
    }
    // The tool is set to Select directly, with no drag in progress.
    dragMode_ = DragMode::Idle;
    cursorKind_ = CursorKind::Arrow;
    currentTool_ = DrawTool::Select;
    SetModified();
    UpdateToolsState();
    Invalidate();
}

void PageEditor::ChooseOutlineColor() {
    // Cancelling changes nothing except the tool state. A chosen colour becomes the current
    // outline colour and is also written to the selected item.
    if (const std::optional<COLORREF> c = ui::Current().ChooseColor(lineColor_)) {
        lineColor_ = *c;
        if (LabelItem* item = SelectedItem()) {
            item->Data().lineColor = *c;
            Invalidate();
        }
        if (textEditor_) emit textEditorChanged();
        SetModified();
        ShowSwatches();
    }
    UpdateToolsState();
}

void PageEditor::ChooseFillColor() {
    if (const std::optional<COLORREF> c = ui::Current().ChooseColor(fillColor_)) {
        LabelItem* item = SelectedItem();
        // A text's colour is its fill, so the remembered text colour follows the choice.
        if (item && IsTextKind(item->Kind())) textColor_ = *c;
        SetFillColor(*c);
        if (item) {
            item->Data().fillColor = *c;
            Invalidate();
        }
        SetModified();
        ShowSwatches();
    }
    UpdateToolsState();
}

void PageEditor::ChooseFont() {
    LabelItem* item = SelectedItem();
    const bool text = item && IsTextKind(item->Kind());
    // The dialog starts from the selected text's font, or from the font for new texts.
    const LogFont initial = text ? item->Data().font : currentFont_;
    // The dialog's sample tries the font on the selected text itself.
    const QString sample = text ? static_cast<TextItem*>(item)->DisplayText() : QString();
    const std::optional<ui::FontChoice> choice =
        ui::Current().ChooseFont(initial, fillColor_, sample);
    // Cancelling leaves the font and colours as they were.
    if (!choice) return;
    currentFont_ = choice->font;
    // The chosen colour becomes the current fill; only the font is written to the item.
    SetFillColor(choice->color);
    if (text && item->Kind() == ItemKind::TrackList) {
        // A listing keeps its own layout rule: a disc's listing keeps its page-sized box.
        item->Data().font = choice->font;
        static_cast<TrackListItem*>(item)->MarkForLayout();
        // LayOutTrackList lays out the listing marked just above.
        LayOutTrackList();
        SetModified();
    } else if (text) {
        auto* textItem = static_cast<TextItem*>(item);
        textItem->Data().font = choice->font;
        // Laid out upright, then turned back. Laying it out again after the turn would
        // measure the text upright and leave a turned text in an upright box. The turns
        // are whole: a text upside down is measured upright, not on end.
        const double rotation = textItem->Data().rotation;
        textItem->RotateBy(-rotation);
        textItem->FitToText(LayoutDc());
        textItem->RotateBy(rotation);
        SetModified();
    }
    // An open editor is told to redraw with the new font or colour.
    if (textEditor_) emit textEditorChanged();
    ShowSwatches();
    Invalidate();
}
