// The Tracks dialog's commands without widgets: the grid's rows and selection, the imports
// with their questions and messages, and OK writing back only what changed.
#include "tracks/TracksEditor.h"
#include "model/TrackListItem.h"
#include "platform/TextCodec.h"
#include "tests/common/ScriptedUi.h"
#include "tests/tracks/Mp3Fixtures.h"
#include "tracks/Mp3Folder.h"
#include "tracks/Playlist.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mp3fixtures;
using testsupport::ScriptedUi;

namespace {

// Gives a fresh listing; the tests below rely on it opening as 30 entries numbered "1" to "30",
// with hasTrackText 0 and trackCount 30.
std::unique_ptr<TrackListItem> NewListing() {
    return std::make_unique<TrackListItem>(0, 0, 100, 100, 0, 0, "");
}

// Reads one column of every row, top to bottom, through Cell, so that a whole column can be
// checked with a single EXPECT_EQ.
std::vector<std::string> Column(const TrackGrid& grid, GridColumn column) {
    std::vector<std::string> out;
    for (int r = 0; r < grid.RowCount(); ++r)
        out.push_back(grid.Cell(r, static_cast<int>(column)));
    return out;
}

// Counts inclusively at both ends: Numbers(1, 30) gives the 30 strings "1" to "30", and from
// greater than to gives an empty vector.
std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n)
        out.push_back(std::to_string(n));
    return out;
}

// Member order matters: list is built first because editor takes its pointer, and grid binds to
// the editor's grid, so it must come after editor. Destruction runs in reverse, so the editor goes
// before the listing it points to.
class TracksEditorTest : public ::testing::Test {
protected:
    std::unique_ptr<TrackListItem> list = NewListing();
    TracksEditor editor{list.get()};
    TrackGrid& grid = editor.Grid();
};

} // namespace

TEST_F(TracksEditorTest, OpensWithTheListingsRowsAndCommitsNothingUnchanged) {
    ASSERT_EQ(grid.RowCount(), 30);
    EXPECT_EQ(Column(grid, GridColumn::No), Numbers(1, 30));
    EXPECT_FALSE(editor.RowButtonsEnabled());
    // The grid was just filled from the listing, so no cell differs yet.
    EXPECT_FALSE(editor.Differs());
    EXPECT_FALSE(editor.Commit()); // the label does not change
    EXPECT_EQ(list->Data().hasTrackText, 0);
    EXPECT_EQ(list->Data().trackCount, 30);
}

TEST_F(TracksEditorTest, OneTitleRewritesEveryRowAndShowsTheListing) {
    // Starts hidden, so that the test shows Commit turning hasTrackText on once the grid holds
    // text.
    list->Data().hasTrackText = 0;
    ASSERT_TRUE(grid.SetCellText(5, static_cast<int>(GridColumn::Title), QStringLiteral("Six")));
    ASSERT_TRUE(grid.SetCellText(5, static_cast<int>(GridColumn::Album), QStringLiteral("LP")));
    ASSERT_TRUE(grid.SetCellText(5, static_cast<int>(GridColumn::Length), QStringLiteral("3:05")));
    EXPECT_TRUE(editor.Commit());
    EXPECT_EQ(list->Data().hasTrackText, 1);
    EXPECT_EQ(list->Data().trackCount, 30);
    EXPECT_EQ(list->GetTrackField(5, TrackTitle), "Six");
    EXPECT_EQ(list->GetTrackField(5, TrackAlbum), "LP"); // grid column 3 is the album
    EXPECT_EQ(list->GetTrackField(5, TrackLength), "3:05");
    // Rows the user did not touch are written back too, with their numbers, so trackCount stays
    // 30.
    EXPECT_EQ(list->GetTrackField(29, TrackNumber), "30");
}

TEST_F(TracksEditorTest, AHiddenListingWithTextShowsAgainAndThatIsAChange) {
    list->ClearTracks();
    list->AppendTrack("1", "Intro", "", "", "");
    list->Data().hasTrackText = 0; // hidden with Show Tracks
    // Built after ClearTracks and AppendTrack, so its grid holds the single "Intro" row. Differs
    // is false, yet Commit reports a change because it flips hasTrackText.
    TracksEditor reopened(list.get());
    EXPECT_FALSE(reopened.Differs());
    EXPECT_TRUE(reopened.Commit());
    EXPECT_EQ(list->Data().hasTrackText, 1);
}

