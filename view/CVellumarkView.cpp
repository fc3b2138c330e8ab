/*
 * A scroll area that shows a label page and passes input to PageEditor, editor_. Each paint
 * renders the editor's scene into an off-screen image of the viewport's size; the scroll bars
 * cover the zoomed page and report their position to the editor. While the editor has a text
 * session, a LabelTextEdit child lies over the viewport and keeps the editor informed of its text
 * and rectangle. The editor's signals drive repainting, scroll ranges, the cursor and the text
 * widget's life, and the context menu takes its enabled and checked states from the editor each
 * time it opens.
 */
#include "view/CVellumarkView.h"

#include "view/LabelTextEdit.h"
#include "view/PageRenderer.h"
#include "view/ViewCursors.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The entries of the context menu, in order; 0 is a separator. The "Size Image to Fit"
// pop-up comes first.
struct MenuEntry {
    // The command sent to PageEditor::OnCommand when the entry is chosen.
    cmd::CommandId id;
    // A null text marks a separator; the text after a tab shows as the shortcut.
    const char* text;
};

// Entries of the "Size Image to Fit" sub-menu.
constexpr MenuEntry kFitEntries[] = {
    {cmd::FitEntireLabel, "Fit Entire Label"},
    {cmd::FitFront, "Front Only"},
    {cmd::FitBack, "Back Only"},
    {cmd::FitSpine, "Spine Only"},
};

// Entries below the sub-menu; the CommandId{} entries with a null text become separators and never
// reach an action.
constexpr MenuEntry kContextEntries[] = {
    {cmd::Cut, "&Cut\tCtrl+X"},
    {cmd::Copy, "&Copy\tCtrl+C"},
    {cmd::PasteAtContextPoint, "&Paste\tCtrl+V"},
    {cmd::Delete, "&Delete\tDel"},
    {cmd::CommandId{}, nullptr},
    {cmd::SendToBack, "Send To &Back"},
    {cmd::BringToFront, "Bring To &Front"},
    {cmd::CommandId{}, nullptr},
    {cmd::AlignLeft, "Align Left"},
    {cmd::AlignCenter, "Align Center"},
    {cmd::AlignRight, "Align Right"},
    {cmd::CommandId{}, nullptr},
    {cmd::BackgroundColor, "Set Background Color..."},
};

// Only the four arrow keys map to an ArrowKey; every other key gives nullopt.
std::optional<ArrowKey> ArrowOf(int key) {
    switch (key) {
    case Qt::Key_Left: return ArrowKey::Left;
    case Qt::Key_Up: return ArrowKey::Up;
    case Qt::Key_Right: return ArrowKey::Right;
    case Qt::Key_Down: return ArrowKey::Down;
    default: return std::nullopt;
    }
}

} // namespace

CVellumarkView::CVellumarkView(CVellumarkDoc* document, QWidget* parent)
    : QAbstractScrollArea(parent), editor_(document) {
    // Every pixel is repainted from the buffer: no background erase, no flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // The cursor follows what lies under the mouse even without a button down.
    viewport()->setMouseTracking(true);
    // Focus by both tab and click, so arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);

    // qOverload picks update() without arguments, so the whole viewport is repainted.
    connect(&editor_, &PageEditor::repaintNeeded, viewport(), qOverload<>(&QWidget::update));
    // A new page extent changes the scroll ranges and where the text widget lies.
    connect(&editor_, &PageEditor::extentChanged, this, [this] {
        UpdateScrollSizes();
        PlaceTextEditorWidget();
    });
    connect(&editor_, &PageEditor::cursorChanged, this, &CVellumarkView::ShowCursor);
    connect(&editor_, &PageEditor::textEditorOpened, this, &CVellumarkView::OpenTextEditorWidget);
    connect(&editor_, &PageEditor::textEditorChanged, this,
            &CVellumarkView::UpdateTextEditorWidget);
    connect(&editor_, &PageEditor::textEditorClosed, this, &CVellumarkView::CloseTextEditorWidget);
    // The editor gets its client size and scroll range before the view is first shown.
    UpdateClientSize();
    UpdateScrollSizes();
}

CVellumarkView::~CVellumarkView() = default;

// --- geometry -------------------------------------------------------------------------------

void CVellumarkView::SetClientSize(int width, int height) {
    // Negative sizes become 0; a set size overrides the frame's until ClearClientSize.
    clientSize_ = Size{std::max(0, width), std::max(0, height)};
    UpdateClientSize();
}

void CVellumarkView::ClearClientSize() {
    clientSize_.reset();
    UpdateClientSize();
}

Size CVellumarkView::ClientSize() const {
    if (clientSize_) return *clientSize_;
    // Without a set size, the parent's contents rectangle, or the viewport's own size when there
    // is no parent.
    const QWidget* frame = parentWidget();
    const QSize s = frame ? frame->contentsRect().size() : viewport()->size();
    return {s.width(), s.height()};
}

void CVellumarkView::UpdateClientSize() {
    editor_.SetClientSize(ClientSize());
}

