#pragma once
// Where the keys of the grid's cell editor take it: the rules without the widgets.
#include <optional>

enum class CellKey {
    Tab,      // the next column; from the last one, the title of the next row
    ShiftTab, // the previous column, never the number
    Enter,    // stores the text and stays
    Escape,   // closes the editor and keeps the cell as it was
    Up,
    Down,     // past the last row a new row is appended
    PageUp,   // one page of rows up, at most to the first row
    PageDown, // one page of rows down, at most to the last row
    CtrlHome, // the first row, same column
    CtrlEnd,  // the last row, same column
};

struct CellPosition {
    int row = 0;
    int column = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// The cell the editor of `at` moves to on key, in a grid of rowCount rows of which
// rowsPerPage fit the window; nothing when the editor stays where it is. The row may be
// rowCount (one past the last): the grid then appends a row for it. The number column
// (0) is never a target: its cells are edited by the list's own label editing.
std::optional<CellPosition> NextCell(CellKey key, CellPosition at, int rowCount, int rowsPerPage,
                                     int columnCount = 5);
