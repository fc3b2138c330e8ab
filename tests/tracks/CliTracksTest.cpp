// The batch tool's track import commands, run as a separate process the way scripts use it.
#include "tests/common/TestSupport.h"
#include "tests/tracks/Mp3Fixtures.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mp3fixtures;

namespace {

// Adds row parsing to testsupport::ProcessRun, whose status, out, err and Json() the tests use.
struct CliRun : testsupport::ProcessRun {
    // The rows as "number|title|artist|album|length" lines.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        // Reads the "rows" array of the command's JSON output; without that array there are no
        // rows.
        for (const QJsonValue& value : Json()[QStringLiteral("rows")].toArray()) {
            const QJsonObject row = value.toObject();
            QStringList cells;
            // The key order fixes the column order. A missing key gives an empty cell, so
            // "2|Second|||" is a row with only a number and a title.
            for (const char* key : {"number", "title", "artist", "album", "length"})
                cells << row[QLatin1String(key)].toString();
            rows.push_back(cells.join(u'|').toStdString());
        }
        return rows;
    }
};

// Puts the "tracks" command in front of the arguments, so each test passes only the subcommand and
// its operands.
CliRun Cli(const QStringList& args) {
    return {testsupport::RunProcess(QStringLiteral(VM_CLI_PATH),
                                    QStringList{QStringLiteral("tracks")} + args)};
}

class CliTracks : public ::testing::Test {
protected:
    // Path only names a file in the temporary folder; Write creates the file and returns its path.
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes) {
        return WriteFile(dir.path(), name, bytes);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(CliTracks, APlaylistGivesItsRowsNumberedWithoutPaddingAndSaysWhatIsMissing) {
    QDir(dir.path()).mkpath(QStringLiteral("lists"));
    QDir(dir.path()).mkpath(QStringLiteral("music"));
    Write(QStringLiteral("music/one.mp3"),
          TaggedMp3("7", "First", "Band", "Album", QStringLiteral("185000")));
    Write(QStringLiteral("lists/two.mp3"), TaggedMp3("9", "Second", "", "", ""));
    // The list mixes CRLF line ends, an #EXTINF line whose text is not used, a backslash path
    // relative to the list's folder, a blank line and an entry whose file does not exist.
    const QString list = Write(QStringLiteral("lists/mix.m3u"),
                               "#EXTM3U\r\n#EXTINF:185,Ignored - Text\r\n..\\music\\one.mp3\r\n"
                               "\r\ntwo.mp3\r\n../gone/Lost.mp3\r\n");
    const CliRun run = Cli({QStringLiteral("playlist"), list});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The numbers follow the list order (1, 2, 3) rather than the tags' TRCK, and are not padded.
    // 185000 ms shows as 3:05. The missing file still gets a row, titled after its file name.
    EXPECT_EQ(run.Rows(),
              (std::vector<std::string>{"1|First|Band|Album|3:05", "2|Second|||", "3|Lost|||"}));
    // The entry under ../gone sets "missing" to true.
    EXPECT_TRUE(run.Json()[QStringLiteral("missing")].toBool());
}

TEST_F(CliTracks, PlaylistsWithoutEntriesAndFilesThatAreNoPlaylists) {
    const struct {
        const char* name;
        QByteArray bytes;
        int status;
        const char* error; // in stderr when the command fails
    } cases[] = {
        {"empty.m3u", "", 0, nullptr},
        {"header.M3U", "#EXTM3U\r\n", 0, nullptr},
        {"list.txt", "a.mp3\n", 1, "Invalid Playlist"},
        {"list.m3u8", "a.mp3\n", 1, "Invalid Playlist"},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli({QStringLiteral("playlist"), Write(QLatin1String(c.name), c.bytes)});
        EXPECT_EQ(run.status, c.status) << c.name << run.err.toStdString();
        if (c.error) {
            EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        } else {
            EXPECT_TRUE(run.Rows().empty()) << c.name;
            EXPECT_FALSE(run.Json()[QStringLiteral("missing")].toBool()) << c.name;
        }
    }
    // A playlist that does not exist is a failure, status 1.
    EXPECT_EQ(Cli({QStringLiteral("playlist"), Path(QStringLiteral("none.m3u"))}).status, 1);
    // A wrong command line is one line on stderr, as with every other command.
    for (const QStringList& wrong :
         {QStringList{QStringLiteral("playlist")},
          QStringList{QStringLiteral("shuffle"), Path(QStringLiteral("empty.m3u"))},
          QStringList{QStringLiteral("folder"), dir.path(), QStringLiteral("--deep")}}) {
        const CliRun run = Cli(wrong);
        // A wrong command line exits with status 2, apart from the status 1 of a failed command.
        EXPECT_EQ(run.status, 2) << wrong.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

TEST_F(CliTracks, AFolderGivesItsFilesInNameOrderWithTheirTagsNumbers) {
    QDir(dir.path()).mkpath(QStringLiteral("Disc/b-sub"));
    Write(QStringLiteral("Disc/c.mp3"), TaggedMp3("3/12", "C", "", "", ""));
    Write(QStringLiteral("Disc/A.MP3"), TaggedMp3("1/12", "A", "", "", ""));
    Write(QStringLiteral("Disc/b-sub/x.mp3"), TaggedMp3("2/12", "X", "", "", ""));
    Write(QStringLiteral("Disc/notes.txt"), "not audio");
    const QString disc = Path(QStringLiteral("Disc"));

    const CliRun flat = Cli({QStringLiteral("folder"), disc});
    ASSERT_EQ(flat.status, 0) << flat.err.toStdString();
    // Only files directly in Disc are listed, sorted without regard to case, so A.MP3 comes before
    // c.mp3, and notes.txt is skipped. Numbers keep the tag's text, "1/12", unlike playlist
    // numbering.
    EXPECT_EQ(flat.Rows(), (std::vector<std::string>{"1/12|A|||", "3/12|C|||"}));
    // Folder output has no "missing" key at all.
    EXPECT_FALSE(flat.Json().contains(QStringLiteral("missing")));

    const CliRun deep = Cli({QStringLiteral("folder"), disc, QStringLiteral("--recursive")});
    ASSERT_EQ(deep.status, 0) << deep.err.toStdString();
    // With --recursive, the sub-folder's file comes where "b-sub" falls, between A and c.
    EXPECT_EQ(deep.Rows(), (std::vector<std::string>{"1/12|A|||", "2/12|X|||", "3/12|C|||"}));

    QDir(dir.path()).mkpath(QStringLiteral("Empty/deep"));
    Write(QStringLiteral("Empty/deep/y.mp3"), TaggedMp3("1", "Y", "", "", ""));
    // MP3 files only below it, and no --recursive: none found.
    const CliRun empty = Cli({QStringLiteral("folder"), Path(QStringLiteral("Empty"))});
    // A folder without any MP3 file at its top level is a failure, status 1, with its message on
    // stderr only.
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(empty.err.contains("No Mp3 files found")) << empty.err.toStdString();
    EXPECT_TRUE(empty.out.isEmpty());
    EXPECT_EQ(Cli({QStringLiteral("folder"), Path(QStringLiteral("Nowhere"))}).status, 1);
}
