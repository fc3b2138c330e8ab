/*
 * Runs the tracks command: Tracks separates the --recursive flag from the positional words,
 * requires exactly playlist FILE or folder DIR, and hands the path to PlaylistRows or FolderRows.
 * Each of those checks the path, runs the playlist or MP3 folder import, and on success prints one
 * indented JSON object whose rows array comes from RowsToJson, returning Ok. Any failure writes
 * one line to err and returns Failed, while a malformed command line returns Usage.
 */
#include "cli/CliTracks.h"

#include "cli/Exit.h"
#include "platform/TextCodec.h"
#include "tracks/Mp3Folder.h"
#include "tracks/Playlist.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {
namespace {

// Keeps the import's row order; each row's number, title, artist, album and length fields pass
// through textcodec::Decode into a JSON object under those keys.
QJsonArray RowsToJson(const std::vector<TrackEntry>& rows) {
    QJsonArray array;
    for (const TrackEntry& row : rows) {
        QJsonObject object;
        object[QStringLiteral("number")] = textcodec::Decode(row[TrackNumber]);
        object[QStringLiteral("title")] = textcodec::Decode(row[TrackTitle]);
        object[QStringLiteral("artist")] = textcodec::Decode(row[TrackArtist]);
        object[QStringLiteral("album")] = textcodec::Decode(row[TrackAlbum]);
        object[QStringLiteral("length")] = textcodec::Decode(row[TrackLength]);
        array.append(object);
    }
    return array;
}

void Print(QTextStream& out, const QJsonObject& object) {
    // toJson yields UTF-8 bytes, so they are turned into a QString before they reach the stream.
    out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// The rows an import of the playlist makes, numbered from 1, without blank padding rows.
int PlaylistRows(const QString& path, QTextStream& out, QTextStream& err) {
    // The extension is checked before existence, so a missing file with a wrong extension gets the
    // playlist module's invalid message rather than "not found".
    if (!playlist::HasPlaylistExtension(path)) {
        err << "vellumark-cli: " << playlist::InvalidCaption() << ": " << playlist::InvalidText()
            << "\n";
        return Failed;
    }
    // isFile is false both for a missing path and for a folder, so either one is reported as not
    // found.
    if (!QFileInfo(path).isFile()) {
        err << "vellumark-cli: playlist not found: " << QDir::toNativeSeparators(path) << "\n";
        return Failed;
    }
    const Result<playlist::Import> imported = playlist::ImportFile(path);
    if (!imported) {
        err << "vellumark-cli: " << imported.Error() << "\n";
        return Failed;
    }
    QJsonObject result;
    result[QStringLiteral("rows")] = RowsToJson(imported->rows);
    result[QStringLiteral("missing")] = imported->missing;
    Print(out, result);
    return Ok;
}

// The rows of the folder's MP3 files in scan order, each numbered as its tag stores it.
int FolderRows(const QString& dir, bool recursive, QTextStream& out, QTextStream& err) {
    if (!QFileInfo(dir).isDir()) {
        err << "vellumark-cli: folder not found: " << QDir::toNativeSeparators(dir) << "\n";
        return Failed;
    }
    const Result<std::vector<TrackEntry>> rows = mp3folder::Import(dir, recursive);
    if (!rows) {
        err << "vellumark-cli: " << rows.Error() << "\n";
        return Failed;
    }
    // Finding no MP3 files is an error here, whereas a playlist import with no rows still prints
    // an empty rows array.
    if (rows->empty()) {
        err << "vellumark-cli: " << mp3folder::NoFilesCaption() << ": " << mp3folder::NoFilesText()
            << "\n";
        return Failed;
    }
    QJsonObject result;
    result[QStringLiteral("rows")] = RowsToJson(*rows);
    Print(out, result);
    return Ok;
}

// One line, as every other error of the tool, for scripts that read stderr.
int UsageError(const QString& why, QTextStream& err) {
    err << "vellumark-cli: " << why
        << " (usage: tracks playlist FILE.m3u, or tracks folder DIR [--recursive])\n";
    return Usage;
}

} // namespace

int Tracks(const QStringList& args, QTextStream& out, QTextStream& err) {
    QStringList positional;
    bool recursive = false;
    // --recursive may appear anywhere and more than once, and a lone "-" counts as a positional
    // word. Example: folder music --recursive gives positional [folder, music] with recursive set.
    for (const QString& arg : args) {
        if (arg == QLatin1String("--recursive"))
            recursive = true;
        else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1)
            return UsageError(QStringLiteral("unknown option: %1").arg(arg), err);
        else
            positional << arg;
    }
    const QString what = positional.value(0);
    if (positional.size() != 2 ||
        (what != QLatin1String("playlist") && what != QLatin1String("folder")))
        return UsageError(QStringLiteral("tracks needs playlist FILE or folder DIR"), err);
    if (what == QLatin1String("playlist")) {
        // --recursive with playlist is refused rather than ignored.
        if (recursive) return UsageError(QStringLiteral("--recursive is only for folder"), err);
        return PlaylistRows(positional[1], out, err);
    }
    return FolderRows(positional[1], recursive, out, err);
}

} // namespace cli