TEST_F(TracksEditorTest, RowsRemovedFromTheEndAreAChangeButAnEmptyGridWritesNothing) {
    // Removes the higher index first, so that the second index still names the intended row.
    grid.RemoveRow(29);
    grid.RemoveRow(28);
    EXPECT_TRUE(editor.Differs());
    EXPECT_TRUE(editor.Commit());
    EXPECT_EQ(list->Data().trackCount, 28); // the removed rows are gone from the listing too
    // An empty grid is treated as no change at all, not as a request to clear the listing.
    grid.Clear();
    EXPECT_FALSE(editor.Differs());
    EXPECT_FALSE(editor.Commit());
    EXPECT_EQ(list->Data().trackCount, 28); // the listing keeps its entries
    // Rows past the listing's entries compare as empty cells.
    TracksEditor longer(list.get());
    // The listing now has 28 entries; a 29th row of empty cells compares equal to a missing entry,
    // but a numbered row from InsertTrack does not.
    longer.Grid().AppendRow(TrackEntry());
    EXPECT_FALSE(longer.Differs());
    longer.InsertTrack();
    EXPECT_TRUE(longer.Differs());
}

TEST_F(TracksEditorTest, CellsKeepTheirBytesUntilTheUserChangesTheirText) {
    // UTF-8 that Windows-1252 could hold as well: looking at it changes nothing.
    list->ClearTracks();
    list->AppendTrack("1", "Caf\xC3\xA9", "", "", "");
    TracksEditor reopened(list.get());
    // The cell holds bytes decoded to the same text, so Differs stays false. Only text that
    // differs after decoding counts as an edit.
    ASSERT_TRUE(reopened.Grid().SetCellText(0, 1, QStringLiteral("Café")));
    EXPECT_FALSE(reopened.Differs());
    ASSERT_TRUE(reopened.Grid().SetCellText(0, 1, QStringLiteral("Cafés")));
    EXPECT_TRUE(reopened.Differs());
    // Row 1 does not exist in a one-row grid, so SetCellText refuses and returns false.
    EXPECT_FALSE(reopened.Grid().SetCellText(1, 1, QStringLiteral("no such row")));
}

TEST_F(TracksEditorTest, InsertTrackNumbersAfterTheLastRow) {
    // The new number is the last row's leading digits plus one, or 1 when there are none: " 7"
    // gives 8, "12b" gives 13, and "abc" or "" gives 1.
    const struct {
        const char* last;
        const char* next;
    } cases[] = {{"1", "2"}, {"abc", "1"}, {"12b", "13"}, {"", "1"}, {" 7", "8"}};
    for (const auto& c : cases) {
        // Each case starts from a single row, so the inserted row is always index 1, and
        // InsertTrack returns that index.
        grid.SetRows({TrackEntry{{c.last, "", "", "", ""}}});
        const int row = editor.InsertTrack();
        ASSERT_EQ(row, 1);
        EXPECT_EQ(grid.Cell(1, 0), c.next) << c.last;
    }
    grid.Clear();
    // On an empty grid the new row goes to index 0 and is numbered "1".
    EXPECT_EQ(editor.InsertTrack(), 0);
    EXPECT_EQ(grid.Cell(0, 0), "1");
}

TEST_F(TracksEditorTest, InsertTrackSelectsTheNewRowInPlaceOfTheFirstSelected) {
    QSignalSpy shown(&editor, &TracksEditor::rowShown);
    QSignalSpy focus(&editor, &TracksEditor::gridFocusWanted);
    editor.SelectRow(2);
    editor.SelectRow(4);
    editor.InsertTrack();
    // Rows 2 and 4 were selected; the appended row 30 replaces row 2, the first selected, and row
    // 4 stays selected. rowShown is emitted once with 30, and focus is asked for once.
    EXPECT_EQ(editor.SelectedRows(), (std::vector<int>{4, 30}));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.front().front().toInt(), 30);
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(grid.Cell(30, 0), "31");
}

