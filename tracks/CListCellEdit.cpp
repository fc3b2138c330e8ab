/*
 * Places a line edit on the grid's viewport for one cell and routes its keys. Movement keys go to
 * the grid's MoveCellEditor. Enter stores the text through EndCellEdit and keeps the editor open.
 * Escape or losing the focus closes it through Finish, which reports the text (nothing when
 * cancelled), calls CellEditorClosed, then hides the editor and schedules its deletion. Page Up
 * and Page Down act on release; other keys not known to MoveKey edit the text.
 */
#include "tracks/CListCellEdit.h"

#include "tracks/CEditableListCtrl.h"

#include <QFocusEvent>
#include <QKeyEvent>

CListCellEdit::CListCellEdit(CEditableListCtrl* grid, int row, int column, const QString& text)
    : QLineEdit(grid->viewport()), grid_(grid), row_(row), column_(column), initialText_(text) {
    setObjectName(QStringLiteral("cellEdit%1").arg(CEditableListCtrl::kCellEditId));
    setFont(grid->font());
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid black; padding: 0px; }"));
    // The alignment follows the column header's TextAlignmentRole, keeping only its horizontal
    // bits; it is left when there is no model or no value.
    const QVariant align =
        grid->model() ? grid->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)
                      : QVariant();
    setAlignment(align.isValid() ? Qt::Alignment(align.toInt()) & Qt::AlignHorizontal_Mask
                                 : Qt::AlignLeft);
    setText(text);
    // A paste widens the editor as typing does.
    connect(this, &QLineEdit::textEdited, this, &CListCellEdit::FitToText);
}

CListCellEdit::~CListCellEdit() = default;

void CListCellEdit::Finish() {
    if (finished_) return;
    finished_ = true;
    grid_->EndCellEdit(row_, column_, cancelled_ ? std::nullopt : std::optional<QString>(text()));
    grid_->CellEditorClosed(this);
    hide();
    // Finish runs inside this editor's own key and focus handlers, so the object is deleted later,
    // after they return.
    deleteLater();
}

std::optional<CellKey> CListCellEdit::MoveKey(const QKeyEvent& event) {
    const bool control = event.modifiers() & Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Backtab: return CellKey::ShiftTab;
    case Qt::Key_Tab:
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift; both map to ShiftTab.
        return (event.modifiers() & Qt::ShiftModifier) ? CellKey::ShiftTab : CellKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return CellKey::Enter;
    case Qt::Key_Escape: return CellKey::Escape;
    case Qt::Key_Up: return CellKey::Up;
    case Qt::Key_Down: return CellKey::Down;
    // Home and End without Control give nothing, so they move the text cursor.
    case Qt::Key_Home: return control ? std::optional(CellKey::CtrlHome) : std::nullopt;
    case Qt::Key_End: return control ? std::optional(CellKey::CtrlEnd) : std::nullopt;
    default: return std::nullopt;
    }
}

bool CListCellEdit::event(QEvent* event) {
    // Tab and Shift+Tab move between cells, not between the dialog's controls.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // QWidget::event uses Tab and Backtab for focus changes before keyPressEvent sees
            // them; returning true here keeps them from that.
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CListCellEdit::keyPressEvent(QKeyEvent* event) {
    // Every key stays here: the dialog never ends or moves the focus because of a key
    // typed into a cell.
    event->accept();
    const std::optional<CellKey> key = MoveKey(*event);
    if (!key) {
        // Page Up and Page Down move when the key is released.
        if (event->key() != Qt::Key_PageUp && event->key() != Qt::Key_PageDown)
            QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    switch (*key) {
    case CellKey::Enter: grid_->EndCellEdit(row_, column_, text()); return;
    case CellKey::Escape:
        cancelled_ = true;
        // Moving the focus first can already run focusOutEvent, which finishes with cancelled_
        // set; the call below then does nothing.
        grid_->setFocus(Qt::OtherFocusReason);
        Finish();
        return;
    default: grid_->MoveCellEditor(*key, row_, column_); return;
    }
}

void CListCellEdit::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    // Auto-repeat releases are ignored, so a held key moves once, at its last release.
    if (event->isAutoRepeat()) return;
    if (event->key() == Qt::Key_PageUp) grid_->MoveCellEditor(CellKey::PageUp, row_, column_);
    if (event->key() == Qt::Key_PageDown) grid_->MoveCellEditor(CellKey::PageDown, row_, column_);
}

void CListCellEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The editor's own context menu takes the focus for a moment.
    if (event->reason() != Qt::PopupFocusReason) Finish();
}

void CListCellEdit::FitToText() {
    const int wanted = QFontMetrics(grid_->font()).horizontalAdvance(text()) + 5;
    // Example: a text 120 pixels wide needs 125. An editor 100 wide at x 250 in a 400-pixel
    // viewport grows to 125; one at x 300 stays at 100, since the editor never shrinks.
    if (width() >= wanted) return;
    const int right = std::min(x() + wanted, grid_->viewport()->width());
    setGeometry(x(), y(), std::max(right - x(), width()), height());
}
