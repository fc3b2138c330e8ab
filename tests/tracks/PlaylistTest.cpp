// M3U playlists: lines, extended information, where entries point, and the rows an import
// makes from real files.
#include "tracks/Playlist.h"
#include "platform/TextCodec.h"
#include "tests/common/TestSupport.h"
#include "tests/tracks/Mp3Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace mp3fixtures;

namespace {

// Parses the raw bytes and keeps only the entry list, so each case below compares just the paths
// found and not `hasLines` or the rest of the parse result.
std::vector<QString> Paths(const char* bytes) {
    return playlist::Parse(QByteArrayView(bytes)).paths;
}

} // namespace

// The cases show blank lines dropped, and one CR taken only when it comes just before the LF. In
// "a.mp3\r\r\nb.mp3" one CR stays, giving "a.mp3\r". They also show a leading byte order mark
// stripped, and every line starting with '#' skipped whether or not it has a comma. The same name
// given in UTF-8 or in 1252 bytes reads the same.
TEST(Playlist, LinesEntriesAndExtendedInformation) {
    const struct {
        const char* bytes;
        std::vector<QString> paths;
    } cases[] = {
        {"a.mp3\n\nsub\\b.mp3\n", testsupport::Strings({"a.mp3", "sub\\b.mp3"})},
        {"a.mp3\r\nb.mp3\r\n", testsupport::Strings({"a.mp3", "b.mp3"})}, // CR LF
        {"a.mp3\r\r\nb.mp3",
         testsupport::Strings({"a.mp3\r", "b.mp3"})}, // only the CR before the LF goes
        {"\xEF\xBB\xBF"
         "a.mp3",
         testsupport::Strings({"a.mp3"})}, // a byte order mark is no part of the name
        {"#EXTM3U\r\n#EXTINF:185,Artist - Song\r\n..\\music\\c.mp3\r\n",
         testsupport::Strings({"..\\music\\c.mp3"})},
        // The line after the information is the path, after blank and comment lines.
        {"#EXTM3U\n#EXTINF:1,x\n\n#EXTVLCOPT:start-time=3\nd.mp3\ne.mp3\n",
         testsupport::Strings({"d.mp3", "e.mp3"})},
        // Comment lines, and information without a comma, name no file.
        {"#EXTM3U\n#PLAYLIST:Road trip\n#EXTINF:185\nf.mp3\n# a comment\n",
         testsupport::Strings({"f.mp3"})},
        {"a.mp3\n#EXTINF:1,x\nb.mp3\n",
         testsupport::Strings({"a.mp3", "b.mp3"})}, // simple, with comments
        {"#EXTM3U\n", {}},
        {"#EXTM3U", {}},
        {"\n\n", {}},
        {"", {}},
        {"Caf\xC3\xA9.mp3\nCaf\xE9.mp3",
         testsupport::Strings({"Café.mp3", "Café.mp3"})}, // UTF-8 or 1252
    };
    for (const auto& c : cases)
        EXPECT_EQ(Paths(c.bytes), c.paths) << c.bytes;
    // `hasLines` tells an empty file from one of blank lines: "" has no line at all, while "\n"
    // has one empty line, though both give no paths.
    EXPECT_FALSE(playlist::Parse(QByteArrayView("")).hasLines);
    EXPECT_TRUE(playlist::Parse(QByteArrayView("\n")).hasLines);
}

