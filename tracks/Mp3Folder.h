#pragma once
// The MP3 files of a folder, and the rows their tags give. Folders are read in name order:
// names compare without regard to case, and with it only when they differ in case alone;
// a sub-folder's files come where its name falls among the files.
#include "platform/Result.h"
#include "tracks/TrackEntry.h"

#include <QString>

#include <vector>

namespace mp3folder {

// Sub-folders deeper than this below the chosen folder are not read, and a scan that would
// open more folders than kMaxFolders is refused.
constexpr int kMaxDepth = 64;
constexpr int kMaxFolders = 100000;

// What the import says of a folder without MP3 files.
QString NoFilesCaption();
QString NoFilesText();
// What it asks when the folder's sub-folders hold MP3 files.
QString SubFoldersCaption();
QString SubFoldersQuestion();

// A file counts as MP3 when the last three characters of its name are "mp3" in any case.
bool IsMp3Name(const QString& name);
// The scan order of two names in one folder.
bool NameLess(const QString& a, const QString& b);

// Whether some folder below dir, at any depth (dir itself not counted), holds an MP3 file.
bool HasMp3InSubfolders(const QString& dir);

// The MP3 files of dir in scan order, with those of its sub-folders at any depth when
// recursive. Fails when dir cannot be read, or holds more than kMaxImportRows MP3 files or
// more than kMaxFolders folders. A folder reached twice (through a link) is read once.
Result<std::vector<QString>> Scan(const QString& dir, bool recursive);

// One row per MP3 file of the scan, each with its tag's texts (the number as the tag stores
// it); no rows when there are no MP3 files. Fails as Scan does.
Result<std::vector<TrackEntry>> Import(const QString& dir, bool recursive);

} // namespace mp3folder
