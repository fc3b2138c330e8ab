// The commands of the label view that act on the selection or the page: delete and the
// clipboard, stacking order, alignment, turning, zoom, fitting pictures, gallery pictures,
// the page's background and print switches, the track listing, the context menu and help.
#include "view/CVellumarkView.h"

#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/ItemRecord.h"
#include "model/TrackListItem.h"
#include "platform/AppPaths.h"
#include "platform/CommandIds.h"
#include "platform/Ui.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <vector>

namespace {

// The clipboard carries exactly one item record under this type.
const QString kClipboardMime = QStringLiteral("application/x-vellumark");

// The item's kind number is taken to be an ItemKind value as it stands.
ItemKind KindOf(const LabelItem& item) {
    return static_cast<ItemKind>(item.GetKind());
}

bool IsTextKind(const LabelItem& item) {
    return KindOf(item) == ItemKind::Text || KindOf(item) == ItemKind::TrackList;
}

// The entries of the context menu, in order; 0 is a separator, and the first entry is the
// "Size Image to Fit" pop-up.
struct MenuEntry {
    int id;
    const char* text;
};

// The pop-up's entries. PrepareContextMenu adds them to the first menu entry and finds them later
// by the command id stored in each action's data.
constexpr MenuEntry kFitEntries[] = {
    {cmd::FitEntireLabel, "Fit Entire Label"},
    {cmd::FitFront, "Front Only"},
    {cmd::FitBack, "Back Only"},
    {cmd::FitSpine, "Spine Only"},
};

// A zero id becomes a separator, and the three align entries are made checkable.
constexpr MenuEntry kContextEntries[] = {
    {cmd::Cut, "&Cut\tCtrl+X"},
    {cmd::Copy, "&Copy\tCtrl+C"},
    {cmd::PasteAtContextPoint, "&Paste\tCtrl+V"},
    {cmd::Delete, "&Delete\tDel"},
    {0, nullptr},
    {cmd::SendToBack, "Send To &Back"},
    {cmd::BringToFront, "Bring To &Front"},
    {0, nullptr},
    {cmd::AlignLeft, "Align Left"},
    {cmd::AlignCenter, "Align Center"},
    {cmd::AlignRight, "Align Right"},
    {0, nullptr},
    {cmd::BackgroundColor, "Set Background Color..."},
};

} // namespace

// --- delete and the clipboard -------------------------------------------------------------

void CVellumarkView::DeleteSelection() {
    // Without a document or page, only the cursor is reset. With one, the project is marked
    // changed and redrawn even when nothing was removed.
    if (document_ && page) {
        LabelItem* item = SelectedItem();
        // A listing, or an item selected while a triangle is still being drawn, stays on the page.
        if (item && KindOf(*item) != ItemKind::TrackList && !triangleInProgress) {
            RemoveItem(selectedIndex);
            selectedIndex = -1;
            cursorKind = ArrowCursor;
        }
        SetModified();
        document_->UpdateAllViews();
        Invalidate();
    }
    cursorKind = ArrowCursor;
    ApplyCursor();
}

void CVellumarkView::CopySelection() {
    const LabelItem* item = SelectedItem();
    if (!item || KindOf(*item) == ItemKind::TrackList) return;
    // The record is the item's own serialised form. An item that reports size 0 is not put on the
    // clipboard, yet copiedFlag is still set below.
    const std::uint32_t size = item->RecordSize();
    if (size > 0) {
        QByteArray record(static_cast<qsizetype>(size), Qt::Uninitialized);
        item->WriteRecord(reinterpret_cast<std::uint8_t*>(record.data()));
        // QClipboard::setMimeData takes ownership of mime; without a clipboard it is deleted here.
        auto* mime = new QMimeData;
        mime->setData(kClipboardMime, record);
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setMimeData(mime);
        else
            delete mime;
    }
    // copiedFlag is what enables Paste, both in the context menu and in IsCommandEnabled.
    copiedFlag = true;
}

void CVellumarkView::CutSelection() {
    const LabelItem* item = SelectedItem();
    // A listing is neither copied nor deleted.
    if (!item || KindOf(*item) == ItemKind::TrackList) return;
    // Copy comes first, because DeleteSelection removes the item and clears the selection.
    CopySelection();
    DeleteSelection();
}

