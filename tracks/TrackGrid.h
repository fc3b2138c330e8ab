#pragma once
// The rows of the Tracks dialog's grid, without widgets: the working copy of a track listing
// that the dialog edits, imports into and finally writes back. Cells hold bytes as the
// listing stores them, so rows that were only looked at compare equal byte for byte; the
// grid shows them decoded. Columns are the grid's (GridColumn): No, Title, Artist, Album,
// Length. Every change is announced through the item-model signals.
#include "tracks/TrackEntry.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

class TrackGrid : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TrackGrid(QObject* parent = nullptr);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const std::vector<TrackEntry>& Rows() const { return rows_; }
    // A cell's bytes, or "" outside the grid.
    const std::string& Cell(int row, int column) const;
    // A cell as the grid shows it.
    QString CellText(int row, int column) const;

    // Stores what the user typed into a cell. A text that reads as the cell already does
    // leaves its bytes as they are. False outside the grid.
    bool SetCellText(int row, int column, const QString& text);
    // Replaces every row.
    void SetRows(std::vector<TrackEntry> rows);
    // Adds a row after the last one; its index.
    int AppendRow(TrackEntry row);
    // The row a new track gets: the last row's number read as a decimal integer (leading
    // digits, 0 when there are none) plus one, or 1 in an empty grid; the other cells empty.
    TrackEntry NextBlankRow() const;
    void RemoveRow(int row);
    void Clear();
    // Moves a row so that it ends at index to (the last row at most). False, and nothing
    // changes, when from is outside the grid, to is negative or the row would stay.
    bool MoveRow(int from, int to);
    // Row i gets the number i + 1; the other cells stay.
    void Renumber();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool Contains(int row, int column) const;

    std::vector<TrackEntry> rows_;
};
