// The page editor's page and display: which page is shown and how it is set up, zoom,
// client area and scrolling, coordinates, and the selection.
#include "view/PageEditor.h"

#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/TextItem.h"
#include "model/TrackListItem.h"
#include "view/ItemClipboard.h"

#include <algorithm>
#include <array>
#include <vector>

// layoutDc_ is built on layoutImage_, so layoutImage_ must stay declared before it. Member
// initialisation follows declaration order, not this list. The 1×1 image at 96 dpi exists only to
// measure layout.
PageEditor::PageEditor(CVellumarkDoc* document, QObject* parent)
    : QObject(parent), document_(document), clipboard_(&ItemClipboard::System()),
      layoutImage_(1, 1, QImage::Format_RGB32), layoutDc_(layoutImage_, 96, 96) {}

PageEditor::~PageEditor() = default;

LogFont PageEditor::DefaultFont() {
    LogFont font;
    // 16 points at 96 dpi: MulDiv(16, 96, 72) rounds 21.33 to 21, and the minus sign asks for a
    // 21-pixel character height.
    font.lfHeight = -MulDiv(16, 96, 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    font.SetFaceName("Arial");
    return font;
}

void PageEditor::SetClipboard(ItemClipboard* clipboard) {
    // Passing null restores the system clipboard, so clipboard_ is never null.
    clipboard_ = clipboard ? clipboard : &ItemClipboard::System();
}

void PageEditor::SetGalleryDrag(std::function<std::optional<QString>()> takeDraggedPicture) {
    takeGalleryDrag_ = std::move(takeDraggedPicture);
}

void PageEditor::SetGalleryContextPicture(std::function<QString()> contextPicture) {
    galleryContextPicture_ = std::move(contextPicture);
}

void PageEditor::SetTracksDialog(std::function<bool(TrackListItem&)> runDialog) {
    runTracksDialog_ = std::move(runDialog);
}

// --- the page shown -----------------------------------------------------------------------

void PageEditor::OnInitialUpdate() {
    // Without a document or pages, page_ keeps whatever it held before. The text editor, zoom,
    // tools bar and swatches are reset either way.
    if (document_ && !document_->Pages().empty()) page_ = document_->TakeNextQueuedPage();
    DiscardTextEditor();
    SetZoom(1);
    UpdateToolsState();
    ShowSwatches();
    Invalidate();
}

void PageEditor::ApplyPageTemplate() {
    if (!page_) return;
    // Without a document no template is applied, but the metrics are still refreshed from the
    // page's design.
    if (document_)
        page_->ApplyTemplate(page_->coverSide,
                             document_->Context().TemplateById(page_->templateId));
    RefreshMetrics();
    Invalidate();
}

void PageEditor::EnsureSpineTexts() {
    // The spineTextsCreated flag makes this run once per page. Only the back cover and the two DVD
    // wraps get spine texts.
    if (!page_ || page_->spineTextsCreated) return;
    const int side = page_->coverSide;
    if (side != BackCover && side != DvdCaseWrap && side != SlimlineDvdCaseWrap) return;
    const LogFont font = TrackListItem::DefaultFont(96);
    const PageMetrics& d = page_->design;

    // Appends a laid-out spine text turned a quarter, and moves it so that its box keeps its
    // size with its centre as near (cx, cy) as integer halves allow.
    auto add = [&](const char* text, double angle, int cx, int cy) {
        auto item =
            std::make_unique<TextItem>(0, 0, d.width, d.height, lineColor_, textColor_, text, font);
        item->FitToText(LayoutDc());
        item->Rotate90(angle);
        const Rect r = item->GetRect();
        // Example: a turned box 40 wide at left 10, aimed at cx 20: offset 20 − 20 − 10 = −10, so
        // left becomes 0 and the centre sits at 20. An odd width such as 41 leaves the centre half
        // a unit right.
        item->Offset(cx - r.Width() / 2 - r.left, cy - r.Height() / 2 - r.top);
        page_->items.push_back(std::move(item));
    };
    if (side == BackCover) {
        add("Spine Text", -90.0, d.spineWidth / 2, d.spineHeight / 2);
        // The right spine's centre is width − spineWidth/2. With width 1000 and spineWidth 40,
        // (960 + 1000) / 2 = 980.
        add("Spine Text", 90.0, (d.width - d.spineWidth + d.width) / 2, d.spineHeight / 2);
    } else {
        add("Spine 1 Text", -90.0, d.width / 2, d.spineHeight / 2);
    }
    SelectItem(-1);
    page_->spineTextsCreated = 1;
}

void PageEditor::EnsureTrackList() {
    // The selection is cleared even when a listing already exists and nothing is created.
    SelectItem(-1);
    if (!page_ || TrackList()) return;
    const PageMetrics& d = page_->design;
    const int W = d.width, H = d.height, SW = d.spineWidth;
    Rect r{0, 0, W, H};
    switch (page_->coverSide) {
    // Each box runs to the page's right and bottom edges; only its top-left corner depends on the
    // side. Any side not listed, the disc among them, gets the whole page.
    case FrontCover: r = {W / 25, W / 25, W, H}; break;
    case BackCover: r = {2 * SW, SW, W, H}; break;
    case SlimlineCdInsert: r = {d.spineOffsetX + 3 * SW, SW + d.spineCutoutY, W, H}; break;
    case DvdCaseWrap:
    case SlimlineDvdCaseWrap: r = {SW / 2, SW / 2, W, H}; break;
    default: break;
    }
    auto list = std::make_unique<TrackListItem>(r.left, r.top, r.right, r.bottom, RGB(0, 0, 0),
                                                textColor_, "");
    const bool disc = page_->coverSide == Disc;
    // A disc listing is centred (alignment 1) with trackLayout 0; every other side is left-aligned
    // with trackLayout 1.
    list->Data().alignment = disc ? 1 : 0;
    list->Data().trackLayout = disc ? 0 : 1;
    page_->items.push_back(std::move(list));
    // The listing was just appended, so its index is the last one.
    page_->trackListIndex = static_cast<std::int32_t>(page_->items.size()) - 1;
    LayOutTrackList();
}

void PageEditor::LayOutTrackList() {
    TrackListItem* list = TrackList();
    if (!list || !page_) return;
    // A turned listing that fits its box to its rows is measured upright and turned back,
    // as a text is; measured turned, it would lie in an upright box.
    const double rotation = list->Data().rotation;
    // Only a pending layout that fits its box to its rows and is turned is straightened for
    // measuring.
    const bool turn = list->LayoutPending() && list->Data().trackLayout != 0 && rotation != 0.0;
    if (turn) list->RotateBy(-rotation);
    list->MeasureTracks(LayoutDc());
    if (turn) list->RotateBy(rotation);
    // Where the listing was laid out, kept with it in the file: the page and its hole in
    // design units. Nothing reads them back.
    const PageMetrics& d = page_->design;
    list->Data().layoutFrame = {0, 0, d.width, d.height};
    // Example: width 1000 and holeWidth 100 give a hole from 450 to 550, centred on the page.
    list->Data().holeFrame = {d.width / 2 - d.holeWidth / 2, d.height / 2 - d.holeHeight / 2,
                              d.width / 2 + d.holeWidth / 2, d.height / 2 + d.holeHeight / 2};
}

void PageEditor::SwitchToPage(int index) {
    // The editor is discarded and the zoom reset even when the index turns out to be invalid
    // below.
    DiscardTextEditor();
    SetZoom(1);
    if (!document_) return;
    if (index < 0 || index >= static_cast<int>(document_->Pages().size())) return;

    // The track rows follow the user from page to page.
    std::optional<std::vector<std::array<std::string, kTrackFieldCount>>> rows;
    if (const TrackListItem* list = TrackList()) {
        rows.emplace();
        for (int row = 0; row < list->Data().trackCount; ++row) {
            std::array<std::string, kTrackFieldCount> cells;
            for (int f = 0; f < kTrackFieldCount; ++f)
                cells[f] = list->GetTrackField(row, f);
            rows->push_back(std::move(cells));
        }
    }

    // Queuing the page first makes it the very next one TakeNextQueuedPage returns.
    document_->QueuePageFirst(index);
    CoverPage* next = document_->TakeNextQueuedPage();
    if (!next) return;
    page_ = next;
    RefreshMetrics();
    EnsureSpineTexts();

    if (rows) {
        const TrackListItem* existing = TrackList();
        // Whether track text is shown comes from the destination page's own listing, or 0 when
        // EnsureTrackList must create one. Only the rows come from the page being left.
        const std::int32_t visible = existing ? existing->Data().hasTrackText : 0;
        EnsureTrackList();
        if (TrackListItem* list = TrackList()) {
            list->Data().hasTrackText = visible;
            list->ClearTracks();
            for (const auto& c : *rows)
                list->AppendTrack(c[TrackNumber], c[TrackTitle], c[TrackArtist], c[TrackAlbum],
                                  c[TrackLength]);
            LayOutTrackList();
        }
    }

    // The template is applied after the spine texts and listing exist on the page.
    ApplyPageTemplate();
    SelectItem(-1);
    emit extentChanged();
    emit pageSwitched(index);
    Invalidate();
    UpdateToolsState();
}

// --- display ------------------------------------------------------------------------------

void PageEditor::RefreshMetrics() {
    // With no page the metrics are empty. Re-setting the scroll clamps it into the new extent.
    metrics_ = page_ ? page_->design.Scaled(zoom_) : PageMetrics{};
    SetScrollPosition(scroll_);
    emit extentChanged();
}

void PageEditor::SetZoom(int zoom) {
    // ZoomOut at zoom 1 asks for 0, which the clamp turns back into 1.
    zoom_ = std::clamp(zoom, 1, kMaxZoom);
    RefreshMetrics();
    Invalidate();
}

void PageEditor::ZoomIn() {
    if (!page_ || zoom_ >= kMaxZoom) return;
    // The editor lies where the old zoom put the text: its text is kept first.
    CommitTextEditor();
    SetZoom(zoom_ * 2);
}

void PageEditor::ZoomOut() {
    if (!page_) return;
    CommitTextEditor();
    SetZoom(zoom_ / 2);
}

void PageEditor::SetClientSize(Size client) {
    // Negative sizes become 0, and an unchanged size does nothing, so no extent signal or repaint
    // is sent.
    client = {std::max(0, client.cx), std::max(0, client.cy)};
    if (client == client_) return;
    client_ = client;
    SetScrollPosition(scroll_);
    emit extentChanged();
    Invalidate();
}

void PageEditor::SetScrollPosition(QPoint scroll) {
    // The scroll range covers the zoomed page only, not the centring margins.
    const int maxX = std::max(0, metrics_.width - client_.cx);
    const int maxY = std::max(0, metrics_.height - client_.cy);
    scroll = {std::clamp(scroll.x(), 0, maxX), std::clamp(scroll.y(), 0, maxY)};
    if (scroll == scroll_) return;
    scroll_ = scroll;
    Invalidate();
}

PageLayout PageEditor::Layout() const {
    return PageLayout::Compute(client_, metrics_, false);
}

PageScene PageEditor::Scene() const {
    PageScene scene;
    scene.page = page_;
    scene.zoom = zoom_;
    scene.metrics = metrics_;
    scene.layout = Layout();
    scene.scroll = scroll_;
    scene.selectedIndex = selectedIndex_;
    return scene;
}

Point PageEditor::ClientToDesign(QPoint client) const {
    const PageLayout l = Layout();
    // The sum is formed in 64 bits so large scrolls cannot overflow before the clamp. Division
    // truncates toward zero: at zoom 2, a client point 1 pixel left of the page maps to design 0,
    // not −1.
    const std::int64_t x = std::int64_t{client.x()} + scroll_.x() - l.originX;
    const std::int64_t y = std::int64_t{client.y()} + scroll_.y() - l.originY;
    return {ClampToInt32(x / zoom_), ClampToInt32(y / zoom_)};
}

QPoint PageEditor::DesignToClient(Point design) const {
    const PageLayout l = Layout();
    // The product is taken in 64 bits and clamped, so extreme design points cannot wrap.
    return {ClampToInt32(std::int64_t{design.x} * zoom_ + l.originX - scroll_.x()),
            ClampToInt32(std::int64_t{design.y} * zoom_ + l.originY - scroll_.y())};
}

QRect PageEditor::PageToClient(const Rect& page) const {
    const PageLayout l = Layout();
    // Only shifted, never scaled: the rectangle is already in the zoomed page's pixels, not design
    // units.
    const int dx = l.originX - scroll_.x(), dy = l.originY - scroll_.y();
    return {page.left + dx, page.top + dy, page.Width(), page.Height()};
}

Rect PageEditor::ClientToPage(const QRect& client) const {
    const PageLayout l = Layout();
    const int dx = scroll_.x() - l.originX, dy = scroll_.y() - l.originY;
    // The inverse of PageToClient. Right and bottom are left + width and top + height, one past
    // the last pixel.
    return {client.left() + dx, client.top() + dy, client.left() + client.width() + dx,
            client.top() + client.height() + dy};
}

// --- selection and items ------------------------------------------------------------------

LabelItem* PageEditor::ItemAt(int index) const {
    // Returns null for −1, for any index out of range, and when no page is shown.
    if (!page_ || index < 0 || index >= ItemCount()) return nullptr;
    return page_->items[index].get();
}

int PageEditor::ItemCount() const {
    return page_ ? static_cast<int>(page_->items.size()) : 0;
}

LabelItem* PageEditor::SelectedItem() const {
    return ItemAt(selectedIndex_);
}

void PageEditor::SelectItem(int index) {
    // Any invalid index deselects. Selecting the current index again sends no signal.
    if (!ItemAt(index)) index = -1;
    if (index == selectedIndex_) return;
    selectedIndex_ = index;
    emit selectionChanged(index);
    Invalidate();
}

TrackListItem* PageEditor::TrackList() const {
    // trackListIndex may be −1 or name an item of another kind. Only a real listing is returned.
    LabelItem* item = page_ ? ItemAt(page_->trackListIndex) : nullptr;
    return item && item->Kind() == ItemKind::TrackList ? static_cast<TrackListItem*>(item)
                                                       : nullptr;
}

void PageEditor::AppendItem(std::unique_ptr<LabelItem> item) {
    // A page must be shown. The new item becomes the selection.
    page_->items.push_back(std::move(item));
    SelectItem(ItemCount() - 1);
}

void PageEditor::RemoveItem(int index) {
    if (!ItemAt(index)) return;
    page_->items.erase(page_->items.begin() + index);
    // The listing's index keeps naming the listing when an item below it goes.
    if (page_->trackListIndex > index)
        --page_->trackListIndex;
    else if (page_->trackListIndex == index)
        page_->trackListIndex = -1;
    // The selection is cleared only when its index now runs past the last item.
    if (selectedIndex_ >= ItemCount()) SelectItem(-1);
}

void PageEditor::SetModified() {
    // Without a document this does nothing.
    if (document_) document_->SetModifiedFlag(true);
}

void PageEditor::ShowSwatches() {
    // The swatches always show the editor's current line and fill colours.
    toolsBar_.outlineSwatch = lineColor_;
    toolsBar_.fillSwatch = fillColor_;
    ToolsBarChanged();
}

void PageEditor::SetFillColor(COLORREF color) {
    fillColor_ = color;
    // The editor shows its text in the fill colour.
    if (textEditor_) emit textEditorChanged();
}
