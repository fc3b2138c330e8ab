// The Tracks dialog as the user drives it: the grid's cell editor with the mouse and the
// keys, commits on focus loss and on scrolling, and the dialog's buttons and keys.
#include "model/TrackListItem.h"
#include "tests/tracks/Mp3Fixtures.h"
#include "tracks/CEditableListCtrl.h"
#include "tracks/CListCellEdit.h"
#include "tracks/CTracksDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Column indexes of the grid's model; column 0, the number column, has no name here and is used as
// a literal.
constexpr int kTitle = static_cast<int>(GridColumn::Title);
constexpr int kArtist = static_cast<int>(GridColumn::Artist);
constexpr int kLength = static_cast<int>(GridColumn::Length);

// The dialog is shown and made the active window before each test, because editor focus, commit on
// focus loss and the key clicks below all depend on it. `grid` is taken only after that.
class TracksDialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        grid = dialog.Grid();
    }

    // The model behind the grid. `CellText` reads what it has stored, which the open editor
    // changes only when it commits.
    TrackGrid& Rows() { return dialog.Editor().Grid(); }
    // Maps a model cell to viewport coordinates; this only lands on the cell while the row is in
    // view, which is why `Click` scrolls first.
    QPoint CellCenter(int row, int column) {
        return grid->visualRect(Rows().index(row, column)).center();
    }
    void Click(int row, int column) {
        grid->scrollTo(Rows().index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(row, column));
    }
    // Returns null when no editor is open, and the tests use that null as "closed".
    CListCellEdit* Editor() { return grid->CellEditor(); }
    // The cell the open editor edits, or (-1, -1).
    std::pair<int, int> EditorCell() {
        return Editor() ? std::pair{Editor()->Row(), Editor()->Column()} : std::pair{-1, -1};
    }
    // A failed ASSERT inside this helper returns only from the helper: the failure is recorded,
    // but the test goes on.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        ASSERT_NE(Editor(), nullptr);
        QTest::keyClick(Editor(), key, modifiers);
    }
    void Type(const char* text) {
        ASSERT_NE(Editor(), nullptr);
        QTest::keyClicks(Editor(), QString::fromUtf8(text));
    }
    // Lets the closed editors go.
    static void Settle() { QApplication::processEvents(); }

    // Declared before `dialog`, so the list is built first and destroyed after the dialog that was
    // given its raw pointer.
    std::unique_ptr<TrackListItem> list = std::make_unique<TrackListItem>(0, 0, 100, 100, 0, 0, "");
    CTracksDialog dialog{list.get()};
    CEditableListCtrl* grid = nullptr;
};

} // namespace

// Column widths are fractions of the grid's inner width less the vertical scroll bar's width:
// Title a third, Artist a fifth, Album a quarter. For an inner width of 600 that is 200, 120 and
// 150. The number column is at least as wide as its "No" header.
TEST_F(TracksDialog, OpensWithFiveColumnsThirtyRowsAndTheRowButtonsOff) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tracks"));
    ASSERT_EQ(Rows().columnCount(), 5);
    const char* headers[] = {"No", "Title", "Artist", "Album", "Length"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(Rows().headerData(c, Qt::Horizontal).toString(), QString::fromLatin1(headers[c]));
    EXPECT_EQ(Rows().RowCount(), 30);
    EXPECT_TRUE(grid->showGrid());
    for (auto id : {CTracksDialog::Control::RemoveTrack, CTracksDialog::Control::MoveUp,
                    CTracksDialog::Control::MoveDown})
        EXPECT_FALSE(dialog.Button(id)->isEnabled());
    const int client = grid->contentsRect().width() - grid->verticalScrollBar()->sizeHint().width();
    EXPECT_EQ(grid->columnWidth(kTitle), client / 3);
    EXPECT_EQ(grid->columnWidth(kArtist), client / 5);
    EXPECT_EQ(grid->columnWidth(static_cast<int>(GridColumn::Album)), client / 4);
    EXPECT_GE(
        grid->columnWidth(0),
        QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance(QStringLiteral("No")));

    // A click in the number column opens no editor, but it still selects row 3, and that selection
    // alone enables the three row buttons.
    Click(3, 0); // selecting a row turns them on
    for (auto id : {CTracksDialog::Control::RemoveTrack, CTracksDialog::Control::MoveUp,
                    CTracksDialog::Control::MoveDown})
        EXPECT_TRUE(dialog.Button(id)->isEnabled());
}