void CVellumarkView::UpdateScrollSizes() {
    // The scroll range covers the zoomed page only, not the centring margins.
    const PageMetrics& m = editor_.Metrics();
    const QSize view = viewport()->size();
    // A page 1200 pixels wide in an 800-pixel viewport scrolls from 0 to 400; a page narrower than
    // the viewport gives the range 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, m.width - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, m.height - view.height()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
    // One step is a hundredth of the view, at least 1: 8 pixels for an 800-pixel viewport.
    horizontalScrollBar()->setSingleStep(std::max(1, view.width() / 100));
    verticalScrollBar()->setSingleStep(std::max(1, view.height() / 100));
    // setRange may have clamped the bar's value, so the editor gets the values read back
    // afterwards.
    editor_.SetScrollPosition({horizontalScrollBar()->value(), verticalScrollBar()->value()});
}

void CVellumarkView::resizeEvent(QResizeEvent* event) {
    // The base class runs first, so the viewport already has its new size when sizes are read.
    QAbstractScrollArea::resizeEvent(event);
    UpdateClientSize();
    UpdateScrollSizes();
    PlaceTextEditorWidget();
    viewport()->update();
}

void CVellumarkView::scrollContentsBy(int, int) {
    // The deltas are ignored: the position is read from the bars, and the whole viewport is
    // repainted rather than scrolled.
    editor_.SetScrollPosition({horizontalScrollBar()->value(), verticalScrollBar()->value()});
    PlaceTextEditorWidget();
    viewport()->update();
}

// --- painting -------------------------------------------------------------------------------

void CVellumarkView::paintEvent(QPaintEvent*) {
    const QSize size = viewport()->size();
    if (size.isEmpty()) return;
    // The buffer is reallocated only when the viewport's size changes.
    if (buffer_.size() != size) buffer_ = QImage(size, QImage::Format_RGB32);
    // A failed allocation leaves a null image, and nothing is painted.
    if (buffer_.isNull()) return;
    // The renderer paints the whole buffer, so the opaque viewport never shows stale pixels.
    painter_.Paint(buffer_, editor_.Scene());
    QPainter(viewport()).drawImage(0, 0, buffer_);
}

// --- the text editor widget ---------------------------------------------------------------

void CVellumarkView::OpenTextEditorWidget() {
    const TextEditSession* session = editor_.TextEditor();
    // No session: nothing to edit, and any open widget stays.
    if (!session) return;
    // A widget left from an earlier session goes before a new one is made.
    CloseTextEditorWidget();
    // As a child of the viewport, the widget's geometry is in client coordinates, which
    // PageToClient and ClientToPage convert.
    auto* edit = new LabelTextEdit(viewport());
    textEditor_ = edit;
    // The minimum sizes are set before the frame and the placement, and the font before the text,
    // since taking the font refits the widget.
    edit->editorMinWidth = editor_.EditorMinWidth();
    edit->editorMinHeight = editor_.EditorMinHeight();
    edit->SetFrame(session->frame);
    edit->SetAlignment(session->alignment);
    PlaceTextEditorWidget();
    edit->SetItemFont(editor_.CurrentFont(), static_cast<float>(editor_.Zoom()));
    edit->SetTextColor(editor_.FillColor());
    edit->SetItemText(session->text);
    // A new editor keeps its minimum size until something is typed: taking the font
    // refitted it to one "o" of that font.
    if (session->text.empty()) PlaceTextEditorWidget();
    // The editor learns the rectangle the widget actually took, in page coordinates.
    editor_.SetTextEditorRect(editor_.ClientToPage(edit->geometry()));
    // Both callbacks capture the widget and this; CloseTextEditorWidget clears them before the
    // widget is deleted.
    edit->onTextChanged = [this, edit] { editor_.SetTextEditorText(edit->ItemText()); };
    edit->onGeometryChanged = [this](const QRect& r) {
        editor_.SetTextEditorRect(editor_.ClientToPage(r));
        viewport()->update();
    };
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
}

void CVellumarkView::UpdateTextEditorWidget() {
    if (!textEditor_) return;
    // The font is given with the current zoom, so the text shows at the page's scale.
    textEditor_->SetItemFont(editor_.CurrentFont(), static_cast<float>(editor_.Zoom()));
    textEditor_->SetTextColor(editor_.FillColor());
}

void CVellumarkView::PlaceTextEditorWidget() {
    const TextEditSession* session = editor_.TextEditor();
    if (!textEditor_ || !session) return;
    const QRect r = editor_.PageToClient(session->rect);
    // The geometry is set only when it differs, avoiding a needless update of the widget.
    if (r != textEditor_->geometry()) textEditor_->setGeometry(r);
}

void CVellumarkView::CloseTextEditorWidget() {
    if (!textEditor_) return;
    LabelTextEdit* edit = textEditor_.data();
    // textEditor_ is cleared first, so calls made while the widget is being closed find no editor.
    textEditor_ = nullptr;
    edit->onTextChanged = nullptr;
    edit->onGeometryChanged = nullptr;
    edit->hide();
    // Deletion is deferred, since the widget may still be handling an event of its own.
    edit->deleteLater();
}