void CVellumarkView::PasteItem(std::optional<QPoint> clientPoint) {
    if (!document_ || !page) return;
    std::optional<Point> at;
    // A paste from the context menu carries the clicked point, which is turned into design
    // coordinates. A plain paste keeps the record's own position.
    if (clientPoint) at = ClientToDesign(*clientPoint);
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (mime && mime->hasFormat(kClipboardMime)) {
        const QByteArray record = mime->data(kClipboardMime);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.constData());
        // Only the kinds the program copies are pasted: a listing, an unknown kind or a
        // damaged record from elsewhere would only leave an item nobody can see or save.
        std::int32_t kind = -1;
        // The record's first four bytes are read little-endian as the kind, so bytes 02 00 00 00
        // give kind 2. The top byte is widened to unsigned before the shift by 24, and a set top
        // bit turns into a negative kind.
        if (record.size() >= 4)
            kind = static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                             std::uint32_t{bytes[3]} << 24);
        // Only kinds from 0 through ItemKind::Text pass. A record shorter than four bytes keeps
        // kind -1 and is dropped.
        if (kind >= 0 && kind <= static_cast<std::int32_t>(ItemKind::Text)) {
            if (std::unique_ptr<LabelItem> item =
                    CreateItemFromRecord(bytes, static_cast<std::size_t>(record.size()))) {
                // The item's first point is moved onto the clicked point: with a first point of
                // (10,20) and a click at design (50,80), it is offset by (40,60).
                if (at) {
                    const Point first = item->FirstPoint();
                    item->Offset(at->x - first.x, at->y - first.y);
                }
                page->items.push_back(std::move(item));
            }
        }
    }
    // The last item becomes selected. When nothing was pasted, that is the previous top item, or
    // -1 on an empty page.
    selectedIndex = ItemCount() - 1;
    document_->UpdateAllViews();
    SetModified();
    Invalidate();
}

// --- stacking, alignment, turning ---------------------------------------------------------

void CVellumarkView::SendToBack() {
    // An item already at the back, or no selection, changes nothing.
    if (selectedIndex == 0 || !document_ || !SelectedItem()) return;
    const int s = selectedIndex;
    // The item itself moves: re-creating it from its record would give the same item.
    std::unique_ptr<LabelItem> item = std::move(page->items[s]);
    page->items.erase(page->items.begin() + s);
    page->items.insert(page->items.begin(), std::move(item));
    selectedIndex = 0;
    std::int32_t& t = page->trackListIndex;
    // trackListIndex follows the listing item. The moved item becomes 0, and each item before it
    // moves up one. Example with s=3: a listing at 3 goes to 0, at 1 goes to 2, and at 5 stays.
    if (t == s)
        t = 0;
    else if (t >= 0 && t < s)
        ++t;
    SetModified();
    Invalidate();
}

void CVellumarkView::BringToFront() {
    // The item count does not change, so the moved item lands at last.
    const int last = ItemCount() - 1;
    if (selectedIndex == last || !document_ || !SelectedItem()) return;
    const int s = selectedIndex;
    std::unique_ptr<LabelItem> item = std::move(page->items[s]);
    page->items.erase(page->items.begin() + s);
    page->items.push_back(std::move(item));
    selectedIndex = last;
    std::int32_t& t = page->trackListIndex;
    // Example with 5 items and s=1: a listing at 1 goes to 4, at 3 goes to 2, and at 0 stays.
    if (t == s)
        t = last;
    else if (t > s)
        --t;
    SetModified();
    Invalidate();
}

void CVellumarkView::SetAlignment(int alignment) {
    LabelItem* item = SelectedItem();
    // Only text and listing items take an alignment here, with 0, 1 and 2 as OnCommand passes them
    // for left, centre and right. An unchanged alignment leaves the project unmodified, but the
    // view and tools are refreshed either way.
    if (item && IsTextKind(*item) && item->Data().alignment != alignment) {
        item->Data().alignment = alignment;
        // A changed alignment is a change of the project like any other.
        SetModified();
    }
    Invalidate();
    UpdateToolsState();
}