// The editor opens on the clicked cell with its old text selected and with focus, 4 pixels in from
// the cell's left, 3 narrower than the column, and level with the cell's top. For a 200-pixel
// column starting at x 50, it lies at x 54 and is 197 wide. Clicking another cell stores the typed
// text, opens a new editor there and moves the selection.
TEST_F(TracksDialog, AClickOpensTheEditorOverTheCellAndAnotherClickStoresIt) {
    Rows().SetCellText(2, kTitle, QStringLiteral("Old"));
    Click(2, kTitle);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(EditorCell(), std::pair(2, kTitle));
    EXPECT_EQ(Editor()->selectedText(), QStringLiteral("Old"));
    EXPECT_TRUE(Editor()->hasFocus());
    const QRect cell = grid->visualRect(Rows().index(2, kTitle));
    EXPECT_EQ(Editor()->geometry().left(), cell.left() + 4);
    EXPECT_EQ(Editor()->geometry().width(), grid->columnWidth(kTitle) - 3);
    EXPECT_EQ(Editor()->geometry().top(), cell.top());
    EXPECT_EQ(dialog.Editor().SelectedRows(), std::vector<int>{2});

    Type("New");
    EXPECT_EQ(Rows().CellText(2, kTitle), QStringLiteral("Old")); // not before it closes
    Click(5, kArtist);
    EXPECT_EQ(Rows().CellText(2, kTitle), QStringLiteral("New"));
    EXPECT_EQ(EditorCell(), std::pair(5, kArtist));
    EXPECT_EQ(dialog.Editor().SelectedRows(), std::vector<int>{5});
    // Events are run before counting, so an editor just closed by the second click need not be
    // counted while it is still pending.
    Settle();
    EXPECT_EQ(grid->viewport()->findChildren<CListCellEdit*>().size(), 1); // one editor at most
}

// Every column-0 request is refused. So are a column past the last, a column only 4 pixels wide,
// and row 40.
TEST_F(TracksDialog, TheNumberColumnHasTheListsOwnEditingOnly) {
    Click(4, 0);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(grid->EditCell(4, 0), nullptr);
    EXPECT_EQ(grid->EditCell(4, 5), nullptr); // past the last column
    grid->setColumnWidth(kArtist, 4);
    EXPECT_EQ(grid->EditCell(4, kArtist), nullptr); // too narrow
    EXPECT_EQ(grid->EditCell(40, kTitle), nullptr); // no such row, nor the next one
    // The refused calls added no row, so the grid still has 30.
    EXPECT_EQ(Rows().RowCount(), 30);

    // F2 edits the number in place, with the list's own editor.
    grid->setCurrentIndex(Rows().index(4, 0));
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* numberEditor = QApplication::focusWidget();
    // F2 must move focus off the grid into the view's own editor; the typed "5a" and the Return go
    // to that widget.
    ASSERT_NE(numberEditor, grid);
    QTest::keyClicks(numberEditor, QStringLiteral("5a"));
    QTest::keyClick(numberEditor, Qt::Key_Return);
    Settle(); // the list commits Enter a moment later
    EXPECT_EQ(Rows().CellText(4, 0), QStringLiteral("5a"));
    EXPECT_TRUE(dialog.isVisible());
}

// In the cell editor, Escape closes it without storing and stops there, so the dialog stays open.
// Return stores the text but leaves the editor open on the same cell.
TEST_F(TracksDialog, EscapeKeepsTheOldTextAndEnterStoresWithoutClosingAnything) {
    Rows().SetCellText(1, kTitle, QStringLiteral("Keep"));
    Click(1, kTitle);
    Type("Drop");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Rows().CellText(1, kTitle), QStringLiteral("Keep"));
    EXPECT_TRUE(dialog.isVisible()); // the dialog did not see the key

    Click(1, kTitle);
    Type("Stored");
    Key(Qt::Key_Return);
    EXPECT_EQ(Rows().CellText(1, kTitle), QStringLiteral("Stored"));
    EXPECT_EQ(EditorCell(), std::pair(1, kTitle)); // still open on the same cell
    EXPECT_TRUE(dialog.isVisible());
}

// Down from the last row appends a row numbered "31" with empty fields and moves the editor onto
// it. Two Ups then reach row 28, and Up on row 0 stays put.
TEST_F(TracksDialog, DownPastTheLastRowAppendsARowLikeInsertTracks) {
    Rows().SetCellText(29, kTitle, QStringLiteral("ab"));
    ASSERT_NE(grid->EditCell(29, kTitle), nullptr);
    Key(Qt::Key_Down);
    ASSERT_EQ(Rows().RowCount(), 31);
    EXPECT_EQ(Rows().Rows()[30], (TrackEntry{{"31", "", "", "", ""}}));
    EXPECT_EQ(EditorCell(), std::pair(30, kTitle));
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(EditorCell(), std::pair(29 - 1, kTitle));
    grid->EditCell(0, kTitle);
    Key(Qt::Key_Up); // nothing above the first row
    EXPECT_EQ(EditorCell(), std::pair(0, kTitle));
}

