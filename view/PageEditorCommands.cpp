// The commands that act on the selection or the page: delete and the clipboard, stacking
// order, alignment, turning, fitting pictures, gallery pictures, the page's background and
// print switches, the track listing, help, the context menu's rules and command routing.
#include "view/PageEditor.h"

#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/ItemRecord.h"
#include "model/TrackListItem.h"
#include "platform/AppPaths.h"
#include "platform/ByteIO.h"
#include "platform/Ui.h"
#include "view/ItemClipboard.h"

// --- delete and the clipboard -------------------------------------------------------------

void PageEditor::DeleteSelection() {
    // Acts only with a document and a page. A track listing is never removed, and neither is any
    // item while a triangle is in progress. The page is still marked modified and all views
    // updated whenever a page is shown. The cursor goes back to the arrow in every case, even
    // without a page.
    if (document_ && page_) {
        const LabelItem* item = SelectedItem();
        if (item && item->Kind() != ItemKind::TrackList && !triangleInProgress_) {
            // The selection is cleared right after removal because selectedIndex_ would otherwise
            // name the next item or an index past the end.
            RemoveItem(selectedIndex_);
            SelectItem(-1);
        }
        SetModified();
        document_->UpdateAllViews();
        Invalidate();
    }
    cursorKind_ = CursorKind::Arrow;
    ApplyCursor();
}

// Stores the selected item's record on the clipboard. Listings are refused, as in Delete and Cut.
// copiedFlag_ is set even when the item reports a record size of 0 and the clipboard keeps its old
// record.
void PageEditor::CopySelection() {
    const LabelItem* item = SelectedItem();
    if (!item || item->Kind() == ItemKind::TrackList) return;
    const std::uint32_t size = item->RecordSize();
    if (size > 0) {
        // The buffer is exactly RecordSize bytes, and WriteRecord writes the record into it.
        QByteArray record(static_cast<qsizetype>(size), Qt::Uninitialized);
        item->WriteRecord(reinterpret_cast<std::uint8_t*>(record.data()));
        clipboard_->SetRecord(record);
    }
    copiedFlag_ = true;
    // Paste can act now, whichever menu the copy came from.
    UpdateToolsState();
}

// CutSelection repeats the listing check so that neither half runs for a listing.
void PageEditor::CutSelection() {
    const LabelItem* item = SelectedItem();
    // A listing is neither copied nor deleted.
    if (!item || item->Kind() == ItemKind::TrackList) return;
    // Copy must come first: DeleteSelection clears the selection, so copying afterwards would find
    // nothing.
    CopySelection();
    DeleteSelection();
}

// The record starts with its kind as a 32-bit integer. A record shorter than 4 bytes gets kind -1
// and is refused.
void PageEditor::PasteItem(std::optional<QPoint> clientPoint) {
    if (!document_ || !page_) return;
    const QByteArray record = clipboard_->Record();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.constData());
    // Only the kinds the program copies are pasted: a listing, an unknown kind or a damaged
    // record from elsewhere would only leave an item nobody can see or save.
    const std::int32_t kind = record.size() >= 4 ? bytes::GetI32(bytes) : -1;
    // The kinds accepted are those numbered from 0 up to ItemKind::Text's value, so this check
    // depends on the enum's order.
    if (kind >= 0 && kind <= static_cast<std::int32_t>(ItemKind::Text)) {
        if (std::unique_ptr<LabelItem> item =
                CreateItemFromRecord(bytes, static_cast<std::size_t>(record.size()))) {
            // The item moves so that its first point lands on the design point under the click.
            // For example, a click at design (100, 50) with first point (30, 20) offsets it by
            // (70, 30).
            if (clientPoint) {
                const Point at = ClientToDesign(*clientPoint);
                const Point first = item->FirstPoint();
                item->Offset(at.x - first.x, at.y - first.y);
            }
            page_->items.push_back(std::move(item));
        }
    }
    // A pasted item is appended, so selecting the last index selects it.
    SelectItem(ItemCount() - 1);
    document_->UpdateAllViews();
    SetModified();
    Invalidate();
}

// --- stacking, alignment, turning ---------------------------------------------------------

void PageEditor::SendToBack() {
    // An item already at the back, a missing document or no selection leaves the order unchanged.
    if (selectedIndex_ == 0 || !document_ || !SelectedItem()) return;
    const int s = selectedIndex_;
    // The item itself moves: re-creating it from its record would give the same item.
    std::unique_ptr<LabelItem> item = std::move(page_->items[s]);
    page_->items.erase(page_->items.begin() + s);
    page_->items.insert(page_->items.begin(), std::move(item));
    std::int32_t& t = page_->trackListIndex;
    // The listing's index follows the move. If the listing is the moved item, it goes to 0.
    // Listings that were in front of it (indices below s) shift up by one. For example, s = 3 and
    // t = 1 gives t = 2. Indices above s keep their places.
    if (t == s)
        t = 0;
    else if (t >= 0 && t < s)
        ++t;
    SelectItem(0);
    SetModified();
    Invalidate();
}

