/*
 * Works out the cell the editor moves to for a key, from the position and the grid's sizes alone;
 * any target in the number column becomes no move.
 */
#include "tracks/CellKeys.h"

#include <algorithm>

std::optional<CellPosition> NextCell(CellKey key, CellPosition at, int rowCount, int rowsPerPage,
                                     int columnCount) {
    const int r = at.row;
    const int c = at.column;
    std::optional<CellPosition> next;
    switch (key) {
    case CellKey::Tab:
        // Example: with 5 columns, Tab at (2, 4) gives (3, 1), which may be the row one past the
        // last.
        next = c + 1 < columnCount ? CellPosition{r, c + 1} : CellPosition{r + 1, 1};
        break;
    case CellKey::ShiftTab: next = CellPosition{r, c - 1}; break;
    case CellKey::Up:
        if (r > 0) next = CellPosition{r - 1, c};
        break;
    case CellKey::Down: next = CellPosition{r + 1, c}; break;
    case CellKey::PageUp: next = CellPosition{std::max(r - rowsPerPage, 0), c}; break;
    case CellKey::PageDown:
        // With no rows, the min gives -1 and the max lifts it to 0.
        next = CellPosition{std::max(std::min(r + rowsPerPage, rowCount - 1), 0), c};
        break;
    case CellKey::CtrlHome: next = CellPosition{0, c}; break;
    case CellKey::CtrlEnd: next = CellPosition{std::max(rowCount - 1, 0), c}; break;
    case CellKey::Enter:
    case CellKey::Escape: break;
    }
    // Shift+Tab from the title column lands on column 0 and is dropped here.
    if (next && next->column < 1) return std::nullopt;
    return next;
}
