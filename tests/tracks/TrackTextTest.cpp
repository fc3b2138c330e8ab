// The length column's text, the cell editor's key moves and what a cell takes from outside.
#include "tests/tracks/Mp3Fixtures.h"
#include "tracks/CellKeys.h"
#include "tracks/TrackEntry.h"
#include "tracks/TrackLength.h"

#include <gtest/gtest.h>

TEST(TrackLength, MillisecondsReadAsMinutesAndTwoDigitSeconds) {
    const struct {
        const char* tlen;
        const char* length;
    } cases[] = {
        {"185000", "3:05"},
        {"3723000", "62:03"},
        {"59999", "0:59"},
        {"999", ""},
        {"1000", "0:01"},
        {"60000", "1:00"},
        {"0", ""},
        {"", ""},
        {"abc", ""},
        {"  125000", "2:05"},
        {"125000ms", "2:05"},
        {"+61000", "1:01"},
        {"-185000", ""},
        {"99999999999999999999999", "153722867280912:55"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tracklength::FromMillisecondsText(c.tlen), c.length) << '"' << c.tlen << '"';
}

TEST(CellKeys, EachKeyMovesTheEditorAsTheGridExpects) {
    // A grid of 30 rows, 15 to a page; the editor is on row r, column c.
    const struct {
        CellKey key;
        int row, column;
        std::optional<CellPosition> next;
    } cases[] = {
        {CellKey::Tab, 2, 1, CellPosition{2, 2}},
        {CellKey::Tab, 2, 4, CellPosition{3, 1}},   // from Length to the next row's Title
        {CellKey::Tab, 29, 4, CellPosition{30, 1}}, // past the last row: a new row
        {CellKey::ShiftTab, 2, 3, CellPosition{2, 2}},
        {CellKey::ShiftTab, 2, 1, std::nullopt}, // never into the number column
        {CellKey::Up, 5, 2, CellPosition{4, 2}},
        {CellKey::Up, 0, 2, std::nullopt},
        {CellKey::Down, 5, 2, CellPosition{6, 2}},
        {CellKey::Down, 29, 1, CellPosition{30, 1}},
        {CellKey::PageDown, 25, 1, CellPosition{29, 1}},
        {CellKey::PageDown, 3, 1, CellPosition{18, 1}},
        {CellKey::PageUp, 20, 3, CellPosition{5, 3}},
        {CellKey::PageUp, 10, 3, CellPosition{0, 3}},
        {CellKey::CtrlHome, 17, 4, CellPosition{0, 4}},
        {CellKey::CtrlEnd, 3, 2, CellPosition{29, 2}},
        {CellKey::Enter, 3, 2, std::nullopt},
        {CellKey::Escape, 3, 2, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextCell(c.key, {c.row, c.column}, 30, 15), c.next)
            << static_cast<int>(c.key) << " from " << c.row << "," << c.column;
}

TEST(TrackEntry, CellsTakeOneLineWithoutTheListingsTagsAndWithinTheLimit) {
    EXPECT_EQ(CellBytes(QStringLiteral("a\tb\r\nc")), "a b  c");
    EXPECT_EQ(CellBytes(QStringLiteral("x@[VLMKTRACKLENGTH]::y@[VLMKTRACKNO]::z")), "xyz");
    EXPECT_EQ(CellBytes(QStringLiteral("@[VLMKTRACK@[VLMKTRACKALBUM]::TITLE]::")), "");
    EXPECT_EQ(CellBytes(QStringLiteral("Café")), "Caf\xE9"); // stored as every text is
    EXPECT_EQ(CellBytes(QString(5000, u'x')).size(), static_cast<std::size_t>(kMaxCellChars));

    EXPECT_FALSE((TrackEntry{{"7", "", "", "", ""}}.HasText())); // the number does not count
    for (int field : {TrackTitle, TrackArtist, TrackLength, TrackAlbum}) {
        TrackEntry row;
        row.fields[field].push_back('x');
        EXPECT_TRUE(row.HasText()) << field;
    }
}
