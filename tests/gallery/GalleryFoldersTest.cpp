// The folder list: the user marker, loading and saving the settings file, the category
// names, and the rules of the folders dialog.
#include "gallery/GalleryFolders.h"
#include "gallery/FoldersEditor.h"
#include "gallery/Gallery.h"
#include "gallery/GalleryMarker.h"
#include "platform/ProfileFile.h"
#include "tests/common/ScriptedUi.h"
#include "tests/common/TestSupport.h"
#include "tests/gallery/GalleryFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using gallery::GalleryFolders;
using namespace galleryfixtures;

namespace {

// Turns a braced list into a std::vector, so it compares directly with Folders() and can sit in
// the case tables.
std::vector<QString> V(std::initializer_list<QString> list) {
    return list;
}

// A settings file and a clipart folder with three categories (made out of name order) and a
// stray file, in a temporary folder.
struct FolderFixture {
    QTemporaryDir dir;
    QString settings = dir.path() + "/config/label.ini";
    QString clipart = dir.path() + "/Clipart";
    FolderFixture() {
        // The folders are created out of name order; BuiltIn lists them in the order the loader is
        // expected to return.
        for (const char* name : {"people", "Animals", "music"})
            MakeFolder(clipart + '/' + name);
        // A file lying directly in the clipart folder is not a category, so BuiltIn leaves it out.
        WriteJunk(clipart + "/loose.png"); // no category
    }
    std::vector<QString> BuiltIn() const {
        return {clipart + "/Animals", clipart + "/music", clipart + "/people"};
    }
    // User folders come first and the built-in categories follow, matching the order Load gives.
    std::vector<QString> With(std::vector<QString> user) const {
        for (const QString& b : BuiltIn())
            user.push_back(b);
        return user;
    }
    GalleryFolders Load() const { return GalleryFolders::LoadFolders(settings, clipart); }
    // Reads back every key of the "gallery" section as key=value, in the order KeyNames returns
    // them. The tests compare the whole section, not single keys.
    QStringList Section() const {
        const ProfileFile file(settings);
        QStringList lines;
        for (const QString& key : file.KeyNames(QStringLiteral("gallery")))
            lines << key + '=' + file.GetString(QStringLiteral("gallery"), key, {}, 8192);
        return lines;
    }
};

} // namespace

TEST(GalleryMarker, OnlyTheMarkerAtTheEndOfTheFolderIsRemoved) {
    const struct {
        const char* stored;
        const char* file;
    } cases[] = {
        {"/home/a/Pics-USER/x.png", "/home/a/Pics/x.png"},
        {"/home/a/my-USERS/x.png", "/home/a/my-USERS/x.png"},
        {"/home/a/my-USERS-USER/x.png", "/home/a/my-USERS/x.png"},
        {"/a-USER/b-USER/x.png", "/a-USER/b/x.png"},
        {"/a-USER/b/x-USER.png", "/a-USER/b/x-USER.png"},
        {"/-USER/x.png", "/x.png"},
        {"/usr/share/vellumark/Clipart/Music/x.png", "/usr/share/vellumark/Clipart/Music/x.png"},
    };
    // Only a "-USER" that ends the folder part, just before the last slash, is removed. "my-USERS"
    // keeps its text, and a marker in an earlier folder or in the file name stays. "/-USER/x.png"
    // becomes "/x.png", and the unmarked clipart path comes back as stored.
    for (const auto& c : cases)
        EXPECT_EQ(gallery::PicturePath(c.stored), QString(c.file)) << c.stored;
    EXPECT_EQ(gallery::WithoutUserMarker("/home/a/my-USERS"), QString("/home/a/my-USERS"));
    // Only the last marker is taken off, so a doubled one leaves one behind.
    EXPECT_EQ(gallery::WithoutUserMarker("/home/a-USER-USER"), QString("/home/a-USER"));
}

