/*
 * Reads and edits the tagged column strings, where each cell is its field's tag followed by the
 * value, which runs up to the next occurrence of that same tag or to the end. GetField and
 * InsertCell find a row by counting tag occurrences through FindOccurrence. CellViews splits a
 * whole column in one pass, and Cells copies those views into strings. Any field code other than
 * the four named ones gets the album tag.
 */
#include "model/TrackColumns.h"

namespace trackcolumns {

std::string_view Tag(int field) {
    switch (field) {
    case TrackNumber: return "@[VLMKTRACKNO]::";
    case TrackTitle: return "@[VLMKTRACKTITLE]::";
    case TrackArtist: return "@[VLMKTRACKARTIST]::";
    case TrackLength: return "@[VLMKTRACKLENGTH]::";
    default: return "@[VLMKTRACKALBUM]::";
    }
}

namespace {
// Position of the row-th occurrence of tag, or npos.
std::size_t FindOccurrence(const std::string& s, std::string_view tag, int row) {
    // A negative row finds nothing, so GetField returns "" and InsertCell appends.
    if (row < 0) return std::string::npos;
    std::size_t pos = s.find(tag);
    // Each search resumes past the previous tag. For row 2 this is the third occurrence, and a
    // column with fewer tags gives npos.
    for (int i = 0; i < row && pos != std::string::npos; ++i)
        pos = s.find(tag, pos + tag.size());
    return pos;
}
} // namespace

std::string GetField(const std::string& column, int field, int row) {
    const std::string_view tag = Tag(field);
    const std::size_t start = FindOccurrence(column, tag, row);
    if (start == std::string::npos) return {};
    const std::size_t valueStart = start + tag.size();
    // The value stops at the next tag. In "@[VLMKTRACKNO]::1@[VLMKTRACKNO]::2", row 0 reads "1"
    // and row 1 reads "2".
    const std::size_t next = column.find(tag, valueStart);
    return column.substr(valueStart,
                         next == std::string::npos ? std::string::npos : next - valueStart);
}

std::vector<std::string> Cells(const std::string& column, int field) {
    std::vector<std::string> cells;
    for (std::string_view cell : CellViews(column, field))
        cells.emplace_back(cell);
    return cells;
}

std::vector<std::string_view> CellViews(std::string_view column, int field) {
    const std::string_view tag = Tag(field);
    std::vector<std::string_view> cells;
    std::size_t count = 0;
    // A first pass counts the tags so that the vector is reserved only once.
    for (std::size_t at = column.find(tag); at != std::string_view::npos;
         at = column.find(tag, at + tag.size()))
        ++count;
    cells.reserve(count);
    std::size_t pos = column.find(tag);
    while (pos != std::string_view::npos) {
        const std::size_t valueStart = pos + tag.size();
        const std::size_t next = column.find(tag, valueStart);
        cells.push_back(column.substr(valueStart, next == std::string_view::npos
                                                      ? std::string_view::npos
                                                      : next - valueStart));
        // Continues from the next tag. The last cell runs to the end of the column.
        pos = next;
    }
    return cells;
}

void InsertCell(std::string& column, int field, int row, std::string_view value) {
    const std::string_view tag = Tag(field);
    std::size_t at = FindOccurrence(column, tag, row);
    // When the row is past the last cell, the new cell is appended.
    if (at == std::string::npos) at = column.size();
    // Value goes in first and the tag is then inserted at the same place, so the tag ends up in
    // front of the value.
    column.reserve(column.size() + tag.size() + value.size());
    column.insert(at, value);
    column.insert(at, tag);
}

} // namespace trackcolumns