// Mirrors SendToBack. With 5 items and s = 1, a listing at t = 3 becomes 2, and the moved listing
// itself becomes last = 4.
void PageEditor::BringToFront() {
    const int last = ItemCount() - 1;
    if (selectedIndex_ == last || !document_ || !SelectedItem()) return;
    const int s = selectedIndex_;
    std::unique_ptr<LabelItem> item = std::move(page_->items[s]);
    page_->items.erase(page_->items.begin() + s);
    page_->items.push_back(std::move(item));
    std::int32_t& t = page_->trackListIndex;
    if (t == s)
        t = last;
    else if (t > s)
        --t;
    SelectItem(last);
    SetModified();
    Invalidate();
}

// Only text kinds take the alignment, and only a real change marks the project modified. The
// repaint and the tools-state signal run in every case so the alignment buttons follow.
void PageEditor::SetAlignment(int alignment) {
    LabelItem* item = SelectedItem();
    if (item && IsTextKind(item->Kind()) && item->Data().alignment != alignment) {
        item->Data().alignment = alignment;
        // A changed alignment is a change of the project like any other.
        SetModified();
    }
    Invalidate();
    UpdateToolsState();
}

void PageEditor::RotateSelection(double angle) {
    LabelItem* item = SelectedItem();
    // Turning works with the Select tool only. OnCommand passes 90 for Rotate Left and -90 for
    // Rotate Right.
    if (!document_ || currentTool_ != DrawTool::Select || !item) return;
    item->Rotate90(angle);
    SetModified();
    Invalidate();
}

// --- fitting pictures ---------------------------------------------------------------------

void PageEditor::FitToPage() {
    // Drags the bottom-right handle to the item's own top-left plus the page's design size. The
    // item takes the page's size but keeps its position. lastPoint_ is reset to the origin.
    LabelItem* item = SelectedItem();
    if (!item) return;
    const Rect r = item->GetRect();
    item->Resize(LabelItem::BottomRightHandle, r.left + page_->design.width,
                 r.top + page_->design.height);
    SetModified();
    lastPoint_ = {0, 0};
    Invalidate();
}

// After taking the page's size, the item moves its top-left to the page origin. For example, a
// rect starting at (40, 10) is offset by (-40, -10).
void PageEditor::FitEntirePage() {
    LabelItem* item = SelectedItem();
    if (!item) return;
    FitToPage();
    const Rect r = item->GetRect();
    item->Offset(-r.left, -r.top);
}

// The picture covers one part of the page: sized to the page first, then its corners put
// on the part's. All halves are truncated each on its own.
void PageEditor::FitToPart(Rect part) {
    // Sizing to the page first gives the item a known extent. The top-left handle then goes to the
    // part's corner before the bottom-right handle goes to the opposite one.
    LabelItem* item = SelectedItem();
    if (!item) return;
    FitToPage();
    item->Resize(LabelItem::TopLeftHandle, part.left, part.top);
    item->Resize(LabelItem::BottomRightHandle, part.right, part.bottom);
    SetModified();
    Invalidate();
}

void PageEditor::FitFront() {
    if (!page_) return;
    const PageMetrics& d = page_->design;
    // For width 1000 and spine 20, the front runs from 10 + 500 = 510 to 1000.
    FitToPart({d.spineWidth / 2 + d.width / 2, 0, d.width, d.height});
}

void PageEditor::FitBack() {
    if (!page_) return;
    const PageMetrics& d = page_->design;
    // For width 1000 and spine 20, the back runs from 0 to 500 - 10 = 490.
    FitToPart({0, 0, d.width / 2 - d.spineWidth / 2, d.height});
}

void PageEditor::FitSpine() {
    if (!page_) return;
    const PageMetrics& d = page_->design;
    // For width 1000 and spine 20, the spine runs from 490 to 510.
    FitToPart({d.width / 2 - d.spineWidth / 2, 0, d.width / 2 + d.spineWidth / 2, d.height});
}

