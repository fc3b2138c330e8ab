#include "tracks/CEditableListCtrl.h"

#include "tracks/CListCellEdit.h"
#include "tracks/TrackGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Sets a flag for the lifetime of the guard.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = previous_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool previous_;
};

} // namespace

CEditableListCtrl::CEditableListCtrl(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The number column's own editing: a click on a selected row, or F2.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Tab leaves the grid for the dialog's buttons; only the cell editor walks the cells.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    // A column may be dragged as narrow as the user likes, down to nothing.
    horizontalHeader()->setMinimumSectionSize(0);
}

CEditableListCtrl::~CEditableListCtrl() = default;

void CEditableListCtrl::SetGrid(TrackGrid* grid, QItemSelectionModel* selection) {
    CommitCellEditor();
    grid_ = grid;
    setModel(grid);
    if (selection) setSelectionModel(selection);
}

CEditableListCtrl::CellHit CEditableListCtrl::HitTestCell(QPoint point) const {
    CellHit hit;
    hit.row = rowAt(point.y());
    hit.column = columnAt(point.x());
    return hit;
}

int CEditableListCtrl::RowsPerPage() const {
    const int rowHeight = std::max(verticalHeader()->defaultSectionSize(), 1);
    return std::max(viewport()->height() / rowHeight, 1);
}

int CEditableListCtrl::AppendDefaultRow(int row) {
    if (!grid_ || row != grid_->RowCount()) return -1;
    return grid_->AppendRow(grid_->NextBlankRow());
}

bool CEditableListCtrl::MoveRow(int from, int to) {
    return grid_ && grid_->MoveRow(from, to);
}

void CEditableListCtrl::ShowRow(int row) {
    if (!grid_) return;
    // The list lays new rows out later; the scroll range must hold the row now, or
    // scrolling to it stops one row short.
    executeDelayedItemsLayout();
    scrollTo(grid_->index(row, 0), QAbstractItemView::EnsureVisible);
}

QRect CEditableListCtrl::EditorRect(int row, int column) const {
    const int left = columnViewportPosition(column) + 4;
    const int right = std::min(left + columnWidth(column) - 3, viewport()->width());
    return QRect(left, rowViewportPosition(row), std::max(right - left, 0), rowHeight(row));
}

CListCellEdit* CEditableListCtrl::EditCell(int row, int column) {
    if (column <= 0 || !grid_ || row < 0) return nullptr;
    FlagGuard editing(inEditCell_);
    if (row >= grid_->RowCount()) AppendDefaultRow(row);
    if (row >= grid_->RowCount()) return nullptr;
    if (column >= grid_->columnCount() || columnWidth(column) < 5) return nullptr;
    // A row appended a moment ago is laid out first, or the editor opens out of sight.
    executeDelayedItemsLayout();
    scrollTo(grid_->index(row, column), QAbstractItemView::EnsureVisible);

    // The open editor goes first, as the focus would take it.
    CommitCellEditor();
    if (QItemSelectionModel* selection = selectionModel()) {
        const QModelIndexList selected = selection->selectedRows(0);
        int first = -1;
        for (const QModelIndex& index : selected)
            if (first < 0 || index.row() < first) first = index.row();
        const auto rows = QItemSelectionModel::Rows;
        if (first >= 0)
            selection->select(grid_->index(first, 0), QItemSelectionModel::Deselect | rows);
        selection->select(grid_->index(row, 0), QItemSelectionModel::Select | rows);
    }
    setFocus(Qt::OtherFocusReason);

    auto* editor = new CListCellEdit(this, row, column, grid_->CellText(row, column));
    editor->setGeometry(EditorRect(row, column));
    editor_ = editor;
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
    return editor;
}

CListCellEdit* CEditableListCtrl::CellEditor() const {
    return editor_.data();
}

void CEditableListCtrl::CommitCellEditor() {
    if (CListCellEdit* editor = editor_.data()) editor->Finish();
}

void CEditableListCtrl::EndCellEdit(int row, int column, const std::optional<QString>& text) {
    if (grid_ && text) grid_->SetCellText(row, column, *text);
}

void CEditableListCtrl::CellEditorClosed(CListCellEdit* editor) {
    if (editor_.data() == editor) editor_ = nullptr;
}

bool CEditableListCtrl::MoveCellEditor(CellKey key, int row, int column) {
    if (!grid_) return false;
    const std::optional<CellPosition> next =
        NextCell(key, {row, column}, grid_->RowCount(), RowsPerPage(), grid_->columnCount());
    return next && EditCell(next->row, next->column);
}

void CEditableListCtrl::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const CellHit hit = HitTestCell(event->position().toPoint());
    if (hit.row >= 0 && editTriggers() != QAbstractItemView::NoEditTriggers)
        EditCell(hit.row, hit.column);
}

void CEditableListCtrl::scrollContentsBy(int dx, int dy) {
    // The editor stays over its cell only while nothing scrolls: its text is stored first.
    if (!inEditCell_) CommitCellEditor();
    QTableView::scrollContentsBy(dx, dy);
}

bool CEditableListCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The list's own editing is for the number column; the others have the cell editor.
    if (index.column() != 0) return false;
    return QTableView::edit(index, trigger, event);
}
