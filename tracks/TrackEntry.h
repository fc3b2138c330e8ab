#pragma once
// One row of a track listing, TrackEntry: five texts kept as the listing stores them (bytes,
// see platform/TextCodec.h), addressed by TrackField. The grid shows them in another order,
// with the album before the length; GridColumn names that order.
#include "model/ItemData.h"

#include <QString>

#include <array>
#include <string>

enum class GridColumn : int { No = 0, Title = 1, Artist = 2, Album = 3, Length = 4 };
constexpr int kGridColumnCount = 5;

// The field a grid column shows (0 to 4; anything else reads as the number).
TrackField FieldOfColumn(int gridColumn);

struct TrackEntry {
    std::array<std::string, kTrackFieldCount> fields;

    std::string& operator[](TrackField field) { return fields[field]; }
    const std::string& operator[](TrackField field) const { return fields[field]; }
    // Whether the row has a title, artist, album or length; the number does not count.
    bool HasText() const;
    friend bool operator==(const TrackEntry&, const TrackEntry&) = default;
};

// Text from outside (a tag, a file name, the user's typing) as a cell holds it: control
// characters become spaces (a cell is one line), the listing's own column tags are taken
// out (they would split the cell into rows when the listing stores it), and at most
// kMaxCellChars characters are kept. Encoded as every stored text is.
constexpr int kMaxCellChars = 1024;
std::string CellBytes(const QString& text);

// An import makes at most this many rows; a playlist or folder with more is refused whole.
constexpr int kMaxImportRows = 2000;