void CVellumarkView::RotateSelection(double angle) {
    LabelItem* item = SelectedItem();
    // Turning needs the Select tool: 90 turns left and -90 turns right.
    if (!document_ || currentTool != Select || !item) return;
    item->Rotate90(angle);
    SetModified();
    Invalidate();
}

// --- fitting pictures ---------------------------------------------------------------------

void CVellumarkView::FitToPage() {
    LabelItem* item = SelectedItem();
    if (!item) return;
    const Rect r = item->GetRect();
    // Handle 3, which FitToPart uses for the bottom-right corner, is moved to the top-left plus
    // the design size. The item keeps its top-left corner and takes the page's size.
    item->Resize(3, r.left + page->design.width, r.top + page->design.height);
    SetModified();
    lastPointX = lastPointY = 0;
    Invalidate();
}

void CVellumarkView::FitEntirePage() {
    LabelItem* item = SelectedItem();
    if (!item) return;
    // Sized first, then moved so that its top-left corner sits at the page's origin.
    FitToPage();
    const Rect r = item->GetRect();
    item->Offset(-r.left, -r.top);
}

// The picture covers one part of the page: sized to the page first, then its corners put
// on the part's. All halves are truncated each on its own.
void CVellumarkView::FitToPart(Rect part) {
    LabelItem* item = SelectedItem();
    if (!item) return;
    FitToPage();
    // Handle 1 takes the part's top-left corner, then handle 3 takes its bottom-right.
    item->Resize(1, part.left, part.top);
    item->Resize(3, part.right, part.bottom);
    SetModified();
    Invalidate();
}

void CVellumarkView::FitFront() {
    if (!page) return;
    const int W = page->design.width, H = page->design.height, SW = page->design.spineWidth;
    // Example with W=1000 and SW=50: the front is {525,0,1000,H}, the back is {0,0,475,H} and the
    // spine is {475,0,525,H}.
    FitToPart({SW / 2 + W / 2, 0, W, H});
}

void CVellumarkView::FitBack() {
    if (!page) return;
    const int W = page->design.width, H = page->design.height, SW = page->design.spineWidth;
    FitToPart({0, 0, W / 2 - SW / 2, H});
}

void CVellumarkView::FitSpine() {
    if (!page) return;
    const int W = page->design.width, H = page->design.height, SW = page->design.spineWidth;
    FitToPart({W / 2 - SW / 2, 0, W / 2 + SW / 2, H});
}

void CVellumarkView::AddGalleryPicture(int fitCommand) {
    if (!page || !galleryContextPicture) return;
    // The chosen gallery path is recorded on the page before the picture is added.
    page->lastAddedPicturePath = galleryContextPicture();
    const int before = ItemCount();
    AddPicture(page->lastAddedPicturePath);
    // A picture that could not be read adds nothing, and nothing else gets fitted.
    if (ItemCount() == before) return;
    // Plain AddGalleryPicture falls to default, so the picture is added without fitting.
    switch (fitCommand) {
    case cmd::AddGalleryPictureFitPage: FitToPage(); break;
    case cmd::AddGalleryPictureFitFront: FitFront(); break;
    case cmd::AddGalleryPictureFitBack: FitBack(); break;
    case cmd::AddGalleryPictureFitSpine: FitSpine(); break;
    default: break;
    }
}

// --- the page -----------------------------------------------------------------------------

void CVellumarkView::ChooseBackgroundColor() {
    if (!page) return;
    // A cancelled dialog leaves the page untouched. A chosen colour is also kept in
    // lastBackgroundColor.
    if (const std::optional<COLORREF> c = ui::Current().ChooseColor(page->backgroundColor)) {
        page->backgroundColor = *c;
        lastBackgroundColor = *c;
        SetModified();
        Invalidate();
    }
}

void CVellumarkView::TogglePrintOverHole() {
    if (!page) return;
    // The switch is stored as 0 or 1, whatever nonzero value it held before.
    page->printOverInnerCircle = page->printOverInnerCircle ? 0 : 1;
    SetModified();
    Invalidate();
    UpdateToolsState();
}