TEST(GalleryFolders, CategoryNamesShowTheLastElementAndMarkUserFolders) {
    const struct {
        const char* stored;
        const char* name;
    } cases[] = {
        {"/home/a/Pics-USER", "-- Pics"},
        {"/-USER", "-- /"},
        {"/usr/share/vellumark/Clipart/Music", "Music"},
        {"/home/a/my-USERS-USER", "-- my-USERS"},
        {"/home/a/my-USERS", "my-USERS"},
        {"/media/x/", "/media/x/"},
    };
    // A marked folder shows "-- " and its last element, and "/-USER" shows "-- /". Unmarked
    // folders show their last element, while a path ending in a slash is shown as stored.
    for (const auto& c : cases)
        EXPECT_EQ(gallery::DisplayName(c.stored), QString(c.name)) << c.stored;
}

TEST(GalleryFolders, LoadPutsUserFoldersBeforeTheCategoriesAndSaveWritesThemBack) {
    FolderFixture f;
    WriteSettings(f.settings, {"foldernum=2", "folder0=/d/A-USER", "folder1=/e/B-USER"});
    const GalleryFolders loaded = f.Load();
    EXPECT_EQ(loaded.Folders(), f.With({"/d/A-USER", "/e/B-USER"}));
    ASSERT_TRUE(loaded.SaveFolders(f.settings, f.clipart).Ok());
    // foldernum counts only the saved user folders; the clipart categories are not written.
    EXPECT_EQ(f.Section(), QStringList({"foldernum=2", "folder0=/d/A-USER", "folder1=/e/B-USER"}));
    // Loading the saved file gives a list equal to the first one, so save and load round-trip.
    EXPECT_EQ(f.Load(), loaded);
}

TEST(GalleryFolders, LoadEdgeCases) {
    // A path over 600 characters long, to show the value is read back whole.
    const QString longPath = "/deep/" + QString(600, 'x') + "-USER";
    const struct {
        const char* what;
        QStringList lines; // empty: no settings file
        std::vector<QString> user;
    } cases[] = {
        {"no settings file", {}, {}},
        {"no foldernum", {"folder0=/a-USER"}, {}},
        {"foldernum 0", {"foldernum=0", "folder0=/a-USER"}, {}},
        {"negative foldernum", {"foldernum=-2", "folder0=/a-USER"}, {}},
        {"foldernum not a number", {"foldernum=many", "folder0=/a-USER"}, {}},
        {"gaps are skipped",
         {"foldernum=3", "folder0=/a-USER", "folder2=/c-USER"},
         V({"/a-USER", "/c-USER"})},
        {"keys past foldernum are not read",
         {"foldernum=1", "folder0=/a-USER", "folder1=/b-USER"},
         V({"/a-USER"})},
        {"empty values are skipped",
         {"foldernum=2", "folder0=", "folder1=/b-USER"},
         V({"/b-USER"})},
        {"a folder without the marker loads", {"foldernum=1", "folder0=/plain"}, V({"/plain"})},
        {"a long path is read whole", {"foldernum=1", "folder0=" + longPath}, V({longPath})},
    };
    // Each case gets a fresh fixture, so one case's settings file never carries into the next. An
    // empty line list writes no file at all.
    for (const auto& c : cases) {
        FolderFixture f;
        if (!c.lines.isEmpty()) WriteSettings(f.settings, c.lines);
        EXPECT_EQ(f.Load().Folders(), f.With(c.user)) << c.what;
    }
}

TEST(GalleryFolders, SavingRenumbersAndKeepsOnlyFoldersOutsideTheClipartFolder) {
    FolderFixture f;
    // folder1 is absent and folder3 lies inside the clipart folder. Saving drops the latter,
    // closes the gap and numbers the kept folders from 0.
    WriteSettings(f.settings, {"foldernum=4", "folder0=/a-USER", "folder2=/outside",
                               "folder3=" + f.clipart + "/people"});
    const GalleryFolders loaded = f.Load();
    ASSERT_TRUE(loaded.SaveFolders(f.settings, f.clipart).Ok());
    // The built-in categories are found again at every start, never saved.
    EXPECT_EQ(f.Section(), QStringList({"foldernum=2", "folder0=/a-USER", "folder1=/outside"}));
}