// --- events ---------------------------------------------------------------------------------

void CVellumarkView::ShowCursor(CursorKind cursor) {
    switch (cursor) {
    case CursorKind::Arrow: viewport()->setCursor(Qt::ArrowCursor); break;
    case CursorKind::Cross: viewport()->setCursor(Qt::CrossCursor); break;
    case CursorKind::SizeAll: viewport()->setCursor(Qt::SizeAllCursor); break;
    case CursorKind::SizeNwse: viewport()->setCursor(Qt::SizeFDiagCursor); break;
    case CursorKind::SizeNesw: viewport()->setCursor(Qt::SizeBDiagCursor); break;
    case CursorKind::IBeam: viewport()->setCursor(Qt::IBeamCursor); break;
    case CursorKind::Pen: viewport()->setCursor(PenCursor()); break;
    // Unchanged leaves the current cursor as it is.
    case CursorKind::Unchanged: break;
    }
}

void CVellumarkView::mousePressEvent(QMouseEvent* event) {
    // Other buttons go to the base class and never reach the editor.
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    // A click takes the keyboard focus, so arrow keys then reach this view.
    setFocus(Qt::MouseFocusReason);
    editor_.OnLButtonDown(event->position().toPoint());
    event->accept();
}

void CVellumarkView::mouseMoveEvent(QMouseEvent* event) {
    // Thanks to mouse tracking, moves without a button down arrive here too.
    editor_.OnMouseMove(event->position().toPoint());
    event->accept();
}

void CVellumarkView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // A picture dragged from the gallery lands only on a view the user can see.
    const bool overView = viewport()->rect().contains(at) && !window()->isMinimized();
    // overView is false outside the viewport or while the window is minimized.
    editor_.OnLButtonUp(at, overView);
    event->accept();
}

void CVellumarkView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
    editor_.OnLButtonDblClk(event->position().toPoint());
    event->accept();
}

void CVellumarkView::keyPressEvent(QKeyEvent* event) {
    // Arrow keys belong to the selection: without one they do nothing, and they never
    // scroll the page.
    if (const std::optional<ArrowKey> arrow = ArrowOf(event->key())) {
        // The Ctrl flag goes along with the arrow.
        editor_.OnKeyDown(*arrow, event->modifiers() & Qt::ControlModifier);
        event->accept();
        return;
    }
    // Every other key, Page Up and Page Down included, goes to the scroll area.
    QAbstractScrollArea::keyPressEvent(event);
}

// --- the context menu ---------------------------------------------------------------------

QMenu* CVellumarkView::PrepareContextMenu(QPoint client) {
    // The menu is built once and reused; each action carries its command id as an int in its data.
    if (!contextMenu_) {
        contextMenu_ = new QMenu(this);
        QMenu* fit = contextMenu_->addMenu(QStringLiteral("Size Image to Fit"));
        for (const MenuEntry& e : kFitEntries)
            fit->addAction(QString::fromLatin1(e.text))->setData(int{e.id});
        for (const MenuEntry& e : kContextEntries) {
            if (!e.text) {
                contextMenu_->addSeparator();
                continue;
            }
            QAction* a = contextMenu_->addAction(QString::fromLatin1(e.text));
            a->setData(int{e.id});
            // Only the three alignment entries can show a check mark.
            if (e.id == cmd::AlignLeft || e.id == cmd::AlignCenter || e.id == cmd::AlignRight)
                a->setCheckable(true);
        }
        // QMenu::triggered also fires for actions of its sub-menus, so one handler serves both
        // menus.
        connect(contextMenu_, &QMenu::triggered, this, [this](QAction* a) {
            editor_.OnCommand(static_cast<cmd::CommandId>(a->data().toInt()));
        });
    }
    // The entry states are worked out again, for the click point, every time the menu opens.
    const ContextMenuState& state = editor_.PrepareContextMenu(client);
    // The first action is the sub-menu's, since the sub-menu was added before any other entry.
    QAction* popup = contextMenu_->actions().front();
    popup->setEnabled(state.sizeImageToFit.enabled);
    // Top-level and sub-menu actions are set in one pass; setChecked does nothing for an action
    // that cannot be checked.
    for (QAction* a : contextMenu_->actions() + popup->menu()->actions()) {
        if (a == popup || a->isSeparator()) continue;
        const MenuEntryState entry = state.Entry(static_cast<cmd::CommandId>(a->data().toInt()));
        a->setEnabled(entry.enabled);
        a->setChecked(entry.checked);
    }
    return contextMenu_;
}

void CVellumarkView::contextMenuEvent(QContextMenuEvent* event) {
    // The event's position is in viewport coordinates: the editor gets it as is, and the menu
    // opens at its screen point.
    PrepareContextMenu(event->pos())->popup(viewport()->mapToGlobal(event->pos()));
    event->accept();
}
