/*
 * Collects the MP3 files of a folder by name and turns each into a row through mp3tags::Read. Each
 * folder's entries are sorted with NameLess. A Walk shared by one whole scan records the canonical
 * path of every folder entered, so a folder reached again through a link is skipped, and counts
 * the folders read against kMaxFolders. Scan checks the folder, marks it entered and lets ScanInto
 * gather paths depth first. HasMp3InSubfolders runs its own Walk and stops at the first file
 * found.
 */
#include "tracks/Mp3Folder.h"

#include "tracks/Mp3Tags.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace mp3folder {
namespace {

// The entries of a folder in scan order, without "." and "..".
QFileInfoList Listing(const QString& dir) {
    QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    // Example: "b.mp3", "a.mp3" and "A.mp3" sort as "A.mp3", "a.mp3", "b.mp3"; case decides only
    // between names that are equal without it.
    std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return NameLess(a.fileName(), b.fileName());
    });
    return entries;
}

bool IsMp3File(const QFileInfo& entry) {
    return !entry.isDir() && IsMp3Name(entry.fileName());
}

// A depth-first walk that reads each folder once and stops at the limits.
class Walk {
public:
    // Marks the folder as read; false when it was read before.
    bool Enter(const QFileInfo& folder) {
        return visited_.insert(folder.canonicalFilePath()).second;
    }
    // The count rises before the test, so reading folder number kMaxFolders + 1 fails.
    bool TooManyFolders() { return ++folders_ > kMaxFolders; }

private:
    std::set<QString> visited_;
    int folders_ = 0;
};

// Depth first: a folder's sub-folders, then its own files (those of dir itself when depth
// is above 0). Gives up (false) at the limits.
bool AnyMp3In(const QString& dir, int depth, Walk& walk) {
    // Reaching a limit answers false, as a folder tree without MP3 files does.
    if (depth >= kMaxDepth || walk.TooManyFolders()) return false;
    const QFileInfoList entries = Listing(dir);
    for (const QFileInfo& entry : entries)
        if (entry.isDir() && walk.Enter(entry) && AnyMp3In(entry.filePath(), depth + 1, walk))
            return true;
    // At depth 0 only sub-folders count, so files lying in dir itself are not looked at.
    return depth > 0 && std::any_of(entries.begin(), entries.end(), IsMp3File);
}

Result<> ScanInto(const QString& dir, bool recursive, int depth, Walk& walk,
                  std::vector<QString>& files) {
    if (walk.TooManyFolders())
        return Failure(QStringLiteral("The folder has more than %1 sub-folders to read; choose "
                                      "a smaller folder.")
                           .arg(kMaxFolders));
    for (const QFileInfo& entry : Listing(dir)) {
        if (entry.isDir()) {
            // With the chosen folder at depth 0, sub-folders at depth kMaxDepth and deeper are
            // skipped without an error.
            if (!recursive || depth + 1 >= kMaxDepth || !walk.Enter(entry)) continue;
            if (Result<> r = ScanInto(entry.filePath(), true, depth + 1, walk, files); !r) return r;
        } else if (IsMp3Name(entry.fileName())) {
            // The test comes before the push, so the scan fails at file kMaxImportRows + 1, and a
            // folder with exactly that many files succeeds.
            if (files.size() >= static_cast<std::size_t>(kMaxImportRows))
                return Failure(QStringLiteral("The folder holds more than %1 MP3 files; a track "
                                              "listing takes at most %1.")
                                   .arg(kMaxImportRows));
            files.push_back(entry.filePath());
        }
    }
    return {};
}

} // namespace

QString NoFilesCaption() {
    return QStringLiteral("No Mp3 files found");
}

QString NoFilesText() {
    return QStringLiteral("No MP3 files were found in the folder you specified.");
}

QString SubFoldersCaption() {
    return QStringLiteral("Import Sub Folders?");
}

QString SubFoldersQuestion() {
    return QStringLiteral("Import sub folder mp3 files too?");
}

bool IsMp3Name(const QString& name) {
    // Only the name is tested: "song.Mp3" counts, and so does a name such as "xmp3" without a dot.
    return name.right(3).toUpper() == QLatin1String("MP3");
}

bool NameLess(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

bool HasMp3InSubfolders(const QString& dir) {
    Walk walk;
    // Marking dir itself keeps a link back to it from being read again.
    walk.Enter(QFileInfo(dir));
    return AnyMp3In(dir, 0, walk);
}

Result<std::vector<QString>> Scan(const QString& dir, bool recursive) {
    const QFileInfo folder(dir);
    if (!folder.isDir() || !folder.isReadable() || !QDir(dir).isReadable())
        return Failure(
            QStringLiteral("The folder %1 cannot be read.").arg(QDir::toNativeSeparators(dir)),
            Failure::Kind::CannotOpen);
    Walk walk;
    walk.Enter(folder);
    std::vector<QString> files;
    // A failure deep in the tree comes back through every level, and the paths gathered so far are
    // dropped.
    if (Result<> r = ScanInto(dir, recursive, 0, walk, files); !r) return r.GetFailure();
    return files;
}

Result<std::vector<TrackEntry>> Import(const QString& dir, bool recursive) {
    Result<std::vector<QString>> files = Scan(dir, recursive);
    if (!files) return files.GetFailure();
    std::vector<TrackEntry> rows;
    rows.reserve(files->size());
    // Read returns an empty row for a file it cannot read, so the rows match the paths one for
    // one.
    for (const QString& file : *files)
        rows.push_back(mp3tags::Read(file));
    return rows;
}

} // namespace mp3folder