TEST_F(TracksDialog, ARowAppendedByTheKeysOrInsertTrackComesWhollyIntoView) {
    // A grid that shows exactly 15 rows: a new row scrolled in by a stale range would lie
    // just below the last one, out of sight.
    grid->setFixedHeight(grid->height() - grid->viewport()->height() + 15 * grid->rowHeight(0));
    // The fixed height gives a viewport of exactly 15 rows, which the appended-row checks below
    // depend on.
    ASSERT_EQ(grid->RowsPerPage(), 15);
    grid->EditCell(29, kLength);
    Settle();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Tab}) {
        Key(key);
        Settle();
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(EditorCell().first, Rows().RowCount() - 1);
        EXPECT_TRUE(grid->viewport()->rect().contains(Editor()->geometry()))
            << "key " << key << ": editor at y " << Editor()->y() << ", viewport "
            << grid->viewport()->height() << " high";
        // After Down the editor is put back on the Length cell of the new last row, so the
        // following Tab also appends a row.
        if (key == Qt::Key_Down) grid->EditCell(Rows().RowCount() - 1, kLength);
        Settle();
    }
    // Insert Track shows its row as well.
    grid->CommitCellEditor();
    dialog.Button(CTracksDialog::Control::InsertTrack)->click();
    Settle();
    const QRect added = grid->visualRect(Rows().index(Rows().RowCount() - 1, 0));
    EXPECT_TRUE(grid->viewport()->rect().contains(added)) << "row at y " << added.y();
}

// Tab from Length stores the text and moves to the next row's Title. Shift+Tab from Title stays
// where it is, with focus kept in the editor, because the number column is never entered this way.
// Tab from row 29's Length appends row 31.
TEST_F(TracksDialog, TabAndShiftTabWalkTheRowAndCarryTheText) {
    grid->EditCell(2, kLength);
    Type("3:05");
    Key(Qt::Key_Tab);
    EXPECT_EQ(EditorCell(), std::pair(3, kTitle)); // from Length to the next row's Title
    EXPECT_EQ(Rows().CellText(2, kLength), QStringLiteral("3:05"));
    Type("Song");
    Key(Qt::Key_Tab);
    EXPECT_EQ(EditorCell(), std::pair(3, kArtist));
    EXPECT_EQ(Rows().CellText(3, kTitle), QStringLiteral("Song"));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(EditorCell(), std::pair(3, kTitle));
    Key(Qt::Key_Backtab, Qt::ShiftModifier); // the number is not edited this way
    EXPECT_EQ(EditorCell(), std::pair(3, kTitle));
    EXPECT_TRUE(Editor()->hasFocus());

    grid->EditCell(29, kLength);
    Key(Qt::Key_Tab); // past the last row: a new row
    EXPECT_EQ(Rows().RowCount(), 31);
    EXPECT_EQ(EditorCell(), std::pair(30, kTitle));
}

// A page is 15 rows, and both ends clamp. PageDown from 25 stops at the last row, 29; PageUp goes
// from 29 to 14, then from 14 to 0 rather than below it. Ctrl+End and Ctrl+Home jump to rows 29
// and 0 in the same column.
TEST_F(TracksDialog, PageKeysMoveAPageAndControlHomeEndTheEnds) {
    // A grid that shows exactly 15 rows.
    const int rowHeight = grid->rowHeight(0);
    grid->setFixedHeight(grid->height() - grid->viewport()->height() + 15 * rowHeight + 2);
    // The two spare pixels do not add a sixteenth row, so `RowsPerPage` counts only whole rows.
    ASSERT_EQ(grid->RowsPerPage(), 15);
    grid->EditCell(25, kArtist);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(EditorCell(), std::pair(29, kArtist));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(EditorCell(), std::pair(14, kArtist));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(EditorCell(), std::pair(0, kArtist));
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(EditorCell(), std::pair(29, kArtist));
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(EditorCell(), std::pair(0, kArtist));
    // Home and End alone stay in the text.
    Type("abc");
    Key(Qt::Key_Home);
    EXPECT_EQ(EditorCell(), std::pair(0, kArtist));
    EXPECT_EQ(Editor()->cursorPosition(), 0);
}

