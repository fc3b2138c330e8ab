/*
 * TracksEditor owns a TrackGrid and a selection model over it. The grid is filled from the listing
 * through ListingRows, changed only through the grid's methods, and written back only by Commit;
 * Differs compares the grid byte for byte with a fresh ListingRows read. Imports replace the
 * grid's rows but leave the listing untouched. The dialog's widgets scroll, take focus and enable
 * buttons by following the signals, and a selection change enables the row buttons.
 */
#include "tracks/TracksEditor.h"

#include "model/TrackColumns.h"
#include "model/TrackListItem.h"
#include "platform/Ui.h"
#include "tracks/Mp3Folder.h"
#include "tracks/Playlist.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// The listing's entries, each column read in one pass. Entries past the last stored cell
// (a damaged row count) are left out: they would all be empty.
std::vector<TrackEntry> ListingRows(const TrackListItem& list) {
    // Each column is split into its cells in a single pass; stored becomes the length of the
    // longest column.
    std::array<std::vector<std::string>, kTrackFieldCount> columns;
    std::size_t stored = 0;
    for (int field = 0; field < kTrackFieldCount; ++field) {
        columns[field] = trackcolumns::Cells(list.Data().TrackColumn(field).chars, field);
        stored = std::max(stored, columns[field].size());
    }
    // Rows are the smaller of the longest column and the stored count (a negative count reads as
    // 0): a count of 10 with at most 7 cells gives 7 rows; a count of 5 with 7 cells gives 5, and
    // the extra cells are dropped.
    const std::size_t count =
        std::min(stored, static_cast<std::size_t>(std::max(0, list.Data().trackCount)));
    std::vector<TrackEntry> rows(count);
    for (int field = 0; field < kTrackFieldCount; ++field)
        for (std::size_t r = 0; r < count && r < columns[field].size(); ++r)
            rows[r].fields[field] = std::move(columns[field][r]);
    return rows;
}

} // namespace

TracksEditor::TracksEditor(TrackListItem* list, QObject* parent)
    : QObject(parent), list_(list), selection_(&grid_) {
    // Any selection change enables the buttons, even one that leaves nothing selected; only
    // RemoveTrack turns them off.
    connect(&selection_, &QItemSelectionModel::selectionChanged, this,
            [this] { SetRowButtonsEnabled(true); });
    Refill();
}

TracksEditor::~TracksEditor() = default;