void PageEditor::AddGalleryPicture(cmd::CommandId fitCommand) {
    if (!page_ || !galleryContextPicture_) return;
    // The chosen picture's stored path is remembered on the page before it is added.
    page_->lastAddedPicturePath = galleryContextPicture_();
    const int before = ItemCount();
    AddGalleryPicture(page_->lastAddedPicturePath);
    // A picture that could not be read adds nothing, and nothing else gets fitted.
    if (ItemCount() == before) return;
    // Plain AddGalleryPicture matches no case here, so that picture is added without fitting.
    switch (fitCommand) {
    case cmd::AddGalleryPictureFitPage: FitToPage(); break;
    case cmd::AddGalleryPictureFitFront: FitFront(); break;
    case cmd::AddGalleryPictureFitBack: FitBack(); break;
    case cmd::AddGalleryPictureFitSpine: FitSpine(); break;
    default: break;
    }
}

// --- the page -----------------------------------------------------------------------------

void PageEditor::ChooseBackgroundColor() {
    if (!page_) return;
    // A cancelled colour dialog yields no value and changes nothing. A chosen colour is also kept
    // in lastBackgroundColor_.
    if (const std::optional<COLORREF> c = ui::Current().ChooseColor(page_->backgroundColor)) {
        page_->backgroundColor = *c;
        lastBackgroundColor_ = *c;
        SetModified();
        Invalidate();
    }
}

void PageEditor::TogglePageSwitch(std::int32_t CoverPageFields::*flag) {
    if (!page_) return;
    // Any nonzero value turns into 0, and 0 turns into 1. The tools-state signal lets the switch's
    // menu check follow.
    page_->*flag = page_->*flag ? 0 : 1;
    SetModified();
    Invalidate();
    UpdateToolsState();
}

void PageEditor::TogglePrintOverHole() {
    TogglePageSwitch(&CoverPageFields::printOverInnerCircle);
}

void PageEditor::ToggleBorders() {
    TogglePageSwitch(&CoverPageFields::showBorder);
}

void PageEditor::ToggleTrackList() {
    // The open text editor is committed first so its text is not lost when the page changes.
    CommitTextEditor();
    if (!page_) return;
    if (!TrackList()) {
        EditTracks(); // it creates the listing first
    } else if (TrackListItem* list = TrackList(); list->HasTrackText()) {
        list->Data().hasTrackText = list->Data().hasTrackText ? 0 : 1;
        SelectItem(-1);
        SetModified();
        list->MarkForLayout();
        LayOutTrackList();
    } else {
        EditTracks();
    }
    Invalidate();
    UpdateToolsState();
}

void PageEditor::EditTracks() {
    // The editor, any unfinished shape and the drag all end, and the Select tool is chosen, before
    // the modal dialog runs.
    CommitTextEditor();
    DiscardUnfinishedShape();
    ResetDrag();
    currentTool_ = DrawTool::Select;
    CursorForTool();
    if (!page_) return;
    const bool created = !TrackList();
    if (created) EnsureTrackList();
    UpdateToolsState();
    toolsBar_.showTracksOn = true;
    ToolsBarChanged();
    TrackListItem* list = TrackList();
    if (!list) return;
    bool changed = false;
    if (runTracksDialog_)
        changed = runTracksDialog_(*list);
    else
        qInfo("Edit tracks: the track list editor is not available in this build");
    // The listing is looked up again after the dialog instead of reusing the pointer. It is laid
    // out only if the page still has one.
    if ((list = TrackList())) {
        // A listing the dialog hid can no longer be selected.
        if (list->Data().hasTrackText == 0 && SelectedItem() == list) SelectItem(-1);
        list->MarkForLayout();
        LayOutTrackList();
    }
    // The project changed when the dialog wrote rows, or when the page gained its listing.
    if (changed || created) SetModified();
    Invalidate();
    UpdateToolsState();
}

void PageEditor::ShowHelp() {
    apppaths::OpenUserGuide();
}

// --- the context menu and command routing -------------------------------------------------

const ContextMenuState& PageEditor::PrepareContextMenu(QPoint client) {
    // contextMenu_ is a member, so entries a branch does not set keep their previous values.
    // Without a page, only the Select-tool part and the remembered point change.
    ContextMenuState& m = contextMenu_;
    const LabelItem* item = SelectedItem();
    if (page_) {
        for (cmd::CommandId id : {cmd::SendToBack, cmd::BringToFront, cmd::FitEntireLabel,
                                  cmd::FitFront, cmd::FitBack, cmd::FitSpine})
            m.entries[id].enabled = item != nullptr;
        const bool copyable = item && item->Kind() != ItemKind::TrackList;
        for (cmd::CommandId id : {cmd::Copy, cmd::Cut, cmd::Delete})
            m.entries[id].enabled = copyable;
        m.entries[cmd::PasteAtContextPoint].enabled = copiedFlag_;
        const bool alignable =
            item && (item->Kind() == ItemKind::Text ||
                     (item->Kind() == ItemKind::TrackList && currentPageNumber_ != 0));
        const cmd::CommandId alignIds[] = {cmd::AlignLeft, cmd::AlignCenter, cmd::AlignRight};
        for (int i = 0; i < 3; ++i)
            m.entries[alignIds[i]] = {alignable, alignable && item->Data().alignment == i};
        m.entries[cmd::BackgroundColor].enabled = selectedIndex_ == -1;
    }
    // This block runs after the page block. With the Select tool, the Fit Front, Back and Spine
    // entries depend only on whether the page is a DVD wrap, not on the selection.
    if (currentTool_ == DrawTool::Select) {
        m.sizeImageToFit.enabled = item && item->Kind() == ItemKind::Picture;
        const bool wrap =
            page_ && (page_->coverSide == DvdCaseWrap || page_->coverSide == SlimlineDvdCaseWrap);
        for (cmd::CommandId id : {cmd::FitFront, cmd::FitBack, cmd::FitSpine})
            m.entries[id].enabled = wrap;
    }
    contextPoint_ = client;
    return m;
}

