// The in-place text editor's rules: where it opens for new text or over an existing text
// item, and how what was typed becomes a text item of the page again.
#include "view/PageEditor.h"

#include "model/CoverPage.h"
#include "model/TextItem.h"

namespace {

// Multiplies in 64 bits, then clamps, so a large design coordinate times the zoom saturates at the
// int32 limits instead of wrapping.
std::int32_t Scale(std::int32_t v, int zoom) {
    return ClampToInt32(std::int64_t{v} * zoom);
}

Rect ScaleRect(const Rect& r, int zoom) {
    return {Scale(r.left, zoom), Scale(r.top, zoom), Scale(r.right, zoom), Scale(r.bottom, zoom)};
}

// The corner of its old box that a turned text keeps when it comes back from the editor.
Rect ReAnchored(const Rect& turned, const Rect& saved, double rotation) {
    const int w = turned.Width(), h = turned.Height();
    // Picks the corner of the saved box that the turned box keeps. For example, at 90 a turned box
    // 40 wide and 100 high, with saved {10,20,110,60}, becomes {70,20,110,120}: it keeps the saved
    // right edge and top. A half turn keeps the bottom-right corner, and 270 or -90 keeps the
    // top-left. Any other rotation, 0 included, returns the turned box unchanged.
    if (rotation == 180 || rotation == -180)
        return {saved.right - w, saved.bottom - h, saved.right, saved.bottom};
    if (rotation == 90 || rotation == -270)
        return {saved.right - w, saved.top, saved.right, saved.top + h};
    if (rotation == 270 || rotation == -90)
        return {saved.left, saved.top, saved.left + w, saved.top + h};
    return turned;
}

} // namespace

Rect PageEditor::RectForNewText(Point pagePoint) {
    return {pagePoint.x, pagePoint.y, pagePoint.x + kMinTextWidth + kTextMargin,
            pagePoint.y + kMinTextHeight + kTextMargin};
}

Rect PageEditor::RectForItem(const Rect& itemRect) {
    // Scales the right coordinate itself, not the width, so the extra room grows with the item's
    // distance from the page's left edge.
    const int right = TruncToInt32((double(itemRect.right) + 8 * kBorder) * 1.2);
    return {itemRect.left, itemRect.top, right,
            ClampToInt32(std::int64_t{itemRect.bottom} + 8 * kBorder)};
}

void PageEditor::BeginNewText(Point design) {
    if (!page_) return;
    // A new text has no rotation to restore, and an empty saved box. CommitTextEditor sees the
    // zero height and anchors the text at its laid-out box.
    savedRotation_ = 0;
    savedRect_ = {};
    TextEditSession session;
    // The session's rect is in display units (design times zoom). CommitTextEditor divides it by
    // zoom_ again.
    session.rect = RectForNewText({Scale(design.x, zoom_), Scale(design.y, zoom_)});
    textEditor_ = std::move(session);
    emit textEditorOpened();
}

void PageEditor::BeginEditText(int index) {
    LabelItem* item = ItemAt(index);
    if (!item || item->Kind() != ItemKind::Text) return;
    auto* text = static_cast<TextItem*>(item);
    savedRect_ = text->GetRect();
    savedRotation_ = text->Data().rotation;
    // Typed upright: the item is turned back while its text is edited.
    text->Rotate90(-savedRotation_);
    text->FitToText(LayoutDc());

    currentFont_ = text->Data().font;
    TextEditSession session;
    session.rect = RectForItem(ScaleRect(text->GetRect(), zoom_));
    session.frame = TextEditSession::Frame::Thick;
    session.alignment = text->Data().alignment;
    session.text = text->Data().text;
    textEditor_ = std::move(session);

    // The item leaves the page while it is edited. CommitTextEditor later builds a new item from
    // the session.
    RemoveItem(index);
    SelectItem(-1);
    SetModified();
    emit textEditorOpened();
    Invalidate();
}

void PageEditor::SetTextEditorText(std::string bytes) {
    if (textEditor_) textEditor_->text = std::move(bytes);
}

void PageEditor::SetTextEditorRect(const Rect& pageRect) {
    if (textEditor_) textEditor_->rect = pageRect;
}

void PageEditor::CommitTextEditor() {
    if (!textEditor_) return;
    // textEditor_ is cleared before the item is built, so a second call finds nothing to commit.
    const TextEditSession session = std::move(*textEditor_);
    textEditor_.reset();
    // Empty text adds no item, so emptying an existing text's editor leaves that item off the
    // page.
    if (page_ && !session.text.empty()) {
        const Rect& d = session.rect;
        // Integer division truncates: a display left of 251 at zoom 2 becomes design 125.
        auto item = std::make_unique<TextItem>(d.left / zoom_, d.top / zoom_, d.right / zoom_,
                                               d.bottom / zoom_, lineColor_, fillColor_,
                                               session.text, currentFont_);
        TextItem* text = item.get();
        page_->items.push_back(std::move(item));
        text->Data().alignment = session.alignment;
        SetModified();
        // Fitted upright, turned back to the saved rotation, then moved so that it keeps the saved
        // box's corner.
        text->FitToText(LayoutDc());
        const Rect laidOut = text->GetRect();
        text->Rotate90(savedRotation_);
        if (savedRect_.Height() == 0) savedRect_ = laidOut;
        text->Data().rect = ReAnchored(text->GetRect(), savedRect_, savedRotation_);
    }
    emit textEditorClosed();
    Invalidate();
}

void PageEditor::DiscardTextEditor() {
    if (!textEditor_) return;
    textEditor_.reset();
    emit textEditorClosed();
}
