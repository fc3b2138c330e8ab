/*
 * Checks that a column string holds its cells as tag-prefixed runs. InsertCell places a cell at a
 * row index and appends it when the index is past the end. GetField reads a cell back by row.
 */
#include "model/TrackColumns.h"

#include <gtest/gtest.h>

TEST(TrackColumns, CellsInsertAndReadByRow) {
    std::string numbers;
    trackcolumns::InsertCell(numbers, TrackNumber, 0, "1");
    trackcolumns::InsertCell(numbers, TrackNumber, 5, "2"); // past the end: appended
    EXPECT_EQ(numbers, "@[VLMKTRACKNO]::1@[VLMKTRACKNO]::2");
    trackcolumns::InsertCell(numbers, TrackNumber, 1, "1b"); // pushes row 1 down
    EXPECT_EQ(trackcolumns::GetField(numbers, TrackNumber, 0), "1");
    EXPECT_EQ(trackcolumns::GetField(numbers, TrackNumber, 1), "1b");
    EXPECT_EQ(trackcolumns::GetField(numbers, TrackNumber, 2), "2");
    // A row past the last cell and a negative row both read back as an empty string rather than
    // failing.
    EXPECT_EQ(trackcolumns::GetField(numbers, TrackNumber, 3), "");
    EXPECT_EQ(trackcolumns::GetField(numbers, TrackNumber, -1), "");

    // Another column's tag is just text in this column.
    std::string titles;
    trackcolumns::InsertCell(titles, TrackTitle, 0, "A @[VLMKTRACKNO]:: B");
    // An empty cell still takes up a row, so row 1 exists and reads back as empty.
    trackcolumns::InsertCell(titles, TrackTitle, 1, "");
    EXPECT_EQ(trackcolumns::GetField(titles, TrackTitle, 0), "A @[VLMKTRACKNO]:: B");
    EXPECT_EQ(trackcolumns::GetField(titles, TrackTitle, 1), "");
}