TEST(GalleryFolders, AnExistingFileIsNoFolderAndAMissingPathIsKept) {
    FolderFixture f;
    GalleryFolders list;
    // A path that exists as a file is refused. A path that does not exist is accepted, and so is
    // one that merely ends in the marker inside the clipart folder.
    EXPECT_FALSE(list.AddFolder(f.clipart + "/loose.png"));
    EXPECT_TRUE(list.AddFolder(f.dir.path() + "/gone"));
    EXPECT_TRUE(list.AddFolder(f.clipart + "/music-USER"));
    EXPECT_EQ(list.Folders(), V({f.dir.path() + "/gone", f.clipart + "/music-USER"}));
}

TEST(GalleryFolders, MissingClipartFolderGivesNoCategories) {
    QTemporaryDir dir;
    WriteSettings(dir.path() + "/label.ini", {"foldernum=1", "folder0=/a-USER"});
    EXPECT_EQ(
        GalleryFolders::LoadFolders(dir.path() + "/label.ini", dir.path() + "/Clipart").Folders(),
        V({"/a-USER"}));
}

TEST(GalleryFolders, AFailedSaveIsReportedAndLeavesTheFileAndTheGalleryAsTheyWere) {
    FolderFixture f;
    WriteSettings(f.settings, {"foldernum=1", "folder0=/a-USER"});
    const QByteArray before = testsupport::ReadAll(f.settings);
    Gallery gallery(f.settings, f.clipart);
    gallery.LoadFolders();
    const GalleryFolders shown = gallery.Folders();
    // A value with a line break could not be read back as written: the write is refused.
    const Result<> refused = gallery.ApplyFolders(GalleryFolders(f.With({"/a\nb-USER"})));
    EXPECT_FALSE(refused.Ok());
    EXPECT_FALSE(refused.Error().isEmpty());
    EXPECT_EQ(gallery.Folders(), shown);
    EXPECT_EQ(testsupport::ReadAll(f.settings), before);

    // A settings file whose folder cannot be made: the parent is a file.
    Gallery blocked(f.clipart + "/loose.png/label.ini", f.clipart);
    blocked.LoadFolders();
    const GalleryFolders blockedShown = blocked.Folders();
    EXPECT_FALSE(blocked.ApplyFolders(GalleryFolders(V({"/new-USER"}))).Ok());
    EXPECT_EQ(blocked.Folders(), blockedShown);
}

TEST(GalleryFolders, ApplyingSavesShowsAndKeepsTheChosenFolderCategory) {
    FolderFixture f;
    WriteSettings(f.settings, {"foldernum=1", "folder0=/a-USER"});
    Gallery gallery(f.settings, f.clipart);
    gallery.LoadFolders();
    // With one user folder, music is folder 2 (Animals 1, people 3). After applying two user
    // folders, music becomes folder 3 and category row 5 (two views plus 3), and the chosen mode
    // moves with it.
    gallery.SetViewMode(gallery::ViewMode::OfFolder(2)); // music
    ASSERT_TRUE(gallery.ApplyFolders(GalleryFolders(f.With({"/b-USER", "/a-USER"}))).Ok());
    EXPECT_EQ(gallery.GetViewMode(), gallery::ViewMode::OfFolder(3));
    EXPECT_EQ(gallery.Categories()[5].name, QString("music"));
    EXPECT_EQ(f.Section(), QStringList({"foldernum=2", "folder0=/b-USER", "folder1=/a-USER"}));
    // A chosen folder that is gone leaves every picture shown.
    gallery.SetViewMode(gallery::ViewMode::OfFolder(0));
    ASSERT_TRUE(gallery.ApplyFolders(GalleryFolders(f.With({"/a-USER"}))).Ok());
    EXPECT_EQ(gallery.GetViewMode(), gallery::ViewMode::All());
}

