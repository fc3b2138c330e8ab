/*
 * Maps view modes to and from integer codes and lists the pictures a mode shows. ListPictures
 * walks the folder list in order and keeps the folders the mode considers. For each, it reads the
 * picture files grouped by kind and sorted by name, and returns stored paths built from the stored
 * folder, marker kept, and the file name.
 */
#include "gallery/GalleryListing.h"

#include "gallery/GalleryFolders.h"
#include "gallery/GalleryMarker.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace gallery {

std::optional<ViewMode> ViewMode::FromCode(int code) {
    // Codes are 0 for All, 1 for UserFolders, and n >= 2 for folder n - 2, so 5 gives OfFolder(3).
    // A negative code gives nothing.
    if (code < 0) return std::nullopt;
    if (code == 0) return All();
    if (code == 1) return UserFolders();
    return OfFolder(code - 2);
}

int ViewMode::Code() const {
    switch (kind_) {
    case Kind::All: return 0;
    case Kind::UserFolders: return 1;
    case Kind::Folder: return folder_ + 2;
    }
    // Reached only for a kind_ value outside the enum's listed cases.
    return 0;
}

std::optional<PictureKind> PictureKindOf(const QString& fileName) {
    // The extension after the last dot is compared lower-cased. So "Photo.JPEG" is Jpg, and
    // "a.png.bak" and "README" are not pictures.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return std::nullopt;
    const QString ext = fileName.mid(dot + 1).toLower();
    if (ext == u"bmp") return PictureKind::Bmp;
    if (ext == u"jpg" || ext == u"jpeg") return PictureKind::Jpg;
    if (ext == u"png") return PictureKind::Png;
    if (ext == u"gif") return PictureKind::Gif;
    return std::nullopt;
}

std::vector<QString> PicturesInFolder(const QString& folder) {
    constexpr std::size_t kKinds = 4;
    std::array<std::vector<QString>, kKinds> byKind;
    if (folder.isEmpty()) return {}; // never the working folder
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names)
        if (const std::optional<PictureKind> kind = PictureKindOf(name))
            byKind[static_cast<std::size_t>(*kind)].push_back(name);
    std::vector<QString> ordered;
    // The reserve uses the total file count, an upper bound on the pictures kept.
    ordered.reserve(static_cast<std::size_t>(names.size()));
    for (std::vector<QString>& kind : byKind) {
        std::sort(kind.begin(), kind.end(), NameLess);
        ordered.insert(ordered.end(), kind.begin(), kind.end());
    }
    return ordered;
}

namespace {

// Whether mode shows the pictures of the folder at index.
bool Considered(const std::vector<QString>& folders, std::size_t index, ViewMode mode) {
    switch (mode.GetKind()) {
    case ViewMode::Kind::All: return true;
    // Only marked entries, the user's folders, are considered.
    case ViewMode::Kind::UserFolders: return HasUserMarker(folders[index]);
    case ViewMode::Kind::Folder: {
        const auto chosen = static_cast<std::size_t>(mode.FolderIndex());
        // The same folder added twice lists twice, as the list holds it twice.
        return chosen < folders.size() &&
               WithoutUserMarker(folders[index]) == WithoutUserMarker(folders[chosen]);
    }
    }
    return false;
}

} // namespace

std::vector<QString> ListPictures(const std::vector<QString>& folders, ViewMode mode) {
    std::vector<QString> paths;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (!Considered(folders, i, mode)) continue;
        // Files are read from the marker-free path, but each listed path is built from the stored
        // folder, so it keeps the marker.
        for (const QString& name : PicturesInFolder(WithoutUserMarker(folders[i])))
            paths.push_back(PictureInFolder(folders[i], name));
    }
    return paths;
}

} // namespace gallery
