#pragma once
// What the Tracks dialog does, without widgets: it fills its grid from the page's track
// listing, inserts, removes and moves rows, imports playlists and MP3 folders into the grid
// (asking through ui::Current()), and on OK writes the grid back into the listing. Nothing
// reaches the listing before Commit. The dialog's widgets show the grid and its selection and
// follow the signals.
#include "tracks/TrackGrid.h"

#include <QItemSelectionModel>
#include <QObject>

#include <vector>

class TrackListItem;

class TracksEditor : public QObject {
    Q_OBJECT

public:
    // Insert Track keeps the grid at this many rows after removals and playlist imports.
    static constexpr int kMinimumRows = 30;

    // Edits the rows of list, which must outlive the editor; null for a page without a
    // listing (the grid starts empty and Commit writes nothing). The grid starts with the
    // listing's rows.
    explicit TracksEditor(TrackListItem* list, QObject* parent = nullptr);
    ~TracksEditor() override;

    TrackGrid& Grid() { return grid_; }
    const TrackGrid& Grid() const { return grid_; }
    QItemSelectionModel& Selection() { return selection_; }

    // The selected rows in ascending order; the first of them, or -1.
    std::vector<int> SelectedRows() const;
    int FirstSelectedRow() const;
    void SelectRow(int row, bool selected = true);
    // Whether Remove Track, Move Up and Move Down are enabled: after any selection change,
    // until Remove Track leaves nothing selected.
    bool RowButtonsEnabled() const { return rowButtonsEnabled_; }

    // The grid again from the listing's rows (nothing without a listing).
    void Refill();
    // Appends a row numbered after the last one and selects it in place of the first
    // selected row; its index.
    int InsertTrack();
    // Deletes the selected rows, fills up to kMinimumRows, numbers the rows 1, 2, ... and
    // selects the row where the last deletion happened.
    void RemoveTrack();
    // Moves the first selected row one place up or down and numbers the rows again.
    void MoveUp();
    void MoveDown();
    // Asks for a playlist and fills the grid with its rows.
    void ImportPlaylist();
    // Asks for a folder (and whether to take its sub-folders) and fills the grid with the
    // rows of its MP3 files.
    void ImportMp3Folder();

    // Whether the grid differs from the listing: a cell of some row differs byte for byte
    // from that field of the listing's entry (entries past its rows read as empty), or the
    // grid has rows but fewer than the listing's entries. An empty grid never differs.
    bool Differs() const;
    // OK: writes the rows into the listing when they differ and sets the listing's visibility
    // flag to whether it has text. True when the label changed: its rows, or a hidden
    // listing that shows again.
    bool Commit();

signals:
    void rowButtonsEnabledChanged(bool enabled);
    // The widget scrolls the row into view.
    void rowShown(int row);
    // The widget gives the grid the keyboard focus.
    void gridFocusWanted();

private:
    void SetRowButtonsEnabled(bool enabled);
    void ClearSelection();
    // Moves the first selected row by step (-1 up, +1 down).
    void MoveSelected(int step);
    void FillToMinimum();

    TrackListItem* list_;
    TrackGrid grid_;
    QItemSelectionModel selection_;
    bool rowButtonsEnabled_ = false;
};