TEST(GalleryFolders, CategoryListNamesEveryFolderAfterTheTwoViews) {
    FolderFixture f;
    WriteSettings(f.settings, {"foldernum=2", "folder0=/d/Pics-USER", "folder1=/-USER"});
    Gallery gallery(f.settings, f.clipart);
    gallery.LoadFolders();
    QStringList names;
    std::vector<int> codes;
    for (const Gallery::Category& c : gallery.Categories()) {
        names << c.name;
        codes.push_back(c.mode.Code());
    }
    EXPECT_EQ(names, QStringList({"View All Images", "View My Images Only", "-- Pics", "-- /",
                                  "Animals", "music", "people"}));
    // Each category's code equals its row: 0 and 1 are the two views, and folder i has code i + 2.
    EXPECT_EQ(codes, std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
}

// --- the folders dialog's rules ---------------------------------------------------------

TEST(FoldersEditor, AddedFoldersGoBeforeTheCategoriesAndShowWithoutMarkerInNameOrder) {
    QTemporaryDir dir;
    const QString z = dir.path() + "/z/B", c = dir.path() + "/c/A";
    MakeFolder(z);
    MakeFolder(c);
    // Only "/old-USER" carries the marker, so it is the only row shown. The hand-edited and
    // clipart entries are kept but hidden.
    FoldersEditor editor(GalleryFolders(V({"/old-USER", "/hand-edited", "/clip/Animals"})));
    EXPECT_EQ(editor.Rows(), QStringList({"/old"})); // a folder without marker is not shown
    testsupport::ScriptedUi ui;
    // Each chosen folder gets the marker and goes after the existing user folders, ahead of the
    // unmarked entries; "/" becomes "/-USER".
    ui.AnswerFolder(z).AnswerFolder(c).AnswerFolder("/");
    EXPECT_EQ(editor.AddFolder(), z);
    EXPECT_EQ(editor.AddFolder(), c);
    EXPECT_EQ(editor.AddFolder(), QString("/"));
    EXPECT_EQ(editor.Folders().Folders(), V({"/old-USER", z + "-USER", c + "-USER", "/-USER",
                                             "/hand-edited", "/clip/Animals"}));
    // Rows are sorted by name, whatever the order the folders were added in.
    EXPECT_EQ(editor.Rows(), QStringList({"/", "/old", c, z}));
    EXPECT_EQ(ui.Summary(), std::vector<std::string>(3, "folder|Choose folder"));

    EXPECT_TRUE(editor.RemoveRow(c));
    EXPECT_EQ(editor.Folders().Folders(),
              V({"/old-USER", z + "-USER", "/-USER", "/hand-edited", "/clip/Animals"}));
    // An entry that is not shown as a row cannot be removed.
    EXPECT_FALSE(editor.RemoveRow("/hand-edited"));
}

TEST(FoldersEditor, CancelAFileOrNothingAddsNothingButAFolderTwiceIsAddedTwice) {
    QTemporaryDir dir;
    WriteJunk(dir.path() + "/file.txt");
    FoldersEditor editor(GalleryFolders(V({"/clip/Animals"})));
    testsupport::ScriptedUi ui;
    // A cancel and a file add nothing. The folder given with and without a trailing slash adds the
    // same marked entry both times, so the entry appears twice.
    ui.AnswerFolder(std::nullopt).AnswerFolder(dir.path() + "/file.txt");
    ui.AnswerFolder(dir.path()).AnswerFolder(dir.path() + "/");
    EXPECT_FALSE(editor.AddFolder());
    EXPECT_FALSE(editor.AddFolder());
    EXPECT_TRUE(editor.AddFolder());
    EXPECT_TRUE(editor.AddFolder());
    EXPECT_EQ(editor.Folders().Folders(),
              V({dir.path() + "-USER", dir.path() + "-USER", "/clip/Animals"}));
    EXPECT_EQ(editor.Rows(), QStringList({dir.path(), dir.path()}));
    // Removing a duplicated row takes out just one of the two entries.
    EXPECT_TRUE(editor.RemoveRow(dir.path()));
    EXPECT_EQ(editor.Rows(), QStringList({dir.path()}));
}
