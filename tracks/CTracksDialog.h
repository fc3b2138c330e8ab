#pragma once
// "Tracks": the dialog in which the user edits the rows of a page's track listing in an
// editable grid, inserts, removes and reorders rows and imports playlists and MP3 folders.
// The grid is a working copy (TracksEditor): only the OK button writes it back; Escape or
// closing the window leaves the listing as it was. Enter outside a cell editor does not end
// the dialog, so typed rows are never dropped by a stray key.
#include "tracks/TracksEditor.h"

#include <QDialog>

#include <map>

class CEditableListCtrl;
class QPushButton;
class TrackListItem;

class CTracksDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog's controls by their ids.
    enum class Control : int {
        Ok = 1055,
        Grid = 1056,
        InsertTrack = 1057,
        RemoveTrack = 1059,
        ImportPlaylist = 1060,
        ImportMp3Folder = 1061,
        MoveUp = 1062,
        MoveDown = 1063,
    };

    // Edits list's rows (null for a page without a listing: the grid opens empty and OK
    // writes nothing); list must outlive the dialog. owner is the window it opens over.
    explicit CTracksDialog(TrackListItem* list, QWidget* owner = nullptr);
    ~CTracksDialog() override;

    // Runs the dialog modally over list; true when OK changed the label.
    static bool Run(TrackListItem& list, QWidget* owner);

    TracksEditor& Editor() { return editor_; }
    CEditableListCtrl* Grid() const { return grid_; }
    QPushButton* Button(Control id) const;
    // Whether OK wrote something that changes the label.
    bool Changed() const { return changed_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* AddButton(Control id, const char* text, QRect units);
    // Column widths from the grid's client width: the number and length fit their
    // headers, the title a third, the artist a fifth and the album a quarter.
    void SizeColumns();
    void OnOk();

    TracksEditor editor_;
    CEditableListCtrl* grid_ = nullptr;
    std::map<Control, QPushButton*> buttons_;
    bool changed_ = false;
    bool columnsSized_ = false;
};
