#pragma once
// The gallery's folder list: the user's own picture folders (stored with the user marker,
// in the order they were added) ahead of the built-in clipart categories (the sub-folders
// of the shipped clipart folder, in name order). The user's folders persist in the settings
// file, section "gallery": "foldernum" and folder0, folder1, ... holding the stored strings.
#include "platform/Result.h"

#include <QString>

#include <vector>

namespace gallery {

inline const QString kSettingsFile = QStringLiteral("label.ini");
inline const QString kSettingsSection = QStringLiteral("gallery");

// A settings value longer than this is cut when read. Paths here may be far longer than on
// the systems the file format began on, so the bound is the longest path Linux accepts.
constexpr int kMaxFolderChars = 4095;

// Name order of folder listings: case-insensitive, then case-sensitive on a tie.
bool NameLess(const QString& a, const QString& b);

class GalleryFolders {
public:
    GalleryFolders() = default;
    explicit GalleryFolders(std::vector<QString> folders) : folders_(std::move(folders)) {}

    const std::vector<QString>& Folders() const { return folders_; }
    bool operator==(const GalleryFolders&) const = default;

    // Appends the stored string unless it names something that exists and is no folder; a
    // path that does not exist (every marked user folder among them) is appended. Returns
    // whether it was appended.
    bool AddFolder(const QString& stored);

    // The list as the program starts with it: the user's folders from the settings file (a
    // missing file, a missing, zero, negative or non-numeric "foldernum" gives none; missing
    // keys are skipped), then every sub-folder of clipartRoot in name order.
    static GalleryFolders LoadFolders(const QString& settingsPath, const QString& clipartRoot);

    // Replaces section "gallery" of the settings file, in one write, with the folders that do
    // not lie inside clipartRoot, in list order, markers kept. On failure the file is left
    // as it was and the failure says why.
    Result<> SaveFolders(const QString& settingsPath, const QString& clipartRoot) const;

    // The folders SaveFolders writes.
    std::vector<QString> SavedFolders(const QString& clipartRoot) const;

private:
    std::vector<QString> folders_;
};

// The name the category list shows for a stored folder: its last path element, or the
// whole string for a root folder; a user folder shows "-- " and its name without marker.
QString DisplayName(const QString& stored);

// Whether folder is clipartRoot or lies inside it (compared exactly, as Linux names are).
bool InsideFolder(const QString& folder, const QString& root);

} // namespace gallery
