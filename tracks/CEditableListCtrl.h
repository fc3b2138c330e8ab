#pragma once
// The Tracks dialog's grid: a report-style list of the rows of a TrackGrid whose cells the
// user edits in place. A click on a cell of the title column or beyond opens a one-line
// editor (CListCellEdit) exactly over the cell; its keys move it from cell to cell; closing
// it stores its text in the cell. The number column is edited with the list's own editing
// (a click on a selected row's number, or F2). Scrolling stores an open editor's text first.
#include "tracks/CellKeys.h"
#include "tracks/TrackGrid.h"

#include <QPointer>
#include <QTableView>

#include <optional>

class CListCellEdit;
class QItemSelectionModel;

class CEditableListCtrl : public QTableView {
    Q_OBJECT

public:
    // The editor's control id in the grid.
    static constexpr int kCellEditId = 1001;

    explicit CEditableListCtrl(QWidget* parent = nullptr);
    ~CEditableListCtrl() override;

    // The rows shown and edited and their selection; neither owned.
    void SetGrid(TrackGrid* grid, QItemSelectionModel* selection);
    TrackGrid* Grid() const { return grid_.data(); }

    struct CellHit {
        int row = -1; // -1 when no row lies under the point
        int column = -1;
    };
    // The cell under a point of the viewport.
    CellHit HitTestCell(QPoint point) const;

    // Opens the cell editor on a cell of column 1 or beyond, after storing the open one's
    // text. Row RowCount() appends a new row first (AppendDefaultRow). Null, and the open
    // editor stays, for the number column, a column past the last or narrower than 5
    // pixels, and a row that does not exist.
    CListCellEdit* EditCell(int row, int column);
    // Moves a row (TrackGrid::MoveRow).
    bool MoveRow(int from, int to);
    // Appends the row a cell editor moves to past the last row: numbered after the last
    // row, as Insert Track numbers it, with empty cells. Its index, or -1 when row is not
    // the row after the last.
    int AppendDefaultRow(int row);

    // The open cell editor, or null.
    CListCellEdit* CellEditor() const;
    // Stores the open editor's text and closes it.
    void CommitCellEditor();
    // Where the editor of a cell lies, in viewport coordinates: from 4 pixels into the
    // cell, as wide as the column less 3 pixels, never past the viewport's right edge.
    QRect EditorRect(int row, int column) const;
    // Scrolls a row into view, rows added a moment ago included.
    void ShowRow(int row);
    // Rows that fit the viewport whole (at least 1).
    int RowsPerPage() const;

    // The cell editor reports here: a text is stored in its cell, nothing (cancelled)
    // leaves the cell as it was. The editor closes by itself afterwards.
    void EndCellEdit(int row, int column, const std::optional<QString>& text);
    void CellEditorClosed(CListCellEdit* editor);
    // Moves the editor of (row, column) as key asks; false when it stays.
    bool MoveCellEditor(CellKey key, int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    QPointer<TrackGrid> grid_; // null once the rows are gone
    QPointer<CListCellEdit> editor_;
    bool inEditCell_ = false;
};
