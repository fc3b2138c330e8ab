#pragma once
// Which pictures the gallery lists, and in what order.
#include <QString>

#include <optional>
#include <vector>

namespace gallery {

// What the category list has chosen: every picture, only those of the user's own folders,
// or those of one folder of the folder list. Its code is the category entry's number: 0 all,
// 1 the user's folders, k + 2 folder k.
class ViewMode {
public:
    enum class Kind { All, UserFolders, Folder };

    ViewMode() = default;
    static ViewMode All() { return ViewMode(Kind::All, 0); }
    static ViewMode UserFolders() { return ViewMode(Kind::UserFolders, 0); }
    static ViewMode OfFolder(int index) { return ViewMode(Kind::Folder, index); }
    // The mode of a code; nothing for a negative code.
    static std::optional<ViewMode> FromCode(int code);

    Kind GetKind() const { return kind_; }
    // Kind::Folder: the folder's index in the folder list.
    int FolderIndex() const { return folder_; }
    int Code() const;
    bool operator==(const ViewMode&) const = default;

private:
    ViewMode(Kind kind, int folder) : kind_(kind), folder_(folder) {}
    Kind kind_ = Kind::All;
    int folder_ = 0;
};

// The kinds of picture file the gallery lists, in listing order.
enum class PictureKind { Bmp, Jpg, Png, Gif };

// The kind of a file by its extension, any case (".jpeg" counts as JPEG); nothing for
// other files.
std::optional<PictureKind> PictureKindOf(const QString& fileName);

// The pictures of the stored folders that mode shows, as stored paths (the stored folder
// string, "/", the file name). Folders are taken in list order; within a folder BMP files
// come first, then JPEG, PNG and GIF, each kind in name order (case-insensitive, then
// case-sensitive). Sub-folders and hidden files are not listed. A folder that does not
// exist contributes nothing.
std::vector<QString> ListPictures(const std::vector<QString>& folders, ViewMode mode);

// The pictures of one folder (already without marker) in listing order, as file names.
std::vector<QString> PicturesInFolder(const QString& folder);

} // namespace gallery
