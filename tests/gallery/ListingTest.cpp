// Which pictures the gallery lists for each category, and in what order.
#include "gallery/Gallery.h"
#include "gallery/GalleryListing.h"
#include "gallery/GalleryMarker.h"
#include "tests/gallery/GalleryFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using gallery::ListPictures;
using gallery::ViewMode;
using namespace galleryfixtures;

namespace {

// Keeps only what follows the last '/', so "/tmp/x/a.png" becomes "a.png"; a path with no '/'
// gives lastIndexOf -1, plus 1 is 0, so the whole string is kept.
std::vector<QString> Names(const std::vector<QString>& paths) {
    std::vector<QString> names;
    for (const QString& p : paths)
        names.push_back(p.mid(p.lastIndexOf('/') + 1));
    return names;
}

// Turns the braced list into a std::vector so that EXPECT_EQ, which is a template, has a concrete
// type to compare the listing against.
std::vector<QString> V(std::initializer_list<QString> list) {
    return list;
}

} // namespace

// Within one kind, pictures come by name; across kinds, .bmp comes first, then .jpeg/.jpg, then
// .png, then .gif, whatever the order the files were written in.
TEST(GalleryListing, KindsComeInPatternOrderThenByName) {
    QTemporaryDir dir;
    for (const char* name : {"a.png", "b.jpg", "c.bmp"})
        WriteJunk(dir.path() + '/' + name);
    // Three files, one per kind, come back as bmp, jpg, png, which is the reverse of their name
    // order.
    EXPECT_EQ(Names(ListPictures({dir.path()}, ViewMode::All())), V({"c.bmp", "b.jpg", "a.png"}));

    // Extensions match in any case, and .jpeg, .JPEG and .Jpg sort as one kind; note.txt, "png",
    // ".hidden.png", tiff.tif and noext are not listed.
    QTemporaryDir mixed;
    for (const char* name :
         {"b.PNG", "a.png", "A.png", "B.png", "x.JPEG", "y.Jpg", "w.jpeg", "z.gif", "Z.GIF",
          "k.BMP", "note.txt", "png", ".hidden.png", "tiff.tif", "noext"})
        WriteJunk(mixed.path() + '/' + name);
    // A folder whose name ends in ".png" is not listed.
    MakeFolder(mixed.path() + "/folder.png"); // a folder, not a picture
    // Pictures in subfolders are not listed, so the listing does not descend.
    WriteJunk(mixed.path() + "/sub/deeper.png");
    // Equal names differing only in case keep capitals first: "A.png" before "a.png" and "Z.GIF"
    // before "z.gif".
    EXPECT_EQ(Names(ListPictures({mixed.path()}, ViewMode::All())),
              V({"k.BMP", "w.jpeg", "x.JPEG", "y.Jpg", "A.png", "a.png", "B.png", "b.PNG", "Z.GIF",
                 "z.gif"}));
}

TEST(GalleryListing, ViewModesChooseFolders) {
    QTemporaryDir dir;
    // u2 is named "my-USERS", so its listed form "my-USERS-USER" ends in the marker exactly once.
    const QString u1 = dir.path() + "/u1", u2 = dir.path() + "/my-USERS", c1 = dir.path() + "/c1";
    WriteJunk(u1 + "/one.png");
    WriteJunk(u2 + "/two.png"); // a real folder whose name holds the marker's letters
    WriteJunk(c1 + "/three.png");
    // Entries ending in "-USER" list the pictures of the folder without that ending, and each path
    // keeps the marker. "gone-USER" has no folder on disk and lists nothing; u1 appears both with
    // and without the marker.
    const std::vector<QString> folders = {u1 + "-USER", u2 + "-USER", c1, dir.path() + "/gone-USER",
                                          u1};
    const struct {
        int code;
        std::vector<QString> paths;
    } cases[] = {
        {0, {u1 + "-USER/one.png", u2 + "-USER/two.png", c1 + "/three.png", u1 + "/one.png"}},
        {1, {u1 + "-USER/one.png", u2 + "-USER/two.png"}},
        // Folder 0 and folder 4 are the same folder: both list.
        {2, {u1 + "-USER/one.png", u1 + "/one.png"}},
        {3, {u2 + "-USER/two.png"}},
        {4, {c1 + "/three.png"}},
        {5, {}},
        {6, {u1 + "-USER/one.png", u1 + "/one.png"}},
        {7, {}},
    };
    // Code 0 lists every folder in list order and code 1 only the marked ones. Codes 2 to 6 pick
    // folder code - 2, so code 5 is "gone-USER" and lists nothing, and code 7 is past the end and
    // lists nothing.
    for (const auto& c : cases)
        EXPECT_EQ(ListPictures(folders, *ViewMode::FromCode(c.code)), c.paths) << c.code;
    // A negative code gives no mode at all.
    EXPECT_FALSE(ViewMode::FromCode(-1));
}