bool PageEditor::OnCommand(cmd::CommandId id) {
    switch (id) {
    case cmd::SelectTool: ChooseTool(DrawTool::Select); break;
    case cmd::LineTool: ChooseTool(DrawTool::Line); break;
    case cmd::CircleTool: ChooseTool(DrawTool::Circle); break;
    case cmd::EllipseTool: ChooseTool(DrawTool::Ellipse); break;
    case cmd::RectangleTool: ChooseTool(DrawTool::Rectangle); break;
    case cmd::TriangleTool: ChooseTool(DrawTool::Triangle); break;
    case cmd::PenTool: ChooseTool(DrawTool::Pen); break;
    case cmd::TextTool: ChooseTool(DrawTool::Text); break;
    case cmd::InsertPicture: InsertPicture(); break;
    case cmd::Font: ChooseFont(); break;
    case cmd::OutlineColor:
    case cmd::OutlineColorStatic: ChooseOutlineColor(); break;
    case cmd::FillColor:
    case cmd::FillColorStatic: ChooseFillColor(); break;
    case cmd::Delete: DeleteSelection(); break;
    case cmd::Cut: CutSelection(); break;
    case cmd::Copy: CopySelection(); break;
    case cmd::Paste: PasteItem(); break;
    // Uses the client point that PrepareContextMenu remembered.
    case cmd::PasteAtContextPoint: PasteItem(contextPoint_); break;
    case cmd::SendToBack: SendToBack(); break;
    case cmd::BringToFront: BringToFront(); break;
    case cmd::AlignLeft: SetAlignment(0); break;
    case cmd::AlignCenter: SetAlignment(1); break;
    case cmd::AlignRight: SetAlignment(2); break;
    case cmd::RotateLeft: RotateSelection(90.0); break;
    case cmd::RotateRight: RotateSelection(-90.0); break;
    case cmd::ZoomIn: ZoomIn(); break;
    case cmd::ZoomOut: ZoomOut(); break;
    case cmd::FitEntireLabel: FitEntirePage(); break;
    case cmd::FitFront: FitFront(); break;
    case cmd::FitBack: FitBack(); break;
    case cmd::FitSpine: FitSpine(); break;
    case cmd::AddGalleryPicture:
    case cmd::AddGalleryPictureFitPage:
    case cmd::AddGalleryPictureFitFront:
    case cmd::AddGalleryPictureFitBack:
    case cmd::AddGalleryPictureFitSpine: AddGalleryPicture(id); break;
    case cmd::BackgroundColor: ChooseBackgroundColor(); break;
    case cmd::PrintOverHole: TogglePrintOverHole(); break;
    case cmd::PrintBorders: ToggleBorders(); break;
    case cmd::ShowTracks: ToggleTrackList(); break;
    case cmd::EditTracks: EditTracks(); break;
    case cmd::HelpTopics: ShowHelp(); break;
    default: return false;
    }
    return true;
}

// Ids not listed here are always enabled. Paste needs both a selection and an earlier copy. Zoom
// stops at 1 and at kMaxZoom.
bool PageEditor::IsCommandEnabled(cmd::CommandId id) const {
    const LabelItem* item = SelectedItem();
    const bool editable = item && item->Kind() != ItemKind::TrackList;
    switch (id) {
    case cmd::Copy:
    case cmd::Cut:
    case cmd::Delete: return editable;
    // Turning works with the Select tool only.
    case cmd::RotateLeft:
    case cmd::RotateRight: return editable && currentTool_ == DrawTool::Select;
    case cmd::Paste: return selectedIndex_ != -1 && copiedFlag_;
    case cmd::ZoomIn: return page_ && zoom_ < kMaxZoom;
    case cmd::ZoomOut: return page_ && zoom_ > 1;
    default: return true;
    }
}