// Each entry is taken relative to the playlist's folder, /music/lists, with backslashes read as
// slashes. "..\\music\\c.mp3" climbs to /music and then comes down to /music/music/c.mp3. Extra
// ".." stop at the root. Absolute, drive-letter and "c:g.mp3" entries are kept as written. A file
// URL is decoded, with %20 becoming a space.
TEST(Playlist, EntriesResolveAgainstThePlaylistsFolder) {
    const QString list = QStringLiteral("/music/lists/party.m3u");
    const struct {
        const char* entry;
        const char* path;
    } cases[] = {
        {"a.mp3", "/music/lists/a.mp3"}, // a bare name
        {"sub\\b.mp3", "/music/lists/sub/b.mp3"},
        {"sub/b.mp3", "/music/lists/sub/b.mp3"},
        {"..\\music\\c.mp3", "/music/music/c.mp3"},
        {"../../c.mp3", "/c.mp3"},
        {"..\\..\\..\\..\\c.mp3", "/c.mp3"}, // no higher than the root
        {"./d.mp3", "/music/lists/d.mp3"},
        {"/srv/audio/e.mp3", "/srv/audio/e.mp3"},
        {"C:\\Music\\f.mp3", "C:/Music/f.mp3"}, // a drive path is used as it is
        {"c:g.mp3", "c:g.mp3"},
        {"file:///srv/audio/h%20i.mp3", "/srv/audio/h i.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playlist::Resolve(QString::fromUtf8(c.entry), list), QString::fromUtf8(c.path))
            << c.entry;
}

// The title is the last path component after either kind of separator, with ".mp3" removed only in
// lower case. "a.mp3.mp3" gives "a", so the suffix comes off more than once, while "Tune.MP3"
// stays whole.
TEST(Playlist, MissingFilesAreTitledByTheirNameWithoutLowerCaseMp3) {
    EXPECT_EQ(playlist::MissingTitle(QStringLiteral("C:\\Music\\Song.mp3")),
              QStringLiteral("Song"));
    EXPECT_EQ(playlist::MissingTitle(QStringLiteral("sub/Tune.MP3")), QStringLiteral("Tune.MP3"));
    EXPECT_EQ(playlist::MissingTitle(QStringLiteral("a.mp3.mp3")), QStringLiteral("a"));
    EXPECT_EQ(playlist::MissingTitle(QStringLiteral("bare")), QStringLiteral("bare"));
}

// Case is ignored, but the whole extension must be m3u after a dot. "m3u8", a ".bak" after it, a
// bare "m3u" and the empty name are all refused.
TEST(Playlist, OnlyTheM3uExtensionIsAPlaylist) {
    for (const char* name : {"list.m3u", "LIST.M3U", "/a/b.M3u"})
        EXPECT_TRUE(playlist::HasPlaylistExtension(QString::fromUtf8(name))) << name;
    for (const char* name : {"list.txt", "list.m3u8", "m3u", "list.m3u.bak", ""})
        EXPECT_FALSE(playlist::HasPlaylistExtension(QString::fromUtf8(name))) << name;
}

// Each test gets a fresh temporary tree with lists, lists/sub and music folders. Playlists are
// written into lists, so relative entries resolve from there.
class PlaylistImport : public ::testing::Test {
protected:
    void SetUp() override {
        // Every path later builds on this tree, so the test stops here if the folder or its
        // subfolders cannot be made.
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("lists/sub")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("music")));
        lists = root.path() + QStringLiteral("/lists");
    }
    // Writes a playlist into lists and returns its full path, which is what `ImportFile` takes.
    QString List(const char* name, const QByteArray& text) {
        return WriteFile(lists, QString::fromUtf8(name), text);
    }

    QTemporaryDir root;
    QString lists;
};

// Rows are numbered 1 to 5 in playlist order, whatever the tags' track numbers ("9", "4/12"). A
// length tag of 185000 milliseconds shows as 3:05. The tag's title is used rather than the #EXTINF
// text "Someone - Something". The missing drive path and the missing relative entry both still
// give rows, titled by their file names, and they set `missing`.
TEST_F(PlaylistImport, RelativeClimbingAndMissingEntriesMakeNumberedRows) {
    WriteFile(lists, QStringLiteral("a.mp3"),
              TaggedMp3(QStringLiteral("9"), QStringLiteral("Alpha"), QStringLiteral("Band A"),
                        QStringLiteral("First"), QStringLiteral("185000")));
    WriteFile(lists + QStringLiteral("/sub"), QStringLiteral("b.mp3"),
              TaggedMp3(QStringLiteral("4/12"), QStringLiteral("Beta"), {}, {}, {}));
    WriteFile(root.path() + QStringLiteral("/music"), QStringLiteral("c.mp3"),
              TaggedMp3({}, QStringLiteral("Gamma"), {}, QStringLiteral("Third"), {}));
    const QString path =
        List("party.m3u", "#EXTM3U\r\n#EXTINF:185,Someone - Something\r\na.mp3\r\n\r\n"
                          "sub\\b.mp3\r\n#EXTINF:1,x\r\n..\\music\\c.mp3\r\nC:\\Music\\Gone.mp3\r\n"
                          "../music/lost.mp3\r\n");
    const Result<playlist::Import> imported = playlist::ImportFile(path);
    ASSERT_TRUE(imported) << imported.Error().toStdString();
    ASSERT_EQ(imported->rows.size(), 5u);
    const auto& rows = imported->rows;
    EXPECT_EQ(rows[0], (TrackEntry{{"1", "Alpha", "Band A", "3:05", "First"}}));
    EXPECT_EQ(rows[1], (TrackEntry{{"2", "Beta", "", "", ""}})); // renumbered
    EXPECT_EQ(rows[2], (TrackEntry{{"3", "Gamma", "", "", "Third"}}));
    EXPECT_EQ(rows[3], (TrackEntry{{"4", "Gone", "", "", ""}})); // missing: its file name
    EXPECT_EQ(rows[4], (TrackEntry{{"5", "lost", "", "", ""}}));
    EXPECT_TRUE(imported->missing);
}