std::vector<int> TracksEditor::SelectedRows() const {
    std::vector<int> rows;
    // selectedRows(0) lists rows whose every column is selected, in no set order; SelectRow
    // selects whole rows, so each selected row shows up.
    for (const QModelIndex& index : selection_.selectedRows(0))
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TracksEditor::FirstSelectedRow() const {
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

void TracksEditor::SelectRow(int row, bool selected) {
    if (row < 0 || row >= grid_.RowCount()) return;
    const auto command = (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                         QItemSelectionModel::Rows;
    selection_.select(grid_.index(row, 0), command);
}

void TracksEditor::ClearSelection() {
    selection_.clearSelection();
}

void TracksEditor::SetRowButtonsEnabled(bool enabled) {
    if (rowButtonsEnabled_ == enabled) return;
    rowButtonsEnabled_ = enabled;
    emit rowButtonsEnabledChanged(enabled);
}

void TracksEditor::Refill() {
    grid_.SetRows(list_ ? ListingRows(*list_) : std::vector<TrackEntry>());
}

int TracksEditor::InsertTrack() {
    const int row = grid_.AppendRow(grid_.NextBlankRow());
    // Only the first selected row is deselected; any other selected rows stay selected.
    if (const int first = FirstSelectedRow(); first >= 0) SelectRow(first, false);
    // The view is scrolled to the new row before it is selected.
    emit rowShown(row);
    SelectRow(row);
    emit gridFocusWanted();
    return row;
}

void TracksEditor::FillToMinimum() {
    // Each pass appends a numbered row, selects it in place of the first selected row and asks for
    // scrolling and focus.
    while (grid_.RowCount() < kMinimumRows)
        InsertTrack();
}

void TracksEditor::RemoveTrack() {
    int removedAt = -1;
    // The first selected row is asked for again after every removal because later rows shift up:
    // with rows 3 and 7 selected, 3 goes, 7 becomes 6 and goes, and removedAt ends as 6.
    for (int row = FirstSelectedRow(); row >= 0; row = FirstSelectedRow()) {
        grid_.RemoveRow(row);
        removedAt = row;
    }
    FillToMinimum();
    // Renumbering after the fill gives the filler rows their numbers in the same pass.
    grid_.Renumber();
    ClearSelection();
    // With nothing selected removedAt is -1 and nothing is selected; when the removed row was the
    // last one and no filler followed, removedAt is past the end and is ignored too.
    SelectRow(removedAt);
    // The view scrolls to the row 14 places above the selected one, or to the top.
    emit rowShown(std::max(removedAt - 14, 0));
    emit gridFocusWanted();
    // The buttons go off only when no row ended up selected.
    SetRowButtonsEnabled(FirstSelectedRow() >= 0);
}

void TracksEditor::MoveSelected(int step) {
    const int from = FirstSelectedRow();
    if (from >= 0) grid_.MoveRow(from, from + step);
    // Renumbering runs even when nothing moved, so the numbers always read 1, 2, ...
    grid_.Renumber();
    // Up from the first row stays there; down from the last row stays there; with nothing
    // selected, Down starts at the first row.
    const int moved = std::clamp(from + step, 0, std::max(grid_.RowCount() - 1, 0));
    if (from < 0 && step < 0) return;
    emit rowShown(moved);
    SelectRow(moved);
}

void TracksEditor::MoveUp() {
    MoveSelected(-1);
}

void TracksEditor::MoveDown() {
    MoveSelected(+1);
}

void TracksEditor::ImportPlaylist() {
    ui::FileDialog dialog;
    dialog.caption = QStringLiteral("Open");
    dialog.proposedName = QStringLiteral("*.m3u");
    dialog.filter = QStringLiteral("Playlist Files (*.m3u);;All Files (*.*)");
    dialog.defaultExtension = QStringLiteral("m3u");
    const std::optional<QString> path = ui::Current().GetOpenFileName(dialog);
    // No path: the dialog was cancelled.
    if (!path) return;
    if (!playlist::HasPlaylistExtension(*path)) {
        ui::Current().MessageBox(playlist::InvalidCaption(), playlist::InvalidText(),
                                 ui::Icon::Information, ui::Buttons::Ok);
        return;
    }
    Result<playlist::Import> imported = playlist::ImportFile(*path);
    if (!imported) {
        // Nothing was read: the grid keeps what the user has typed.
        ui::Current().MessageBox(QStringLiteral("Import Playlist"), imported.Error(),
                                 ui::Icon::Stop, ui::Buttons::Ok);
        return;
    }
    // A readable playlist always replaces the grid. An empty file leaves it empty, which Differs
    // treats as no change, so the listing keeps its rows.
    grid_.Clear();
    if (!imported->hasLines) return;
    if (imported->rows.empty()) {
        // A playlist with lines but no entries (only comments) brings the listing's own rows back.
        Refill();
        return;
    }
    grid_.SetRows(std::move(imported->rows));
    if (imported->missing)
        ui::Current().MessageBox(
            QStringLiteral("MP3 Files Missing"),
            QStringLiteral("Some of the MP3 files in the playlist could not be found. Extra "
                           "information such as the artist and album could not be generated "
                           "for these files."),
            ui::Icon::Information, ui::Buttons::Ok);
    grid_.Renumber();
    // The import's rows are followed by blank rows up to kMinimumRows; the last filler row ends up
    // selected.
    FillToMinimum();
    emit rowShown(0);
    emit gridFocusWanted();
}

void TracksEditor::ImportMp3Folder() {
    const std::optional<QString> dir =
        ui::Current().ChooseFolder(QStringLiteral("Choose an MP3 folder"));
    // A chosen path that is not a folder is ignored.
    if (!dir || !QFileInfo(*dir).isDir()) return;
    const bool recursive =
        mp3folder::HasMp3InSubfolders(*dir) &&
        ui::Current().MessageBox(mp3folder::SubFoldersCaption(), mp3folder::SubFoldersQuestion(),
                                 ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
    Result<std::vector<TrackEntry>> rows = mp3folder::Import(*dir, recursive);
    if (!rows) {
        ui::Current().MessageBox(QStringLiteral("Import MP3 Folder"), rows.Error(), ui::Icon::Stop,
                                 ui::Buttons::Ok);
        return;
    }
    // An empty result leaves the grid as it was.
    if (rows->empty()) {
        ui::Current().MessageBox(mp3folder::NoFilesCaption(), mp3folder::NoFilesText(),
                                 ui::Icon::Information, ui::Buttons::Ok);
        return;
    }
    // Unlike a playlist import, the rows are neither renumbered nor filled up to kMinimumRows.
    grid_.SetRows(std::move(*rows));
    emit rowShown(0);
}

bool TracksEditor::Differs() const {
    if (!list_) return false;
    const std::vector<TrackEntry> entries = ListingRows(*list_);
    // Rows the user removed from the end of a long listing are a change. An empty grid (an
    // empty playlist was imported) has nothing to write: the listing stays as it was.
    const std::size_t rows = grid_.Rows().size();
    // A listing of 40 entries with a grid of 30 rows differs; an empty grid skips both tests and
    // does not differ.
    if (rows > 0 && rows < entries.size()) return true;
    const TrackEntry empty;
    for (std::size_t row = 0; row < grid_.Rows().size(); ++row)
        if (grid_.Rows()[row] != (row < entries.size() ? entries[row] : empty)) return true;
    return false;
}

bool TracksEditor::Commit() {
    if (!list_) return false;
    const bool changed = Differs();
    bool hasText = false;
    if (changed) {
        // A change rewrites every entry of the listing from the grid.
        list_->ClearTracks();
        for (const TrackEntry& row : grid_.Rows()) {
            list_->AppendTrack(row[TrackNumber], row[TrackTitle], row[TrackArtist], row[TrackAlbum],
                               row[TrackLength]);
            hasText = hasText || row.HasText();
        }
    } else {
        // With no change the listing itself says whether it has text.
        hasText = list_->HasTrackText();
    }
    // A listing whose flag was 0 and that now has text is shown again, which counts as a change of
    // the label even when its rows did not change.
    const bool showsAgain = hasText && list_->Data().hasTrackText == 0;
    list_->Data().hasTrackText = hasText ? 1 : 0;
    return changed || showsAgain;
}