// The editor's width follows its text's pixel width plus 5, with its left edge fixed, up to the
// viewport's right edge. Text 300 pixels wide from a left of 150 in a 400-pixel viewport gives
// min(305, 250), which is 250.
TEST_F(TracksDialog, TheEditorWidensWithItsTextUpToTheGridsEdge) {
    grid->EditCell(0, kArtist);
    const QRect start = Editor()->geometry();
    Type("A name longer than the artist column is wide");
    const int wanted = QFontMetrics(grid->font()).horizontalAdvance(Editor()->text()) + 5;
    EXPECT_EQ(Editor()->geometry().left(), start.left());
    EXPECT_EQ(Editor()->geometry().width(),
              std::min(wanted, grid->viewport()->width() - start.left()));
    Type(" and longer still, far past the right edge of the grid and beyond any column");
    // `QRect::right()` is left + width - 1, so adding 1 gives the edge where the viewport ends.
    EXPECT_EQ(Editor()->geometry().right() + 1, grid->viewport()->width());
}

// Moving the scroll bar closes the open editor and stores its text.
TEST_F(TracksDialog, ScrollingStoresTheOpenEditorsText) {
    Click(1, kTitle);
    Type("Scrolled");
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + 3);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Rows().CellText(1, kTitle), QStringLiteral("Scrolled"));
}

// Clicking Insert Track takes focus from the editor, which stores its text. The button then
// appends row 31, selects it and gives focus back to the grid.
TEST_F(TracksDialog, LosingTheFocusStoresTheText) {
    Click(0, kTitle);
    Type("Before insert");
    QTest::mouseClick(dialog.Button(CTracksDialog::Control::InsertTrack), Qt::LeftButton);
    EXPECT_EQ(Rows().CellText(0, kTitle), QStringLiteral("Before insert"));
    EXPECT_EQ(Rows().RowCount(), 31);
    EXPECT_EQ(dialog.Editor().SelectedRows(), std::vector<int>{30});
    EXPECT_TRUE(grid->hasFocus());

    // Remove Track renumbers rows under an open editor: its text lands in its own row.
    Click(5, kTitle);
    Type("Six");
    dialog.Editor().SelectRow(5, false);
    dialog.Editor().SelectRow(2);
    QTest::mouseClick(dialog.Button(CTracksDialog::Control::RemoveTrack), Qt::LeftButton);
    EXPECT_EQ(Rows().CellText(4, kTitle), QStringLiteral("Six"));
    EXPECT_EQ(Rows().CellText(4, 0), QStringLiteral("5"));
}

// Return sent to the grid leaves the dialog open. OK then writes the typed title into the list
// item and reports a change.
TEST_F(TracksDialog, OnlyOkWritesTheRowsBack) {
    Click(4, kTitle);
    Type("Five");
    QTest::keyClick(grid, Qt::Key_Return); // Enter outside the editor ends nothing
    EXPECT_TRUE(dialog.isVisible());
    dialog.Button(CTracksDialog::Control::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Changed());
    EXPECT_EQ(list->GetTrackField(4, TrackTitle), "Five");
    EXPECT_EQ(list->Data().hasTrackText, 1);
}

// The first Escape reaches the cell editor and closes only it. The second, sent to the grid,
// rejects the dialog. Nothing reaches the list, and `hasTrackText` keeps the 1 it had before.
TEST_F(TracksDialog, EscapeEndsTheDialogWithoutWriting) {
    Click(4, kTitle);
    Type("Lost on purpose");
    Key(Qt::Key_Escape); // closes the editor
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(grid, Qt::Key_Escape); // closes the dialog
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.Changed());
    EXPECT_EQ(list->GetTrackField(4, TrackTitle), "");
    EXPECT_EQ(list->Data().hasTrackText, 1); // untouched
}

// Move Down carries the row's text down with the selection, renumbering it "2" at index 1. After
// 28 more clicks (1 + 28) it reaches the last index, 29, and is at least partly in view.
TEST_F(TracksDialog, MoveButtonsMoveTheSelectedRowAndKeepItInView) {
    Rows().SetCellText(0, kTitle, QStringLiteral("Opening"));
    Click(0, 0);
    dialog.Button(CTracksDialog::Control::MoveDown)->click();
    EXPECT_EQ(Rows().CellText(1, kTitle), QStringLiteral("Opening"));
    EXPECT_EQ(Rows().CellText(1, 0), QStringLiteral("2"));
    EXPECT_EQ(dialog.Editor().SelectedRows(), std::vector<int>{1});
    for (int i = 0; i < 28; ++i)
        dialog.Button(CTracksDialog::Control::MoveDown)->click();
    EXPECT_EQ(Rows().CellText(29, kTitle), QStringLiteral("Opening"));
    EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(Rows().index(29, 0))));
}

// With a row current, Tab leaves the grid for the Insert Track button instead of moving between
// cells. Shift+Tab comes back to the grid with row 3 still selected.
TEST_F(TracksDialog, TabLeavesTheGridForTheButtonsAndComesBack) {
    Click(3, 0); // a row is current, so the list could walk its cells
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Button(CTracksDialog::Control::InsertTrack));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(dialog.Editor().SelectedRows(), std::vector<int>{3});
}