TEST_F(TracksEditorTest, RemoveTrackFillsUpToThirtyAndRenumbers) {
    grid.SetCellText(7, 1, QStringLiteral("Eight"));
    grid.SetCellText(8, 1, QStringLiteral("Nine"));
    editor.SelectRow(3);
    editor.SelectRow(7);
    EXPECT_TRUE(editor.RowButtonsEnabled());
    QSignalSpy shown(&editor, &TracksEditor::rowShown);
    // Removes rows 3 and 7; "Nine" moves from row 8 to row 6. The grid is then topped up with
    // blank rows to 30 and renumbered.
    editor.RemoveTrack();
    ASSERT_EQ(grid.RowCount(), 30);
    EXPECT_EQ(Column(grid, GridColumn::No), Numbers(1, 30));
    EXPECT_EQ(grid.Cell(6, 1), "Nine"); // rows 3 and 7 are gone
    EXPECT_EQ(grid.Cell(29, 1), "");
    // After row 3 goes, the later deletion at 7 lands at 6, which becomes the selection. The row
    // shown is that row minus 14, clamped at 0: 6 - 14 < 0, so row 0.
    EXPECT_EQ(editor.SelectedRows(), std::vector<int>{6});
    EXPECT_EQ(shown.back().front().toInt(), 0); // 14 rows above row 6: the first row
    EXPECT_TRUE(editor.RowButtonsEnabled());
}

TEST_F(TracksEditorTest, RemoveTrackFromALongGridAddsNoRows) {
    for (int i = 0; i < 10; ++i)
        editor.InsertTrack();
    ASSERT_EQ(grid.RowCount(), 40);
    editor.Selection().clearSelection();
    editor.SelectRow(20);
    editor.SelectRow(39);
    QSignalSpy shown(&editor, &TracksEditor::rowShown);
    editor.RemoveTrack();
    // With more than 30 rows nothing is added back: 40 - 2 = 38.
    EXPECT_EQ(grid.RowCount(), 38);
    EXPECT_EQ(Column(grid, GridColumn::No), Numbers(1, 38));
    // The last deletion happened at 38, past the last row now: nothing is selected.
    EXPECT_TRUE(editor.SelectedRows().empty());
    // Removing row 20 shifts row 39 to 38, and 38 - 14 = 24 is the row shown.
    EXPECT_EQ(shown.back().front().toInt(), 24);
    EXPECT_FALSE(editor.RowButtonsEnabled());
}

TEST_F(TracksEditorTest, MoveUpAndDownMoveTheFirstSelectedRow) {
    grid.SetCellText(0, 1, QStringLiteral("First"));
    editor.SelectRow(0);
    // Only the cell contents move; the No column is renumbered afterwards, so it still reads 1 to
    // 30.
    editor.MoveDown();
    EXPECT_EQ(grid.Cell(1, 1), "First");
    EXPECT_EQ(Column(grid, GridColumn::No), Numbers(1, 30));
    EXPECT_EQ(editor.SelectedRows(), std::vector<int>{1});

    editor.MoveUp();
    editor.MoveUp(); // the first row stays where it is
    EXPECT_EQ(grid.Cell(0, 1), "First");
    EXPECT_EQ(editor.SelectedRows(), std::vector<int>{0});

    editor.Selection().clearSelection();
    grid.SetCellText(29, 1, QStringLiteral("Last"));
    editor.SelectRow(29);
    editor.MoveDown(); // the last row stays where it is
    EXPECT_EQ(grid.Cell(29, 1), "Last");
    EXPECT_EQ(editor.SelectedRows(), std::vector<int>{29});
}

TEST_F(TracksEditorTest, MovesWithoutASelectionOnlyRenumber) {
    // Puts "x" into the No column so that a renumber can be seen.
    grid.SetCellText(3, 0, QStringLiteral("x"));
    editor.SelectRow(0);
    editor.Selection().clearSelection(); // the buttons stay enabled
    ASSERT_TRUE(editor.RowButtonsEnabled());
    editor.MoveUp();
    EXPECT_EQ(Column(grid, GridColumn::No), Numbers(1, 30));
    EXPECT_TRUE(editor.SelectedRows().empty());
    editor.MoveDown();
    // After a renumber-only MoveUp, MoveDown without a selection ends with row 0 selected.
    EXPECT_EQ(editor.SelectedRows(), std::vector<int>{0});
}

// --- imports -----------------------------------------------------------------------------

class TracksImport : public TracksEditorTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // The "sub" folder is used by the playlist and sub-folder tests.
        QDir(root.path()).mkpath(QStringLiteral("sub"));
    }
    QString Path(const QString& name) const { return root.path() + u'/' + name; }
    // Writes the file into the folder of Path(name) under its bare file name, so "sub/b.mp3" lands
    // in sub. Each file is tagged with number "7" and artist "Band", and the length "185000" shows
    // as 3:05 (185 seconds).
    void Mp3(const QString& name, const QString& title, const QString& album = {}) {
        WriteFile(QFileInfo(Path(name)).path(), QFileInfo(name).fileName(),
                  TaggedMp3(QStringLiteral("7"), title, QStringLiteral("Band"), album,
                            QStringLiteral("185000")));
    }
    // Marks row 0 so that a test can tell whether an import replaced the grid.
    void Typed() { grid.SetCellText(0, 1, QStringLiteral("typed")); }

    QTemporaryDir root;
    ScriptedUi ui;
};

