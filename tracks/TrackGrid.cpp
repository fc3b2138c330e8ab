/*
 * A Qt table model over a vector of TrackEntry rows. Each grid column reaches its stored field
 * through FieldOfColumn. data decodes a cell's bytes for display and editing, and setData encodes
 * typed text through CellBytes. Every change of rows is wrapped in the model's begin and end calls
 * or followed by dataChanged, so views and the selection model stay in step.
 */
#include "tracks/TrackGrid.h"

#include "platform/TextCodec.h"
#include "tracks/TrackLength.h"

namespace {

const char* const kHeaders[kGridColumnCount] = {"No", "Title", "Artist", "Album", "Length"};

} // namespace

TrackGrid::TrackGrid(QObject* parent) : QAbstractTableModel(parent) {}

bool TrackGrid::Contains(int row, int column) const {
    return row >= 0 && row < RowCount() && column >= 0 && column < kGridColumnCount;
}

const std::string& TrackGrid::Cell(int row, int column) const {
    // A static empty string lets a cell outside the grid be returned by reference like any other.
    static const std::string empty;
    return Contains(row, column) ? rows_[row][FieldOfColumn(column)] : empty;
}

QString TrackGrid::CellText(int row, int column) const {
    return textcodec::Decode(Cell(row, column));
}

bool TrackGrid::SetCellText(int row, int column, const QString& text) {
    if (!Contains(row, column)) return false;
    // A text that decodes as the cell already does never passes through CellBytes, so its bytes
    // stay exactly as the listing stored them and Differs sees no change; no dataChanged is sent
    // either.
    if (CellText(row, column) == text) return true;
    rows_[row][FieldOfColumn(column)] = CellBytes(text);
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void TrackGrid::SetRows(std::vector<TrackEntry> rows) {
    // A reset tells views that every index is stale; the selection over the grid is dropped with
    // them.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int TrackGrid::AppendRow(TrackEntry row) {
    const int at = RowCount();
    beginInsertRows(QModelIndex(), at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
    return at;
}

TrackEntry TrackGrid::NextBlankRow() const {
    const std::int64_t last =
        rows_.empty() ? 0 : tracklength::ParseLeadingInteger(rows_.back()[TrackNumber]);
    TrackEntry row;
    // The largest number stays as it is instead of overflowing.
    row[TrackNumber] = std::to_string(last < INT64_MAX ? last + 1 : last);
    return row;
}

void TrackGrid::RemoveRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void TrackGrid::Clear() {
    SetRows({});
}

bool TrackGrid::MoveRow(int from, int to) {
    // A target past the end is clamped to the last row, so moving the last row down turns into to
    // == from and returns false.
    if (from < 0 || from >= RowCount() || to < 0) return false;
    to = std::min(to, RowCount() - 1);
    if (to == from) return false;
    // Qt names the place before which the row goes, counted before the move.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    TrackEntry moved = std::move(rows_[from]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moved));
    endMoveRows();
    return true;
}

void TrackGrid::Renumber() {
    // With no rows, index(RowCount() - 1, 0) would be invalid; nothing is numbered or announced.
    if (rows_.empty()) return;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i][TrackNumber] = std::to_string(i + 1);
    // Only the number column changed, so only column 0 is announced, over every row.
    emit dataChanged(index(0, 0), index(RowCount() - 1, 0), {Qt::DisplayRole, Qt::EditRole});
}

int TrackGrid::rowCount(const QModelIndex& parent) const {
    // A flat table: no valid index has child rows or columns.
    return parent.isValid() ? 0 : RowCount();
}

int TrackGrid::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridColumnCount;
}

QVariant TrackGrid::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !Contains(index.row(), index.column())) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return CellText(index.row(), index.column());
    return {};
}

QVariant TrackGrid::headerData(int section, Qt::Orientation orientation, int role) const {
    // The vertical header and sections outside the five columns get nothing from here.
    if (orientation != Qt::Horizontal || section < 0 || section >= kGridColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kHeaders[section]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TrackGrid::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Every valid cell can be edited, the number column included.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TrackGrid::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the edit role stores text; any other role is refused.
    if (!index.isValid() || role != Qt::EditRole) return false;
    return SetCellText(index.row(), index.column(), value.toString());
}
