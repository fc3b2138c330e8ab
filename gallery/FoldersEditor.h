#pragma once
// What the "Gallery Folders" dialog does, without its widgets: it works on its own copy of
// the folder list, shows the user's folders without their marker in name order, adds a
// folder the user picks (ahead of the built-in categories, so the user's folders stay
// first) and removes the one the user selects. The gallery takes the copy back on OK.
#include "gallery/GalleryFolders.h"

#include <QString>
#include <QStringList>

#include <optional>

class FoldersEditor {
public:
    explicit FoldersEditor(gallery::GalleryFolders folders);

    const gallery::GalleryFolders& Folders() const { return folders_; }

    // The list's rows: every user folder without its marker, in name order (a folder
    // added twice shows twice).
    QStringList Rows() const;

    // Asks for a folder (ui::Current's folder browser, "Choose folder") and adds it. Returns
    // the row it shows as, or nothing when the user cancelled or picked no folder.
    std::optional<QString> AddFolder();
    // Adds a picked path: ignored when empty or when it names something that is no folder;
    // otherwise stored with the marker just before the first built-in folder.
    std::optional<QString> AddPath(const QString& path);

    // Removes the user folder a row shows (its first occurrence). False when no folder shows
    // as that row.
    bool RemoveRow(const QString& row);

private:
    gallery::GalleryFolders folders_;
};