TEST_F(TracksImport, APlaylistFillsNumberedRowsThenBlankRowsToThirty) {
    Mp3(QStringLiteral("a.mp3"), QStringLiteral("Alpha"));
    Mp3(QStringLiteral("sub/b.mp3"), QStringLiteral("Beta"));
    // CRLF endings, a blank line that yields no row, and a backslash path resolved against the
    // playlist's folder.
    WriteFile(root.path(), QStringLiteral("list.m3u"), "a.mp3\r\n\r\nsub\\b.mp3\r\n");
    ui.AnswerOpenFile(Path(QStringLiteral("list.m3u")));
    editor.ImportPlaylist();
    ASSERT_EQ(grid.RowCount(), 30);
    // Playlist rows are numbered by position, not by the tag's "7", and blank rows follow up to
    // 30.
    EXPECT_EQ(Column(grid, GridColumn::No), Numbers(1, 30));
    EXPECT_EQ(grid.CellText(0, 1), QStringLiteral("Alpha"));
    EXPECT_EQ(grid.CellText(1, 1), QStringLiteral("Beta"));
    EXPECT_EQ(grid.CellText(1, 2), QStringLiteral("Band"));
    EXPECT_EQ(grid.CellText(1, 4), QStringLiteral("3:05"));
    EXPECT_EQ(grid.CellText(2, 1), QString());
    const ui::FileDialog& dialog = ui.Calls().at(0).dialog;
    EXPECT_EQ(dialog.proposedName, QStringLiteral("*.m3u"));
    EXPECT_EQ(dialog.filter, QStringLiteral("Playlist Files (*.m3u);;All Files (*.*)"));
    EXPECT_EQ(dialog.defaultExtension, QStringLiteral("m3u"));
    EXPECT_EQ(ui.Calls().size(), 1u); // no message

    // Nothing reaches the listing before OK.
    EXPECT_EQ(list->GetTrackField(0, TrackTitle), "");
    EXPECT_TRUE(editor.Commit());
    EXPECT_EQ(list->GetTrackField(1, TrackTitle), "Beta");
}

TEST_F(TracksImport, MissingFilesAreReportedOnce) {
    Mp3(QStringLiteral("here.mp3"), QStringLiteral("Here"));
    // An upper-case extension is accepted, and the # lines yield no rows. Two of the three files
    // do not exist, yet only one message is shown.
    WriteFile(root.path(), QStringLiteral("LIST.M3U"),
              "#EXTM3U\n#EXTINF:1,a\ngone.mp3\nhere.mp3\nC:\\Music\\away.mp3\n");
    ui.AnswerOpenFile(Path(QStringLiteral("LIST.M3U"))).AnswerMessage(ui::Answer::Ok);
    editor.ImportPlaylist();
    EXPECT_EQ(ui.Summary(),
              (std::vector<std::string>{"open|Open", "message|MP3 Files Missing|information|ok"}));
    EXPECT_EQ(ui.Calls()[1].text,
              QStringLiteral("Some of the MP3 files in the playlist could not be found. Extra "
                             "information such as the artist and album could not be generated "
                             "for these files."));
    // A missing file still gets a row, titled by its file name without the extension.
    EXPECT_EQ(grid.CellText(0, 1), QStringLiteral("gone"));
    EXPECT_EQ(grid.CellText(1, 1), QStringLiteral("Here"));
    EXPECT_EQ(grid.CellText(2, 1), QStringLiteral("away"));
    EXPECT_EQ(grid.RowCount(), 30);
}

TEST_F(TracksImport, AFileThatIsNoPlaylistLeavesTheGridAsItWas) {
    WriteFile(root.path(), QStringLiteral("list.txt"), "a.mp3\n");
    Typed();
    ui.AnswerOpenFile(Path(QStringLiteral("list.txt"))).AnswerMessage(ui::Answer::Ok);
    editor.ImportPlaylist();
    EXPECT_EQ(ui.Summary().back(), "message|Invalid Playlist|information|ok");
    EXPECT_EQ(ui.Calls().back().text, playlist::InvalidText());
    EXPECT_EQ(grid.CellText(0, 1), QStringLiteral("typed"));

    // Cancelled, or unreadable: the same.
    ui.AnswerOpenFile(std::nullopt);
    // Cancelling the dialog shows nothing; a nonexistent file gives a stop message instead of the
    // invalid-playlist one.
    editor.ImportPlaylist();
    ui.AnswerOpenFile(Path(QStringLiteral("gone.m3u"))).AnswerMessage(ui::Answer::Ok);
    editor.ImportPlaylist();
    EXPECT_EQ(ui.Summary().back(), "message|Import Playlist|stop|ok");
    EXPECT_EQ(grid.CellText(0, 1), QStringLiteral("typed"));
}

