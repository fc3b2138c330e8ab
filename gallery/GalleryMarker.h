#pragma once
// The marker that sets the user's own gallery folders apart from the built-in clipart
// categories: a user folder is stored as its path followed by "-USER". The marker is part of
// the stored string only; reaching files removes it, and only at the very end of the
// folder, so a folder that really is named "my-USERS" or "a-USER/b" keeps its name.
#include <QString>

namespace gallery {

inline const QString kUserMarker = QStringLiteral("-USER");

// Whether a stored folder string is one of the user's folders.
inline bool HasUserMarker(const QString& folder) {
    return folder.endsWith(kUserMarker);
}

// The folder a stored folder string names: the marker at its end removed.
inline QString WithoutUserMarker(const QString& folder) {
    return HasUserMarker(folder) ? folder.chopped(kUserMarker.size()) : folder;
}

// A picture in a stored folder: folder + "/" + name (a root folder gets no second slash).
inline QString PictureInFolder(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The file a stored picture path names (a stored folder string, "/", the file name): the
// marker at the end of its folder part removed.
inline QString PicturePath(const QString& storedPath) {
    const qsizetype slash = storedPath.lastIndexOf(u'/');
    if (slash < 0) return storedPath;
    const QString folder = storedPath.left(slash);
    if (!HasUserMarker(folder)) return storedPath;
    return PictureInFolder(WithoutUserMarker(folder), storedPath.mid(slash + 1));
}

} // namespace gallery