void CVellumarkView::ToggleBorders() {
    if (!page) return;
    page->showBorder = page->showBorder ? 0 : 1;
    SetModified();
    Invalidate();
    UpdateToolsState();
}

void CVellumarkView::ToggleTrackList() {
    CommitTextEditor();
    if (!page) return;
    // Without a listing, one is created and its editor opened. A listing that has text gets that
    // flag flipped and the selection dropped; a listing without text opens the editor instead.
    if (!TrackList()) {
        EnsureTrackList();
        EditTracks();
    } else {
        TrackListItem* list = TrackList();
        if (list->HasTrackText()) {
            list->Data().hasTrackText = list->Data().hasTrackText ? 0 : 1;
            selectedIndex = -1;
            SetModified();
        } else {
            EditTracks();
        }
        // TrackList() is asked again rather than reusing list after the editor has run. The
        // listing is then laid out again against the view's layout context.
        if ((list = TrackList())) {
            list->MarkForLayout();
            list->MeasureTracks(LayoutDc());
        }
    }
    Invalidate();
    UpdateToolsState();
}

void CVellumarkView::EditTracks() {
    // Before the dialog runs, the text editor is committed, any unfinished shape and drag are
    // dropped, and the Select tool is chosen.
    CommitTextEditor();
    DiscardUnfinishedShape();
    ResetDrag();
    currentTool = Select;
    CursorForTool();
    if (!page) return;
    if (!TrackList()) EnsureTrackList();
    UpdateToolsState();
    toolsBar.showTracksOn = true;
    ToolsBarChanged();
    TrackListItem* list = TrackList();
    if (!list) return;
    // runTracksDialog is optional; without it, only a log line is written.
    if (runTracksDialog)
        runTracksDialog(*list);
    else
        qInfo("Edit tracks: the track list editor is not available in this build");
    if ((list = TrackList())) {
        list->MarkForLayout();
        list->MeasureTracks(LayoutDc());
    }
    // The project is marked changed even when the editor did not run or changed nothing.
    SetModified();
    Invalidate();
    UpdateToolsState();
}

void CVellumarkView::ShowHelp() {
    // No message when it cannot be opened: the desktop says so, or nothing happens.
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(apppaths::ShippedFile(QStringLiteral("help/index.html"))));
}

// --- the context menu ---------------------------------------------------------------------

QMenu* CVellumarkView::PrepareContextMenu(QPoint client) {
    // The menu is built once, on first use, and its actions are reused afterwards. Each action
    // carries its command id as data, and triggered routes that id to OnCommand.
    if (!contextMenu_) {
        contextMenu_ = new QMenu(this);
        QMenu* fit = contextMenu_->addMenu(QStringLiteral("Size Image to Fit"));
        for (const MenuEntry& e : kFitEntries) {
            QAction* a = fit->addAction(QString::fromLatin1(e.text));
            a->setData(e.id);
        }
        for (const MenuEntry& e : kContextEntries) {
            if (e.id == 0) {
                contextMenu_->addSeparator();
                continue;
            }
            QAction* a = contextMenu_->addAction(QString::fromLatin1(e.text));
            a->setData(e.id);
            if (e.id == cmd::AlignLeft || e.id == cmd::AlignCenter || e.id == cmd::AlignRight)
                a->setCheckable(true);
        }
        connect(contextMenu_, &QMenu::triggered, this,
                [this](QAction* a) { OnCommand(a->data().toInt()); });
    }
    // Finds an action by command id among the top menu's actions and the pop-up's. The pop-up is
    // the menu's first action because it was added first, and an unknown id gives null.
    auto action = [this](int id) -> QAction* {
        const QList<QAction*> all =
            contextMenu_->actions() + contextMenu_->actions().front()->menu()->actions();
        for (QAction* a : all)
            if (a->data().toInt() == id) return a;
        return nullptr;
    };

    const LabelItem* item = SelectedItem();
    if (page) {
        for (int id : {cmd::SendToBack, cmd::BringToFront, cmd::FitEntireLabel, cmd::FitFront,
                       cmd::FitBack, cmd::FitSpine})
            action(id)->setEnabled(item != nullptr);
        const bool copyable = item && KindOf(*item) != ItemKind::TrackList;
        for (int id : {cmd::Copy, cmd::Cut, cmd::Delete})
            action(id)->setEnabled(copyable);
        action(cmd::PasteAtContextPoint)->setEnabled(copiedFlag);
        // A listing can be aligned only on a page other than page 0.
        const bool alignable =
            item && (KindOf(*item) == ItemKind::Text ||
                     (KindOf(*item) == ItemKind::TrackList && currentPageNumber != 0));
        const int alignIds[] = {cmd::AlignLeft, cmd::AlignCenter, cmd::AlignRight};
        for (int i = 0; i < 3; ++i) {
            QAction* a = action(alignIds[i]);
            a->setEnabled(alignable);
            // The entry whose index equals the item's alignment is checked.
            a->setChecked(alignable && item->Data().alignment == i);
        }
        // The background colour is offered only when nothing is selected.
        action(cmd::BackgroundColor)->setEnabled(selectedIndex == -1);
    }
    // With the Select tool, the pop-up is enabled only for a picture. Its front, back and spine
    // entries are enabled only for a DVD case wrap, which overrides the enabling set above.
    if (currentTool == Select) {
        contextMenu_->actions().front()->setEnabled(item && KindOf(*item) == ItemKind::Picture);
        const bool wrap =
            page && (page->coverSide == DvdCaseWrap || page->coverSide == SlimlineDvdCaseWrap);
        for (int id : {cmd::FitFront, cmd::FitBack, cmd::FitSpine})
            action(id)->setEnabled(wrap);
    }
    // The click point is kept for PasteAtContextPoint, which pastes there.
    contextPointX = client.x();
    contextPointY = client.y();
    return contextMenu_;
}

