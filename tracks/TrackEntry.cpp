/*
 * Maps grid columns to stored fields and turns outside text into a cell's bytes.
 */
#include "tracks/TrackEntry.h"

#include "model/TrackColumns.h"
#include "platform/TextCodec.h"

TrackField FieldOfColumn(int gridColumn) {
    switch (static_cast<GridColumn>(gridColumn)) {
    case GridColumn::Title: return TrackTitle;
    case GridColumn::Artist: return TrackArtist;
    case GridColumn::Album: return TrackAlbum;
    case GridColumn::Length: return TrackLength;
    // Column 0 (No) and every column outside 0 to 4 read as the number.
    default: return TrackNumber;
    }
}

bool TrackEntry::HasText() const {
    return !fields[TrackTitle].empty() || !fields[TrackArtist].empty() ||
           !fields[TrackAlbum].empty() || !fields[TrackLength].empty();
}

std::string CellBytes(const QString& text) {
    QString cell = text.left(kMaxCellChars);
    for (QChar& c : cell)
        if (c.category() == QChar::Other_Control) c = u' ';
    // Taking one tag out can join the halves of another: repeat until none is left.
    for (bool found = true; found;) {
        found = false;
        for (int field = 0; field < kTrackFieldCount; ++field) {
            const std::string_view tag = trackcolumns::Tag(field);
            const QString t = QString::fromLatin1(tag.data(), static_cast<qsizetype>(tag.size()));
            if (cell.contains(t)) {
                // Each found tag is removed wherever it occurs; a pass that removes one shortens
                // the cell, so the loop ends once a full pass finds nothing.
                cell.remove(t);
                found = true;
            }
        }
    }
    return textcodec::Encode(cell);
}
