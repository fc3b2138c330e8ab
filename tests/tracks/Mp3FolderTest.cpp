// Folder scans: which files count, the order they come in, sub-folders, and the limits.
#include "tracks/Mp3Folder.h"
#include "platform/TextCodec.h"
#include "tests/common/TestSupport.h"
#include "tests/tracks/Mp3Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace mp3fixtures;

namespace {

class Mp3Folder : public ::testing::Test {
protected:
    // The folder must exist before any helper writes into it.
    void SetUp() override { ASSERT_TRUE(root.isValid()); }
    // An MP3 file titled after its relative path.
    void Mp3(const QString& relative) {
        const QString path = root.path() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(QFileInfo(path).path(), QFileInfo(path).fileName(),
                  TaggedMp3(QStringLiteral("1"), relative, {}, {}, {}));
    }
    void Other(const QString& relative) {
        const QString path = root.path() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(QFileInfo(path).path(), QFileInfo(path).fileName(), "text");
    }
    // The scan's files relative to the root.
    std::vector<QString> Scan(bool recursive) {
        // A failed scan is recorded as a non-fatal failure with its message and gives an empty
        // list. Paths come back relative to the root, with '/' separators.
        const Result<std::vector<QString>> files = mp3folder::Scan(root.path(), recursive);
        EXPECT_TRUE(files) << files.Error().toStdString();
        std::vector<QString> out;
        if (files)
            for (const QString& f : *files)
                out.push_back(QDir(root.path()).relativeFilePath(f));
        return out;
    }

    QTemporaryDir root;
};

} // namespace

TEST(Mp3Names, TheLastThreeCharactersDecideInAnyCase) {
    for (const char* name : {"a.mp3", "track.MP3", "x.Mp3", "mp3", "songmp3"})
        EXPECT_TRUE(mp3folder::IsMp3Name(QString::fromUtf8(name))) << name;
    for (const char* name : {"a.mp4", "a.mp3.txt", "mp", ""})
        EXPECT_FALSE(mp3folder::IsMp3Name(QString::fromUtf8(name))) << name;
}

TEST(Mp3Names, NamesSortWithoutCaseThenWithIt) {
    std::vector<QString> names = testsupport::Strings(
        {"b.mp3", "B.mp3", "a.mp3", "C.mp3", "_x.mp3", "A10.mp3", "a2.mp3", "Zed", "ábc.mp3"});
    std::sort(names.begin(), names.end(), mp3folder::NameLess);
    // Digits compare as characters, not numbers, so A10 comes before a2. Names equal apart from
    // case put the capital first, B.mp3 before b.mp3, and ábc.mp3 sorts after every ASCII name.
    EXPECT_EQ(names, testsupport::Strings({"_x.mp3", "a.mp3", "A10.mp3", "a2.mp3", "B.mp3", "b.mp3",
                                           "C.mp3", "Zed",
                                           "ábc.mp3"})); // letters compare by their capitals' codes
}

TEST_F(Mp3Folder, SubFolderFilesComeWhereTheirNameFalls) {
    Mp3(QStringLiteral("b.mp3"));
    Mp3(QStringLiteral("A.MP3"));
    Mp3(QStringLiteral("a.mp3"));
    Mp3(QStringLiteral("Beta/one.mp3"));
    Mp3(QStringLiteral("Beta/deeper/two.mp3"));
    Mp3(QStringLiteral("Beta/Zero.mp3"));
    Mp3(QStringLiteral("c.mp3"));
    Other(QStringLiteral("cover.jpg"));
    Other(QStringLiteral("aa/readme.txt"));

    // Without recursion only top-level MP3 files appear: cover.jpg and aa/readme.txt are left out.
    EXPECT_EQ(Scan(false), testsupport::Strings({"A.MP3", "a.mp3", "b.mp3", "c.mp3"}));
    // Sub-folder files sort by their whole relative path, so Beta/ falls between b.mp3 and c.mp3.
    // Inside Beta, deeper/two comes before one, which comes before Zero.
    EXPECT_EQ(Scan(true), testsupport::Strings({"A.MP3", "a.mp3", "b.mp3", "Beta/deeper/two.mp3",
                                                "Beta/one.mp3", "Beta/Zero.mp3", "c.mp3"}));

    const Result<std::vector<TrackEntry>> rows = mp3folder::Import(root.path(), true);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 7u);
    // Index 3 is the fourth file in recursive order. Its title is stored encoded and must be
    // decoded before comparing.
    EXPECT_EQ(textcodec::Decode((*rows)[3][TrackTitle]), QStringLiteral("Beta/deeper/two.mp3"));
    EXPECT_EQ((*rows)[3][TrackNumber], "1"); // as the tag stores it
}

TEST_F(Mp3Folder, TheSubFolderQuestionLooksBelowTheChosenFolderOnly) {
    Mp3(QStringLiteral("top.mp3"));
    Other(QStringLiteral("sub/notes.txt"));
    // Files at the top level never count; an MP3 file at any depth below does, and a folder named
    // like one does not.
    EXPECT_FALSE(mp3folder::HasMp3InSubfolders(root.path()));
    Mp3(QStringLiteral("sub/deep/deeper/x.MP3"));
    EXPECT_TRUE(mp3folder::HasMp3InSubfolders(root.path()));
    // A folder named like an MP3 file is no file.
    QTemporaryDir other;
    QDir(other.path()).mkpath(QStringLiteral("sub/folder.mp3"));
    EXPECT_FALSE(mp3folder::HasMp3InSubfolders(other.path()));
}

TEST_F(Mp3Folder, AFolderWithoutMp3FilesGivesNoRows) {
    Other(QStringLiteral("a.txt"));
    Mp3(QStringLiteral("sub/only.mp3"));
    // Import finds no MP3 file directly in root and succeeds with zero rows. Scan, on the other
    // hand, fails for a missing path and for a path that is a file.
    const Result<std::vector<TrackEntry>> rows = mp3folder::Import(root.path(), false);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
    EXPECT_FALSE(mp3folder::Scan(root.path() + QStringLiteral("/none"), false));
    EXPECT_FALSE(mp3folder::Scan(root.path() + QStringLiteral("/a.txt"), false));
}

TEST_F(Mp3Folder, LinkedFoldersAreReadOnceAndLoopsEnd) {
    Mp3(QStringLiteral("music/a.mp3"));
    // One link points back to root and another repeats music, yet the recursive scan must end and
    // list a.mp3 only once.
    ASSERT_TRUE(QFile::link(root.path(), root.path() + QStringLiteral("/music/loop")));
    ASSERT_TRUE(
        QFile::link(root.path() + QStringLiteral("/music"), root.path() + QStringLiteral("/same")));
    EXPECT_EQ(Scan(true), testsupport::Strings({"music/a.mp3"}));
    EXPECT_TRUE(mp3folder::HasMp3InSubfolders(root.path()));
}

TEST_F(Mp3Folder, MoreFilesThanAListingTakesAreRefused) {
    QDir().mkpath(root.path() + QStringLiteral("/many"));
    // The loop runs from 0 to kMaxImportRows inclusive, one empty file past the limit; the error
    // must name the limit.
    for (int i = 0; i <= kMaxImportRows; ++i)
        WriteFile(root.path() + QStringLiteral("/many"), QStringLiteral("%1.mp3").arg(i), {});
    const Result<std::vector<QString>> files = mp3folder::Scan(root.path(), true);
    ASSERT_FALSE(files);
    EXPECT_TRUE(files.Error().contains(QString::number(kMaxImportRows)));
}