TEST_F(TracksImport, AnEmptyPlaylistEmptiesTheGridAndAHeaderOnlyOneRefillsIt) {
    WriteFile(root.path(), QStringLiteral("empty.m3u"), "");
    WriteFile(root.path(), QStringLiteral("header.m3u"), "#EXTM3U\r\n");
    Typed();
    // A header-only playlist restores the listing's 30 entries, wiping the typed title; an empty
    // file leaves no rows at all.
    ui.AnswerOpenFile(Path(QStringLiteral("header.m3u")));
    editor.ImportPlaylist();
    EXPECT_EQ(grid.RowCount(), 30); // the listing's entries again
    EXPECT_EQ(grid.CellText(0, 1), QString());

    ui.AnswerOpenFile(Path(QStringLiteral("empty.m3u")));
    editor.ImportPlaylist();
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_FALSE(editor.Commit()); // the listing stays as it was
    EXPECT_EQ(list->Data().trackCount, 30);
}

TEST_F(TracksImport, AFolderImportKeepsTheTagsNumbersAndAddsNoBlankRows) {
    Mp3(QStringLiteral("b.mp3"), QStringLiteral("Second"));
    Mp3(QStringLiteral("A.mp3"), QStringLiteral("First"), QStringLiteral("Album"));
    ui.AnswerFolder(root.path());
    editor.ImportMp3Folder();
    ASSERT_EQ(grid.RowCount(), 2);
    // Folder rows keep the tag's number instead of being renumbered, and the A.mp3 row, the one
    // with the album, comes first.
    EXPECT_EQ(Column(grid, GridColumn::No), (std::vector<std::string>{"7", "7"}));
    EXPECT_EQ(Column(grid, GridColumn::Album), (std::vector<std::string>{"Album", ""}));
    // sub holds no MP3, so no sub-folder question is asked.
    EXPECT_EQ(ui.Summary(), std::vector<std::string>{"folder|Choose an MP3 folder"});
}

TEST_F(TracksImport, TheSubFolderQuestionAnsweredBothWays) {
    Mp3(QStringLiteral("sub/deep.mp3"), QStringLiteral("Deep"));
    Typed();
    // No: the folder itself holds no MP3 file.
    ui.AnswerFolder(root.path()).AnswerMessage(ui::Answer::No).AnswerMessage(ui::Answer::Ok);
    editor.ImportMp3Folder();
    EXPECT_EQ(ui.Summary(),
              (std::vector<std::string>{"folder|Choose an MP3 folder",
                                        "message|Import Sub Folders?|question|yes-no",
                                        "message|No Mp3 files found|information|ok"}));
    EXPECT_EQ(ui.Calls()[1].text, QStringLiteral("Import sub folder mp3 files too?"));
    EXPECT_EQ(ui.Calls()[2].text,
              QStringLiteral("No MP3 files were found in the folder you specified."));
    EXPECT_EQ(grid.CellText(0, 1), QStringLiteral("typed"));

    // Yes: its sub-folders are read too.
    ui.AnswerFolder(root.path()).AnswerMessage(ui::Answer::Yes);
    editor.ImportMp3Folder();
    ASSERT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.CellText(0, 1), QStringLiteral("Deep"));
}

TEST_F(TracksImport, NoQuestionWithoutMp3FilesBelowAndNothingOnCancel) {
    Mp3(QStringLiteral("top.mp3"), QStringLiteral("Top"));
    WriteFile(Path(QStringLiteral("sub")), QStringLiteral("notes.txt"), "x");
    // A cancelled folder dialog leaves the listing's 30 rows in place.
    ui.AnswerFolder(std::nullopt);
    editor.ImportMp3Folder();
    EXPECT_EQ(grid.RowCount(), 30);
    ui.AnswerFolder(root.path());
    editor.ImportMp3Folder();
    EXPECT_EQ(grid.RowCount(), 1);
    // sub holds only a text file, so no question is asked: the summary has just the two folder
    // dialogs.
    EXPECT_EQ(ui.Summary().size(), 2u); // two folder dialogs, no question
}
