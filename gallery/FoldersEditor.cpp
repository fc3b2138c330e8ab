/*
 * Edits a private GalleryFolders copy. Every change copies the vector, edits it and replaces the
 * whole list, and marked user folders stay ahead of the unmarked built-in ones.
 */
#include "gallery/FoldersEditor.h"

#include "gallery/GalleryMarker.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using gallery::GalleryFolders;

FoldersEditor::FoldersEditor(GalleryFolders folders) : folders_(std::move(folders)) {}

QStringList FoldersEditor::Rows() const {
    QStringList rows;
    // Only marked entries become rows. Built-in folders never show, and empty strings are skipped.
    for (const QString& folder : folders_.Folders())
        if (!folder.isEmpty() && gallery::HasUserMarker(folder))
            rows << gallery::WithoutUserMarker(folder);
    std::sort(rows.begin(), rows.end(), gallery::NameLess);
    return rows;
}

std::optional<QString> FoldersEditor::AddFolder() {
    const std::optional<QString> picked =
        ui::Current().ChooseFolder(QStringLiteral("Choose folder"));
    if (!picked) return std::nullopt;
    return AddPath(*picked);
}

std::optional<QString> FoldersEditor::AddPath(const QString& picked) {
    if (picked.isEmpty()) return std::nullopt;
    // For example, "/home/a/pics/" is stored as "/home/a/pics", the same text its row shows.
    const QString path = QDir::cleanPath(picked); // no trailing slash but the root's
    const QFileInfo info(path);
    // A path that does not exist is still accepted. Only an existing non-folder is refused.
    if (info.exists() && !info.isDir()) return std::nullopt;
    std::vector<QString> folders = folders_.Folders();
    // The new folder goes before the first unmarked entry, or at the end when there is none.
    // Example: [A+marker, clipart/Animals] plus B gives [A+marker, B+marker, clipart/Animals].
    const auto firstBuiltIn = std::find_if(folders.begin(), folders.end(), [](const QString& f) {
        return !gallery::HasUserMarker(f);
    });
    folders.insert(firstBuiltIn, path + gallery::kUserMarker);
    folders_ = GalleryFolders(std::move(folders));
    return path;
}

bool FoldersEditor::RemoveRow(const QString& row) {
    std::vector<QString> folders = folders_.Folders();
    // Only the exact string "row + marker" matches.
    const auto it = std::find(folders.begin(), folders.end(), row + gallery::kUserMarker);
    if (it == folders.end()) return false;
    folders.erase(it);
    folders_ = GalleryFolders(std::move(folders));
    return true;
}
