#pragma once
// M3U playlists, simple and extended: which files they name, and the rows they import.
#include "platform/Result.h"
#include "tracks/TrackEntry.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace playlist {

// A playlist file larger than this is refused.
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

// What the import says of a file without the playlist extension.
QString InvalidCaption();
QString InvalidText();
// Whether the path ends in ".m3u" (any case).
bool HasPlaylistExtension(const QString& path);

struct Entries {
    bool hasLines = false;      // false for an empty file
    std::vector<QString> paths; // the entry paths in playlist order, as written
};

// The entries of a playlist's bytes. Lines end at a line feed, without a carriage return
// before it; a UTF-8 byte order mark is dropped; empty lines and comment lines ("#...") are
// skipped. In an extended playlist (its first line holds "#EXTM3U") an information line
// ("#EXTINF:" with a "," after it) announces that the next entry line is the path.
// Each line is decoded as every stored text is (UTF-8, else Windows-1252).
Entries Parse(QByteArrayView bytes);

// Where an entry points, for a playlist at playlistPath. "\" and "/" both separate folders;
// an absolute path (including a drive path such as C:\Music\a.mp3, or a file: URL) is used
// as it is; anything else lies below the playlist's folder, where ".." climbs one folder.
QString Resolve(const QString& entry, const QString& playlistPath);

// The title of a row for a file that is missing: the entry's file name with every ".mp3"
// (this case only) taken out.
QString MissingTitle(const QString& entry);

struct Import {
    bool hasLines = false;        // false for an empty file
    std::vector<TrackEntry> rows; // one per entry, numbered 1, 2, ...
    bool missing = false;         // some entry names a file that does not exist
};

// The rows of the playlist at path: each entry's tags, or for a missing file a row titled
// by its file name. Fails when the file is no plain file or cannot be read, is larger than
// kMaxBytes or names more than kMaxImportRows entries.
Result<Import> ImportFile(const QString& path);

} // namespace playlist
