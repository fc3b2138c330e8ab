/*
 * Reads M3U playlists into track rows. Lines splits and decodes the bytes, Parse picks the entry
 * paths out of those lines, Resolve turns each entry into a file path beside the playlist, and
 * ImportFile reads each existing file's tags or titles a missing one by its name. ImportFile
 * checks the byte limit and the entry count before it reads any tag, so a refused playlist yields
 * no rows at all. Rows are numbered by their position in the playlist, whatever number the tags
 * carry.
 */
#include "tracks/Playlist.h"

#include "platform/TextCodec.h"
#include "tracks/Mp3Tags.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace playlist {
namespace {

const QString kExtendedMark = QStringLiteral("#EXTM3U");
const QString kInfoMark = QStringLiteral("#EXTINF:");

// The playlist's lines, decoded, without their line ends.
std::vector<QString> Lines(QByteArrayView bytes) {
    // The byte order mark is dropped only at the very start; kept, its bytes would be decoded into
    // the first line, and a simple playlist's first path would begin with them.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    std::vector<QString> lines;
    while (!bytes.isEmpty()) {
        // A final line feed ends the loop without an empty last line: "a\n" gives one line,
        // "a\r\nb" gives "a" and "b".
        const qsizetype end = bytes.indexOf('\n');
        QByteArrayView line = end < 0 ? bytes : bytes.first(end);
        bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
        // Only a carriage return just before the line feed goes; a lone carriage return elsewhere
        // stays inside the line and does not split it.
        if (line.endsWith('\r')) line.chop(1);
        lines.push_back(textcodec::Decode(
            std::string_view(line.data(), static_cast<std::size_t>(line.size()))));
    }
    return lines;
}

bool IsComment(const QString& line) {
    return line.startsWith(u'#');
}

// An extended playlist's line that announces the next path.
bool IsInfoLine(const QString& line) {
    // The mark may stand anywhere in the line, and a comma must follow it: "#EXTINF:123,Artist -
    // Title" qualifies, while "#EXTINF:123" does not and is later skipped as an ordinary comment.
    const qsizetype at = line.indexOf(kInfoMark);
    return at >= 0 && line.indexOf(u',', at + kInfoMark.size()) >= 0;
}

bool IsAbsolute(const QString& path) {
    // Checked after backslashes became slashes, so "C:\Music\a.mp3" arrives as "C:/Music/a.mp3"
    // and matches on "C:"; static, so the pattern is compiled once.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return path.startsWith(u'/') || drive.match(path).hasMatch();
}

} // namespace

QString InvalidCaption() {
    return QStringLiteral("Invalid Playlist");
}

QString InvalidText() {
    return QStringLiteral("The file you have selected does not appear to be a valid playlist, or "
                          "is not supported by this software.");
}

bool HasPlaylistExtension(const QString& path) {
    // The suffix is what follows the last dot: "list.M3U" matches, "list.m3u8" does not.
    return QFileInfo(path).suffix().toUpper() == QLatin1String("M3U");
}

Entries Parse(QByteArrayView bytes) {
    Entries entries;
    const std::vector<QString> lines = Lines(bytes);
    // Kept apart from paths so that a file of comments only (lines, no paths) can be told from an
    // empty one.
    entries.hasLines = !lines.empty();
    if (lines.empty()) return entries;
    // Only the first line decides whether information lines are followed.
    const bool extended = lines.front().contains(kExtendedMark);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) continue;
        // After an information line, blank and comment lines are passed over and the next other
        // line is the path; i is left on it, so the loop's ++i moves past it. At the end of the
        // file the information line yields nothing.
        if (extended && IsInfoLine(line)) {
            // The information itself (duration, title) is not used: the tags say more.
            while (++i < lines.size() && (lines[i].isEmpty() || IsComment(lines[i]))) {
            }
            if (i < lines.size()) entries.paths.push_back(lines[i]);
            continue;
        }
        if (IsComment(line)) continue;
        entries.paths.push_back(line);
    }
    return entries;
}

QString Resolve(const QString& entry, const QString& playlistPath) {
    if (entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QString local = QUrl(entry).toLocalFile();
        if (!local.isEmpty()) return local;
    }
    QString path = entry;
    path.replace(u'\\', u'/');
    if (IsAbsolute(path)) return path;
    // A relative entry is joined to the playlist's folder and ".." collapsed: playlist
    // "/m/list.m3u" with entry "..\..\..\a.mp3" gives "/../../a.mp3", which the loop below cuts to
    // "/a.mp3".
    path = QDir::cleanPath(QFileInfo(playlistPath).absolutePath() + u'/' + path);
    // Climbing stops at the root.
    while (path.startsWith(QLatin1String("/../")))
        path.remove(0, 3);
    // An entry that climbs to nothing but the parent of the root is the root itself.
    return path == QLatin1String("/..") ? QStringLiteral("/") : path;
}

QString MissingTitle(const QString& entry) {
    // lastIndexOf gives -1 when there is no separator, so mid keeps the whole entry;
    // "C:\Music\Song.mp3" gives "Song", while "Song.MP3" keeps its suffix.
    const qsizetype slash = std::max(entry.lastIndexOf(u'\\'), entry.lastIndexOf(u'/'));
    return entry.mid(slash + 1).remove(QStringLiteral(".mp3"), Qt::CaseSensitive);
}

Result<Import> ImportFile(const QString& path) {
    QFile file(path);
    // Only a plain file: opening a pipe would wait for a writer.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return Failure(
            QStringLiteral("The playlist %1 cannot be read.").arg(QDir::toNativeSeparators(path)),
            Failure::Kind::CannotOpen);
    // Reading one byte past the limit tells a file of exactly kMaxBytes (accepted) from a larger
    // one without reading all of it; the message shows 16 MB.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return Failure(QStringLiteral("The playlist %1 is too large to import (more than %2 MB).")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(kMaxBytes / (1024 * 1024)));
    const Entries entries = Parse(bytes);
    // Checked before any tag is read, so a refused playlist opens none of the files it names.
    if (entries.paths.size() > static_cast<std::size_t>(kMaxImportRows))
        return Failure(QStringLiteral("The playlist names more than %1 files; a track listing "
                                      "takes at most %1.")
                           .arg(kMaxImportRows));
    Import result;
    result.hasLines = entries.hasLines;
    for (const QString& entry : entries.paths) {
        const QString file = Resolve(entry, path);
        TrackEntry row;
        if (QFileInfo::exists(file)) {
            // QFileInfo::exists is also true for a folder; mp3tags::Read then gives a row of empty
            // texts.
            row = mp3tags::Read(file);
        } else {
            // A missing file's row gets only a title; artist, album and length stay empty.
            row[TrackTitle] = CellBytes(MissingTitle(entry));
            result.missing = true;
        }
        // The number replaces whatever number the tags gave: rows are 1, 2, 3 in playlist order.
        row[TrackNumber] = std::to_string(result.rows.size() + 1);
        result.rows.push_back(std::move(row));
    }
    return result;
}

} // namespace playlist
