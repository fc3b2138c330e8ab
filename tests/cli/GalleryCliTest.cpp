// The batch tool's gallery commands, run as a separate process.
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using CliRun = testsupport::ProcessRun;

// Runs the batch tool built at VM_CLI_PATH as a child process and returns its exit status, output
// and error text.
CliRun Cli(const QStringList& args) {
    return testsupport::RunProcess(QStringLiteral(VM_CLI_PATH), args);
}

void Touch(const QString& path, const QByteArray& bytes = "x") {
    // Creates the parent folders first; callers always pass paths that contain a '/'.
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    testsupport::WriteAll(path, bytes);
}

QStringList Strings(const QJsonArray& array) {
    QStringList list;
    for (const QJsonValue& v : array)
        list << v.toString();
    return list;
}

// A settings folder with one user folder and a clipart folder with two categories.
struct GalleryTree {
    // Declared first because the path members below are initialised in declaration order from
    // dir.path().
    QTemporaryDir dir;
    QString config = dir.path() + "/config";
    QString clipart = dir.path() + "/Clipart";
    QString pics = dir.path() + "/my-USERS";
    GalleryTree() {
        Touch(config + "/label.ini",
              ("[gallery]\nfoldernum=1\nfolder0=" + pics + "-USER\n").toUtf8());
        Touch(pics + "/photo.JPEG");
        Touch(pics + "/art.bmp");
        Touch(clipart + "/Music/note.png");
        Touch(clipart + "/Music/drum.gif");
        Touch(clipart + "/Animals/cat.png");
    }
    QStringList Args(const QString& view = QString()) const {
        // The two folder options use the separate and the joined --name=value spellings, so both
        // forms are exercised.
        QStringList args{"gallery", "--config", config, "--clipart=" + clipart};
        if (!view.isEmpty()) args << "--view" << view;
        return args;
    }
};

} // namespace

TEST(GalleryCli, ListsTheFoldersWithTheirNamesAndThePicturesOfAViewMode) {
    GalleryTree t;
    const CliRun all = Cli(t.Args());
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    const QJsonArray folders = all.Json()["folders"].toArray();
    // One user folder plus two clipart categories: the user folder comes first, and the categories
    // follow by name, Animals before Music.
    ASSERT_EQ(folders.size(), 3);
    const struct {
        QString stored, name;
    } expected[] = {{t.pics + "-USER", "-- my-USERS"},
                    {t.clipart + "/Animals", "Animals"},
                    {t.clipart + "/Music", "Music"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(folders[i].toObject()["stored"].toString(), expected[i].stored);
        EXPECT_EQ(folders[i].toObject()["name"].toString(), expected[i].name);
    }
    // With no view, every picture is listed. note.png comes before drum.gif, so within a folder
    // the order is not by file name.
    EXPECT_EQ(
        Strings(all.Json()["pictures"].toArray()),
        QStringList({t.pics + "/art.bmp", t.pics + "/photo.JPEG", t.clipart + "/Animals/cat.png",
                     t.clipart + "/Music/note.png", t.clipart + "/Music/drum.gif"}));

    const struct {
        const char* view;
        QStringList pictures;
    } views[] = {
        {"1", {t.pics + "/art.bmp", t.pics + "/photo.JPEG"}},
        {"4", {t.clipart + "/Music/note.png", t.clipart + "/Music/drum.gif"}},
    };
    // Each view runs a fresh process and must list only the pictures of its own folder.
    for (const auto& v : views) {
        const CliRun r = Cli(t.Args(v.view));
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(Strings(r.Json()["pictures"].toArray()), v.pictures) << v.view;
    }
}

TEST(GalleryCli, BadCommandLinesAndMissingFoldersAreRefused) {
    GalleryTree t;
    // Command-line faults (an out-of-range or non-numeric view, an extra argument, an unknown
    // option, a thumbnail without a target) exit with 2. A folder that does not exist exits with
    // 1.
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {t.Args("5"), 2},
        {t.Args("-1"), 2},
        {t.Args("two"), 2},
        {{"gallery", "--config", t.dir.path() + "/nowhere"}, 1},
        {{"gallery", "--clipart", t.dir.path() + "/nowhere"}, 1},
        {{"gallery", "extra"}, 2},
        {{"gallery", "--zoom", "2"}, 2},
        {{"thumbnail", t.clipart + "/Music/note.png"}, 2},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        // Every refusal must write exactly one line to the error stream.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

TEST(GalleryCli, ThumbnailIsWrittenAsTheGalleryDrawsItAndJunkFailsWithoutTouchingTheTarget) {
    QTemporaryDir dir;
    QImage tall(200, 400, QImage::Format_RGB32);
    tall.fill(QColor(0, 128, 0));
    // A picture path is a file's own: a folder whose name ends like the marker keeps it.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/shots-USER"));
    ASSERT_TRUE(tall.save(dir.path() + "/shots-USER/tall.png"));
    const QString out = dir.path() + "/thumb.png";
    const CliRun ok = Cli({"thumbnail", dir.path() + "/shots-USER/tall.png", out});
    ASSERT_EQ(ok.status, 0) << ok.err.toStdString();
    const QImage thumb(out);
    // A 200x400 picture fitted into 75 rows scales by 0.1875, giving 37.5 columns. The checks
    // expect grey at the corner, green from column 31 to 67, and white just outside at 30 and 68.
    ASSERT_EQ(thumb.size(), QSize(100, 75));
    EXPECT_EQ(thumb.pixel(0, 0) & 0xffffff, 0xc0c0c0u);
    EXPECT_EQ(thumb.pixel(30, 37) & 0xffffff, 0xffffffu);
    EXPECT_EQ(thumb.pixel(31, 37) & 0xffffff, 0x008000u);
    EXPECT_EQ(thumb.pixel(67, 37) & 0xffffff, 0x008000u);
    EXPECT_EQ(thumb.pixel(68, 37) & 0xffffff, 0xffffffu);

    Touch(dir.path() + "/junk.png", "not a picture");
    // The earlier thumbnail is kept so the failed run can be shown to leave the bytes of out
    // untouched.
    const QByteArray before = testsupport::ReadAll(out);
    const CliRun bad = Cli({"thumbnail", dir.path() + "/junk.png", out});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(testsupport::ReadAll(out), before);
}