// Empty, header-only and blank-only playlists give no rows and no missing flag. `hasLines` is true
// for all but the empty text, as in the parser test.
TEST_F(PlaylistImport, EmptyAndHeaderOnlyPlaylistsMakeNoRows) {
    for (const char* text : {"", "#EXTM3U\r\n", "\n\n"}) {
        const Result<playlist::Import> imported = playlist::ImportFile(List("x.m3u", text));
        ASSERT_TRUE(imported);
        EXPECT_TRUE(imported->rows.empty());
        EXPECT_FALSE(imported->missing);
        EXPECT_EQ(imported->hasLines, *text != '\0');
    }
}

// A file that is not there gives `CannotOpen`, and so does a named pipe, rather than the import
// blocking on it. A folder also fails.
TEST_F(PlaylistImport, UnreadableOrOversizedPlaylistsFailWithAMessage) {
    const Result<playlist::Import> missing =
        playlist::ImportFile(lists + QStringLiteral("/no.m3u"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.GetFailure().kind, Failure::Kind::CannotOpen);
    EXPECT_FALSE(playlist::ImportFile(lists));                // a folder
    const QString pipe = lists + QStringLiteral("/pipe.m3u"); // would wait for a writer
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(playlist::ImportFile(pipe).GetFailure().kind, Failure::Kind::CannotOpen);

    QByteArray many;
    // Runs from 0 to `kMaxImportRows` inclusive, so the playlist has one entry more than the
    // limit; with a limit of 3 it would hold x0.mp3 through x3.mp3.
    for (int i = 0; i <= kMaxImportRows; ++i)
        many += "x" + QByteArray::number(i) + ".mp3\n";
    const Result<playlist::Import> tooMany = playlist::ImportFile(List("many.m3u", many));
    ASSERT_FALSE(tooMany);
    EXPECT_TRUE(tooMany.Error().contains(QString::number(kMaxImportRows)));

    // Newlines alone would make no rows, so this failure can only come from the byte size, one
    // past `kMaxBytes`.
    const Result<playlist::Import> huge =
        playlist::ImportFile(List("huge.m3u", QByteArray(playlist::kMaxBytes + 1, '\n')));
    ASSERT_FALSE(huge);
    EXPECT_TRUE(huge.Error().contains(QStringLiteral("too large")));
}

// An entry whose file exists counts as present even when it is plain text or a folder. It gets a
// numbered row with every other field empty and leaves `missing` false, unlike missing files,
// which get a title.
TEST_F(PlaylistImport, AnExistingFileThatIsNoMp3GivesAnEmptyRow) {
    WriteFile(lists, QStringLiteral("notes.mp3"), "just text");
    const Result<playlist::Import> imported =
        playlist::ImportFile(List("x.m3u", "notes.mp3\nsub\n"));
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported->rows.size(), 2u);
    EXPECT_EQ(imported->rows[0], (TrackEntry{{"1", "", "", "", ""}}));
    EXPECT_EQ(imported->rows[1], (TrackEntry{{"2", "", "", "", ""}})); // a folder exists too
    EXPECT_FALSE(imported->missing);
}