TEST(GalleryListing, MyImagesOnlyWithoutUserFoldersListsNothingAndTheWorkerStaysIdle) {
    QTemporaryDir dir;
    WriteJunk(dir.path() + "/Clipart/Shapes/star.png");
    Gallery gallery(dir.path() + "/label.ini", dir.path() + "/Clipart");
    gallery.LoadFolders();
    int thumbnails = 0, done = 0;
    QObject::connect(&gallery, &Gallery::thumbnailChanged, [&] { ++thumbnails; });
    QObject::connect(&gallery, &Gallery::allThumbnailsDrawn, [&] { ++done; });
    // No folder has been set up in label.ini, so the user-folder mode has nothing to list.
    gallery.SetViewMode(ViewMode::UserFolders());
    EXPECT_EQ(gallery.PictureCount(), 0);
    gallery.SetViewMode(ViewMode::All());
    EXPECT_EQ(gallery.PictureCount(), 1);
    EXPECT_EQ(gallery.PictureName(0), QString("star.png"));
    // Switching back to All lists star.png from Clipart/Shapes and drawing ends once. The file
    // holds junk, so no thumbnailChanged fires and the thumbnail stays null.
    ASSERT_TRUE(SpinUntil([&] { return done == 1; }));
    EXPECT_EQ(thumbnails, 0); // the file does not decode
    EXPECT_TRUE(gallery.Thumbnail(0).isNull());
}

TEST(GalleryListing, SelectionAndDragNameThePicture) {
    QTemporaryDir dir;
    WriteJunk(dir.path() + "/Pics/a.png");
    // The settings name "Pics-USER", so the listed picture is reached through the "Pics" folder.
    WriteSettings(dir.path() + "/label.ini",
                  {"foldernum=1", "folder0=" + dir.path() + "/Pics-USER"});
    Gallery gallery(dir.path() + "/label.ini", dir.path() + "/Clipart");
    gallery.LoadFolders();
    gallery.Refresh();
    ASSERT_EQ(gallery.PictureCount(), 1);
    gallery.SetSelected(0);
    EXPECT_EQ(gallery.SelectedPath(), dir.path() + "/Pics-USER/a.png"); // marker kept
    // No drag has begun yet, so there is nothing to take.
    EXPECT_FALSE(gallery.TakeDrag());
    // Index 7 is past the single picture and starts no drag.
    gallery.BeginDrag(7);
    EXPECT_FALSE(gallery.Dragging());
    gallery.BeginDrag(0);
    EXPECT_TRUE(gallery.Dragging());
    EXPECT_EQ(gallery.DragPath(), dir.path() + "/Pics/a.png");      // marker removed
    EXPECT_EQ(gallery.TakeDrag(), dir.path() + "/Pics-USER/a.png"); // stored, as for the view
    EXPECT_FALSE(gallery.Dragging());
    // TakeDrag ends the drag, so a second take gives nothing.
    EXPECT_FALSE(gallery.TakeDrag());
}

// The view reaches every gallery path through PicturePath, so what a drop hands over must
// lead to the dragged file also when the folder's own name ends in the marker's letters.
TEST(GalleryListing, ADroppedPictureReachesItsFileWhateverItsFolderIsNamed) {
    // For "Pics-USER" the settings hold "Pics-USER-USER", and only one marker is removed, so the
    // file on disk is still found.
    for (const QString folder : {"Pics", "Pics-USER"}) {
        QTemporaryDir dir;
        const QString file = dir.path() + '/' + folder + "/a.png";
        WriteJunk(file);
        WriteSettings(dir.path() + "/label.ini",
                      {"foldernum=1", "folder0=" + dir.path() + '/' + folder + "-USER"});
        Gallery gallery(dir.path() + "/label.ini", dir.path() + "/Clipart");
        gallery.LoadFolders();
        gallery.Refresh();
        gallery.BeginDrag(0);
        EXPECT_EQ(gallery.DragPath(), file) << folder.toStdString();
        const std::optional<QString> dropped = gallery.TakeDrag();
        ASSERT_TRUE(dropped) << folder.toStdString();
        EXPECT_EQ(gallery::PicturePath(*dropped), file) << folder.toStdString();
    }
}