void CVellumarkView::OnContextMenu(QPoint client) {
    QMenu* menu = PrepareContextMenu(client);
    // client is in viewport coordinates. QMenu::popup returns at once, and the choice arrives
    // later through triggered.
    menu->popup(viewport()->mapToGlobal(client));
}

void CVellumarkView::contextMenuEvent(QContextMenuEvent* event) {
    OnContextMenu(event->pos());
    event->accept();
}

// --- command routing ----------------------------------------------------------------------

bool CVellumarkView::OnCommand(int id) {
    // Returns false for any id not listed here, and true once a listed command has run.
    switch (id) {
    case cmd::SelectTool: ChooseTool(Select); break;
    case cmd::LineTool: ChooseTool(Line); break;
    case cmd::CircleTool: ChooseTool(Circle); break;
    case cmd::EllipseTool: ChooseTool(Ellipse); break;
    case cmd::RectangleTool: ChooseTool(Rectangle); break;
    case cmd::TriangleTool: ChooseTool(Triangle); break;
    case cmd::PenTool: ChooseTool(Pen); break;
    case cmd::TextTool: ChooseTool(Text); break;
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
    case cmd::PasteAtContextPoint: PasteItem(QPoint(contextPointX, contextPointY)); break;
    case cmd::SendToBack: SendToBack(); break;
    case cmd::BringToFront: BringToFront(); break;
    case cmd::AlignLeft: SetAlignment(0); break;
    case cmd::AlignCenter: SetAlignment(1); break;
    case cmd::AlignRight: SetAlignment(2); break;
    case cmd::RotateLeft: RotateSelection(90.0); break;
    case cmd::RotateRight: RotateSelection(-90.0); break;
    case cmd::ZoomIn:
    case cmd::ZoomOut:
        // The editor sits at the old zoom's place and size: its text is kept first.
        CommitTextEditor();
        id == cmd::ZoomIn ? ZoomIn() : ZoomOut();
        break;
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

// Commands not listed are always enabled. A listing cannot be copied, cut, deleted or turned, and
// Paste needs both a selection and a copy.
bool CVellumarkView::IsCommandEnabled(int id) const {
    const LabelItem* item = SelectedItem();
    const bool editable = item && KindOf(*item) != ItemKind::TrackList;
    switch (id) {
    case cmd::Copy:
    case cmd::Cut:
    case cmd::Delete:
    case cmd::RotateLeft:
    case cmd::RotateRight: return editable;
    case cmd::Paste: return selectedIndex != -1 && copiedFlag;
    default: return true;
    }
}
