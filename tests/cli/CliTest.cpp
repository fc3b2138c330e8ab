// The batch tool, driven as a separate process the way scripts use it.
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Result = testsupport::ProcessRun;

// Every batch-tool test reaches the tool through here. VM_CLI_PATH is pasted into QStringLiteral,
// so it must expand to a string literal fixed at build time. Just one test passes false for
// desktopSession.
Result RunCli(const QStringList& args, bool desktopSession = true) {
    return testsupport::RunProcess(QStringLiteral(VM_CLI_PATH), args, desktopSession);
}

// Built once, during static initialisation, from the test data folder. Most cases read this
// catalogue. The file-safety tests copy it and afterwards check that the copy still matches it
// byte for byte.
const QString kFixture = testsupport::DataPath(QStringLiteral("catalogue/defaults.ani"));

} // namespace

// Here the catalogue is given as two arguments. The next test uses the single --catalogue=file
// form, so both spellings are exercised.
TEST(Cli, TemplatesListsTheCatalogueInOrder) {
    const Result r = RunCli({QStringLiteral("templates"), QStringLiteral("--catalogue"), kFixture});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonArray list = r.Json()[QStringLiteral("templates")].toArray();
    // The fixture holds seven templates. Index 1 is the second in file order, so its id of 2 also
    // checks that the listing keeps the catalogue's order.
    ASSERT_EQ(list.size(), 7);
    const QJsonObject cd = list[1].toObject();
    EXPECT_EQ(cd[QStringLiteral("id")].toInt(), 2);
    EXPECT_EQ(cd[QStringLiteral("friendlyName")].toString(), QStringLiteral("CD front and back"));
    EXPECT_DOUBLE_EQ(cd[QStringLiteral("userWidth1")].toDouble(), 120.65);
    EXPECT_DOUBLE_EQ(cd[QStringLiteral("spineWidth2")].toDouble(), 6.5);
    EXPECT_EQ(cd.size(), 51); // every template field
}

// Label type 0 is the standard CD. It must give three pages, each starting empty, with the
// catalogue passed in its one-argument form.
TEST(Cli, NewStandardCdHasDiscBackAndFrontWithTheirDesignSizes) {
    const Result r = RunCli(
        {QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("--catalogue=") + kFixture});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonArray pages = r.Json()[QStringLiteral("pages")].toArray();
    ASSERT_EQ(pages.size(), 3);
    // One row per page, in the order the tool writes them. The disc page uses template 1, and both
    // covers share template 2 with different design sizes.
    struct Expect {
        int side, templateId, width, height;
    } expected[] = {{5, 1, 442, 442}, {1, 2, 460, 362}, {0, 2, 375, 375}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject page = pages[i].toObject();
        const QJsonObject design = page[QStringLiteral("design")].toObject();
        EXPECT_EQ(page[QStringLiteral("coverSide")].toInt(), expected[i].side);
        EXPECT_EQ(page[QStringLiteral("templateId")].toInt(), expected[i].templateId);
        EXPECT_EQ(page[QStringLiteral("labelType")].toInt(), 0);
        // -1 marks a page with no track listing. A new project has none, and every page's item
        // array is empty.
        EXPECT_EQ(page[QStringLiteral("trackListIndex")].toInt(), -1);
        EXPECT_EQ(page[QStringLiteral("backgroundColor")].toInt(), 0xFFFFFF);
        EXPECT_EQ(design[QStringLiteral("width")].toInt(), expected[i].width);
        EXPECT_EQ(design[QStringLiteral("height")].toInt(), expected[i].height);
        EXPECT_TRUE(page[QStringLiteral("items")].toArray().isEmpty());
    }
    // Of the pages, only the back cover's design is checked for a spine width; here it is 19.
    EXPECT_EQ(pages[1]
                  .toObject()[QStringLiteral("design")]
                  .toObject()[QStringLiteral("spineWidth")]
                  .toInt(),
              19);
}

// The GUI program, not the batch tool, is started with every variable that names a display or
// platform removed. It must stop with exit code 1 rather than abort.
TEST(Program, WithoutADisplayFailsWithOneLineInsteadOfAborting) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VM_PROGRAM_PATH), {});
    // Waiting at most 30 seconds turns a hang into a failure instead of a stuck test run.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(err.contains("needs a display")) << err.toStdString();
    // Exactly one newline on stderr means the failure is reported as a single line, with nothing
    // else printed around it.
    EXPECT_EQ(err.count('\n'), 1);
}

TEST(Cli, NewUsesTheShippedCatalogueByDefaultWithoutADisplay) {
    // No catalogue is named, so the shipped one is used, and false is passed for desktopSession.
    // Label type 2 gives two pages, the second 480 by 320 in its design.
    const Result r = RunCli({QStringLiteral("new"), QStringLiteral("2")}, false);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Any output on stderr in a successful run would break scripts that treat stderr as failure.
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString(); // stderr is for errors only
    const QJsonArray pages = r.Json()[QStringLiteral("pages")].toArray();
    ASSERT_EQ(pages.size(), 2);
    const QJsonObject wrap = pages[1].toObject()[QStringLiteral("design")].toObject();
    EXPECT_EQ(wrap[QStringLiteral("width")].toInt(), 480);
    EXPECT_EQ(wrap[QStringLiteral("height")].toInt(), 320);
}

// Each platform name is set while both display variables are gone. A tool that needed a display
// would fail here; the batch tool must still exit normally with 0 and print nothing on stderr.
TEST(Cli, NeedsNoDisplayWhateverPlatformTheSessionNames) {
    for (const char* platform : {"xcb", "wayland"}) {
        SCOPED_TRACE(platform);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(platform));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VM_CLI_PATH),
                {QStringLiteral("templates"), QStringLiteral("--catalogue"), kFixture});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(p.readAllStandardError().isEmpty());
    }
}

TEST(Cli, AResultThatCannotBeWrittenOutIsAFailure) {
    QProcess p;
    // Every write to /dev/full fails with "no space left on device". The JSON therefore cannot
    // reach stdout, and the tool must notice the failed write and exit with 1 instead of 0.
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(QStringLiteral(VM_CLI_PATH),
            {QStringLiteral("templates"), QStringLiteral("--catalogue"), kFixture});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(err.contains("output could not be written")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1);
}

TEST(Cli, BadCommandLinesFailWithOneLine) {
    QTemporaryDir dir;
    // A catalogue far larger than any settings file.
    const QString huge = dir.filePath(QStringLiteral("huge.ani"));
    testsupport::WriteAll(huge, "[LABEL1]\nDONTCHANGETHISID=1\n");
    // qint64{17} << 20 is 17 × 1,048,576 = 17,825,792 bytes, just past the 16 MB limit named in
    // the expected message. Resizing pads with zero bytes, so only the first two lines hold text.
    ASSERT_TRUE(QFile::resize(huge, qint64{17} << 20));
    struct Case {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{QStringLiteral("frobnicate")}, 2, "unknown command"},
        {{}, 2, "usage"},
        {{QStringLiteral("new"), QStringLiteral("4")}, 2, "bad label type"},
        {{QStringLiteral("new"), QStringLiteral("-1")}, 2, "unknown option"},
        {{QStringLiteral("new"), QStringLiteral("01")}, 2, "bad label type"},
        {{QStringLiteral("new")}, 2, "one label type"},
        {{QStringLiteral("templates"), QStringLiteral("--catalogue")}, 2, "needs a file"},
        {{QStringLiteral("templates"), QStringLiteral("--catalogue"), dir.filePath("none.ani")},
         1,
         "not found"},
        {{QStringLiteral("new"), QStringLiteral("1"), QStringLiteral("--catalogue"), dir.path()},
         1,
         "cannot read"},
        {{QStringLiteral("templates"), QStringLiteral("--catalogue"), huge}, 1, "16 MB"},
        {{QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("-o")},
         2,
         "needs a file name"},
        {{QStringLiteral("info")}, 2, "one label file"},
        {{QStringLiteral("info"), QStringLiteral("a.vlm"), QStringLiteral("-o"),
          QStringLiteral("b.vlm")},
         2,
         "only for new"},
        {{QStringLiteral("convert"), QStringLiteral("a.vlm")}, 2, "the file to write"},
        {{QStringLiteral("info"), dir.filePath("none.vlm"), QStringLiteral("--catalogue"),
          dir.filePath("none.ani")},
         1,
         "not found"},
        // The batch tool opens no window.
        {{QStringLiteral("view"), QStringLiteral("--new"), QStringLiteral("1")},
         2,
         "unknown option"},
        {{QStringLiteral("view"), QStringLiteral("a.vlm")}, 2, "unknown command"},
    };
    // Status 2 marks a command line the tool rejects; 1 marks a file that cannot be used. "4" and
    // "01" are refused as label types, while "-1" is taken for an option. A --catalogue that names
    // a folder cannot be read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status);
        // No case may leave anything on stdout, not even partial JSON.
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Only the status-1 cases are held to exactly one line of stderr; usage errors are checked
        // for their message alone.
        if (c.status == 1) {
            EXPECT_EQ(r.err.count(QByteArrayLiteral("\n")), 1);
        }
    }
}

namespace {

// A 3 x 2 PNG: opaque red, half-transparent blue, then a row of opaque green.
QString WritePicture(const QTemporaryDir& dir, const QString& name) {
    // Format_ARGB32 is not premultiplied, so each setPixel keeps its colour and alpha as given.
    // Pixel (2,0) is set fully transparent, so the top row ends in a pixel that should vanish on
    // white.
    QImage img(3, 2, QImage::Format_ARGB32);
    // The fill makes every pixel opaque green. The three setPixel calls then overwrite the top row
    // only, leaving the bottom row green.
    img.fill(qRgba(0, 255, 0, 255));
    img.setPixel(0, 0, qRgba(255, 0, 0, 255));
    img.setPixel(1, 0, qRgba(0, 0, 255, 128));
    img.setPixel(2, 0, qRgba(0, 0, 0, 0));
    const QString path = dir.filePath(name);
    img.save(path, "PNG");
    return path;
}

} // namespace

TEST(CliPicture, ReportsTheSizeAndWritesWhatDrawingShowsOnWhite) {
    QTemporaryDir dir;
    const QString picture = WritePicture(dir, QStringLiteral("p.png"));
    const QString out = dir.filePath(QStringLiteral("out.png"));
    const Result r = RunCli({QStringLiteral("picture"), picture, QStringLiteral("--png"), out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    const QJsonObject json = r.Json();
    EXPECT_EQ(json[QStringLiteral("valid")].toBool(), true);
    EXPECT_EQ(json[QStringLiteral("width")].toInt(), 3);
    EXPECT_EQ(json[QStringLiteral("height")].toInt(), 2);
    EXPECT_EQ(json[QStringLiteral("error")].toString(), QString());
    const QImage drawn(out);
    ASSERT_EQ(drawn.size(), QSize(3, 2));
    // OR-ing in 0xff000000 forces the alpha byte to opaque. Only the colour is then compared with
    // qRgb, whose alpha is always 255.
    EXPECT_EQ(drawn.pixel(0, 0) | 0xff000000u, qRgb(255, 0, 0));
    // Half-transparent blue over white: (255 x 127 + 0 x 128) / 256 and (255 x 127 + 255 x 128) /
    // 256.
    EXPECT_EQ(drawn.pixel(1, 0) | 0xff000000u, qRgb(126, 126, 254));
    // The fully transparent pixel lets the white background show through unchanged.
    EXPECT_EQ(drawn.pixel(2, 0) | 0xff000000u, qRgb(255, 255, 255));
    // (1,1) lies on the untouched bottom row and stays opaque green.
    EXPECT_EQ(drawn.pixel(1, 1) | 0xff000000u, qRgb(0, 255, 0));
}

TEST(CliPicture, FormatAndRotateOptions) {
    QTemporaryDir dir;
    // The name says JPEG, but WritePicture saves with an explicit "PNG" format, so the bytes on
    // disk are PNG.
    const QString picture = WritePicture(dir, QStringLiteral("p.jpg"));
    const QString out = dir.filePath(QStringLiteral("turned.png"));
    // Named and coded as JPEG, the PNG is still found by its content; a quarter turn is exact.
    const Result r =
        RunCli({QStringLiteral("picture"), picture, QStringLiteral("--format=3"),
                QStringLiteral("--rotate"), QStringLiteral("-90"), QStringLiteral("--png"), out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // A quarter turn swaps the sides: 3 × 2 becomes 2 × 3, and the reported size is the turned
    // one.
    EXPECT_EQ(r.Json()[QStringLiteral("width")].toInt(), 2);
    EXPECT_EQ(r.Json()[QStringLiteral("height")].toInt(), 3);
    const QImage drawn(out);
    ASSERT_EQ(drawn.size(), QSize(2, 3));
    EXPECT_EQ(drawn.pixel(0, 2) | 0xff000000u, qRgb(255, 0, 0)); // top-left went to bottom-left
}

TEST(CliPicture, SomethingElseIsNotAPicture) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    testsupport::WriteAll(text, "no picture here\n");
    const QString out = dir.filePath(QStringLiteral("never.png"));
    // A text file with a picture's extension and a path that does not exist must be refused in the
    // same way.
    for (const QString& path : {text, dir.filePath(QStringLiteral("missing.png"))}) {
        const Result r = RunCli({QStringLiteral("picture"), path, QStringLiteral("--png"), out});
        EXPECT_EQ(r.status, 1);
        // Unlike the other failures in this file, this one still prints JSON on stdout: valid
        // false, width 0 and a non-empty error, beside the single stderr line.
        EXPECT_EQ(r.Json()[QStringLiteral("valid")].toBool(), false);
        EXPECT_EQ(r.Json()[QStringLiteral("width")].toInt(), 0);
        EXPECT_FALSE(r.Json()[QStringLiteral("error")].toString().isEmpty());
        EXPECT_EQ(r.err.count(QByteArrayLiteral("\n")), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("not a picture"));
        // The --png target is never created when the input is not a picture.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(CliPicture, BadCommandLinesAreUsageErrors) {
    const QString p = QStringLiteral("picture");
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{p}, "one file name"},
        {{p, QStringLiteral("a.png"), QStringLiteral("b.png")}, "one file name"},
        {{p, QStringLiteral("a.png"), QStringLiteral("--format"), QStringLiteral("7")},
         "bad format code"},
        {{p, QStringLiteral("a.png"), QStringLiteral("--format=png")}, "bad format code"},
        {{p, QStringLiteral("a.png"), QStringLiteral("--rotate"), QStringLiteral("left")},
         "bad angle"},
        {{p, QStringLiteral("a.png"), QStringLiteral("--rotate=nan")}, "bad angle"},
        {{p, QStringLiteral("a.png"), QStringLiteral("--png")}, "needs a file name"},
        {{p, QStringLiteral("a.png"), QStringLiteral("--catalogue"), QStringLiteral("x.ani")},
         "not an option"},
        {{QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("--rotate"),
          QStringLiteral("90")},
         "only for picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = RunCli(c.args);
        // Every case is a usage error with status 2, nothing on stdout and one line on stderr.
        // Both "7" and the word "png" are refused as format codes, and --rotate is refused when
        // given to new.
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err.count(QByteArrayLiteral("\n")), 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
}

namespace {

// Takes args by value and appends the fixture catalogue, so callers can pass a braced list and get
// the extended copy back.
QStringList WithCatalogue(QStringList args) {
    return args << QStringLiteral("--catalogue") << kFixture;
}

// Files in the older format are kept under legacy/ in the test data.
QString Legacy(const char* name) {
    return testsupport::DataPath(QStringLiteral("legacy/") + name);
}

// The exact stderr text expected when info, convert, render or export-pdf is given a file that is
// neither a current label nor a recognised older one.
const char* const kOpenError = "File open error. File does not appear to be a valid label file.";

// Saves a new standard CD project as label and its first 200 bytes as cut; whether the
// batch tool saved it.
bool SaveNewProjectAndACutCopy(const QString& label, const QString& cut) {
    const QStringList args = {QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("-o"),
                              label};
    // If the save fails, false is returned before any cut copy is written, and the callers'
    // ASSERT_TRUE stops the test.
    if (RunCli(WithCatalogue(args)).status != 0) return false;
    // A new standard CD takes 4 + 3 × 140 = 424 bytes. Keeping 200 bytes, that is 4 + 140 + 56,
    // cuts the file inside the second page's block.
    testsupport::WriteAll(cut, testsupport::ReadAll(label).left(200));
    return true;
}

} // namespace

TEST(CliLabelFiles, NewWritesTheProjectThatInfoReadsBack) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("slim.vlm"));
    const Result made = RunCli(
        WithCatalogue({QStringLiteral("new"), QStringLiteral("1"), QStringLiteral("-o"), out}));
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    EXPECT_TRUE(made.err.isEmpty());
    // Two empty pages: the count, then a block and an item count each.
    EXPECT_EQ(QFile(out).size(), 4 + 2 * 140);
    const Result info = RunCli(WithCatalogue({QStringLiteral("info"), out}));
    ASSERT_EQ(info.status, 0) << info.err.toStdString();
    // info prints the very JSON that new printed, so what new reports is what the file holds.
    EXPECT_EQ(info.Json(), made.Json());
    EXPECT_EQ(info.Json()[QStringLiteral("pages")].toArray().size(), 2);
}

TEST(CliLabelFiles, ConvertTurnsAnOlderFileIntoOneThatOpens) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("converted.vlm"));
    const Result converted =
        RunCli(WithCatalogue({QStringLiteral("convert"), Legacy("standard-cd.legacy"), out}));
    ASSERT_EQ(converted.status, 0) << converted.err.toStdString();
    EXPECT_TRUE(converted.err.isEmpty());
    const QJsonArray pages = converted.Json()[QStringLiteral("pages")].toArray();
    ASSERT_EQ(pages.size(), 3);
    const QJsonArray back = pages[1].toObject()[QStringLiteral("items")].toArray();
    EXPECT_GE(back.size(), 5); // picture, title, two spine texts, listing
    EXPECT_EQ(pages[1].toObject()[QStringLiteral("spineTextsCreated")].toInt(), 1);
    // Reading the converted file back with info gives the JSON that convert printed.
    EXPECT_EQ(RunCli(WithCatalogue({QStringLiteral("info"), out})).Json(), converted.Json());

    // A current file is read and written again unchanged.
    const QString again = dir.filePath(QStringLiteral("again.vlm"));
    const Result rewritten = RunCli(WithCatalogue({QStringLiteral("convert"), out, again}));
    ASSERT_EQ(rewritten.status, 0) << rewritten.err.toStdString();
    // Converting a file already in the current format writes the same bytes again and reports the
    // same JSON.
    EXPECT_EQ(testsupport::ReadAll(again), testsupport::ReadAll(out));
    EXPECT_EQ(rewritten.Json(), converted.Json());

    // info does not take an older file for a label.
    const Result older = RunCli({QStringLiteral("info"), Legacy("dvd.legacy")});
    // info refuses an older file with status 1 and nothing on stdout, and its message points to
    // convert.
    EXPECT_EQ(older.status, 1);
    EXPECT_TRUE(older.out.isEmpty());
    EXPECT_TRUE(older.err.contains("convert")) << older.err.toStdString();
}

TEST(CliLabelFiles, DamagedFilesAreTheOpenErrorAndConvertWritesNothing) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.vlm"));
    ASSERT_EQ(RunCli(WithCatalogue(
                         {QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("-o"), good}))
                  .status,
              0);
    const QString cut = dir.filePath(QStringLiteral("cut.vlm"));
    // The same 200-byte cut as SaveNewProjectAndACutCopy makes: a file that begins like a label
    // but ends partway through its pages.
    testsupport::WriteAll(cut, testsupport::ReadAll(good).left(200));
    const QString existing = dir.filePath(QStringLiteral("existing.vlm"));
    // A file already at an output path shows that a failed convert leaves it as it was.
    testsupport::WriteAll(existing, "keep me");
    const QString fresh = dir.filePath(QStringLiteral("fresh.vlm"));

    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {WithCatalogue({QStringLiteral("info"), cut}), kOpenError},
        {WithCatalogue({QStringLiteral("convert"), cut, fresh}), kOpenError},
        {WithCatalogue({QStringLiteral("convert"), cut, existing}), kOpenError},
        // Without its [END] an older file is not recognised, and is no label either.
        {WithCatalogue({QStringLiteral("convert"), Legacy("no-end.legacy"), fresh}), kOpenError},
        {WithCatalogue({QStringLiteral("info"), dir.filePath(QStringLiteral("missing.vlm"))}),
         "Cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QByteArrayLiteral("\n")), 1) << r.err.toStdString();
        // Checked after every case: no failing command creates fresh.vlm or alters existing.vlm.
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_EQ(testsupport::ReadAll(existing), QByteArray("keep me"));
    }
}

TEST(CliRender, WritesThePageAsTheViewPaintsIt) {
    QTemporaryDir dir;
    const QString label = dir.filePath(QStringLiteral("cd.vlm"));
    ASSERT_EQ(RunCli(WithCatalogue(
                         {QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("-o"), label}))
                  .status,
              0);
    // Page 1 is the back cover; its design size sets the expected image sizes for every case
    // below.
    const QJsonObject back = RunCli(WithCatalogue({QStringLiteral("info"), label}))
                                 .Json()[QStringLiteral("pages")]
                                 .toArray()[1]
                                 .toObject()[QStringLiteral("design")]
                                 .toObject();
    const int W = back[QStringLiteral("width")].toInt(), H = back[QStringLiteral("height")].toInt();
    ASSERT_GT(W, 0);
    const QString png = dir.filePath(QStringLiteral("page.png"));

    const struct {
        QStringList extra;
        QSize size;
        int zoom;
    } cases[] = {
        {{}, QSize(W, H), 1},
        {{QStringLiteral("--zoom"), QStringLiteral("2")}, QSize(2 * W, 2 * H), 2},
        // A window: what a client area of that size shows, scrolled to the top-left corner.
        {{QStringLiteral("--width"), QString::number(W + 40), QStringLiteral("--height"),
          QString::number(H / 2)},
         QSize(W + 40, H / 2),
         1},
        {{QStringLiteral("--zoom"), QStringLiteral("32"), QStringLiteral("--width=1920"),
          QStringLiteral("--height=1080")},
         QSize(1920, 1080),
         32},
    };
    // Zoom multiplies the page size, so zoom 2 gives 2W × 2H. --width and --height instead fix the
    // image to a window of that size at the given zoom.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.join(' ').toStdString());
        // The old output is removed first, so each case proves that it wrote the file itself.
        QFile::remove(png);
        const Result r = RunCli(WithCatalogue(
            QStringList{QStringLiteral("render"), label, QStringLiteral("1"), png} + c.extra));
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QImage img(png);
        EXPECT_EQ(img.size(), c.size);
        EXPECT_EQ(r.Json()[QStringLiteral("width")].toInt(), c.size.width());
        EXPECT_EQ(r.Json()[QStringLiteral("height")].toInt(), c.size.height());
        EXPECT_EQ(r.Json()[QStringLiteral("zoom")].toInt(), c.zoom);
        EXPECT_EQ(r.Json()[QStringLiteral("coverSide")].toInt(), 1);
        // printScaleExponent appears only in --print renders, checked further down.
        EXPECT_FALSE(r.Json().contains(QStringLiteral("printScaleExponent")));
    }
    // At zoom 32 the window shows the page's top-left corner: white paper inside the border.
    EXPECT_EQ(QImage(png).pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(QImage(png).pixel(5, 5), qRgb(255, 255, 255));
    // The centring margin shows the outside colour.
    RunCli(WithCatalogue({QStringLiteral("render"), label, QStringLiteral("1"), png,
                          QStringLiteral("--width"), QString::number(W + 40)}));
    // With width W + 40 and no zoom, the page is centred with 20 spare pixels on each side. x = 5
    // therefore falls in the margin rather than on the page.
    EXPECT_EQ(QImage(png).pixel(5, 5), qRgb(225, 225, 253));

    // Print mode: the bitmap the print job sends to a 600 dpi printer, on white paper.
    const Result printed = RunCli(
        WithCatalogue({QStringLiteral("render"), label, QStringLiteral("0"), png,
                       QStringLiteral("--print"), QStringLiteral("--dpi"), QStringLiteral("600")}));
    ASSERT_EQ(printed.status, 0) << printed.err.toStdString();
    const QImage disc(png);
    // 120 mm at 600 dpi is 2835 pixels; the 442-unit disc doubles twice, since a third
    // doubling (3536 pixels square) would pass the 40,000,000-byte cap.
    EXPECT_EQ(printed.Json()[QStringLiteral("printScaleExponent")].toInt(), 2);
    // zoom is 2 raised to printScaleExponent: 2² = 4.
    EXPECT_EQ(printed.Json()[QStringLiteral("zoom")].toInt(), 4);
    EXPECT_EQ(disc.width(), printed.Json()[QStringLiteral("width")].toInt());
    // Print mode draws on white paper, so both a corner pixel and the centre of the empty disc
    // come out pure white.
    EXPECT_EQ(disc.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(disc.pixel(disc.width() / 2, disc.height() / 2), qRgb(255, 255, 255));
}

TEST(CliRender, BadCommandLinesAndDamagedFiles) {
    QTemporaryDir dir;
    const QString label = dir.filePath(QStringLiteral("cd.vlm"));
    const QString cut = dir.filePath(QStringLiteral("cut.vlm"));
    ASSERT_TRUE(SaveNewProjectAndACutCopy(label, cut));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const QString r = QStringLiteral("render");
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{r, label, QStringLiteral("0")}, 2, "render needs"},
        {{r, label, QStringLiteral("x"), png}, 2, "bad page number"},
        {{r, label, QStringLiteral("0"), png, QStringLiteral("--zoom"), QStringLiteral("3")},
         2,
         "bad zoom"},
        {{r, label, QStringLiteral("0"), png, QStringLiteral("--zoom"), QStringLiteral("64")},
         2,
         "bad zoom"},
        // A whole page at zoom 32 is hundreds of megapixels: a window of it is asked for.
        {WithCatalogue({r, label, QStringLiteral("0"), png, QStringLiteral("--zoom=32")}), 1,
         "give --width and --height"},
        {{r, label, QStringLiteral("0"), png, QStringLiteral("--print")}, 2, "--print needs --dpi"},
        {{r, label, QStringLiteral("0"), png, QStringLiteral("--dpi"), QStringLiteral("300")},
         2,
         "only for --print"},
        {{r, label, QStringLiteral("0"), png, QStringLiteral("--width"), QStringLiteral("-5")},
         2,
         "bad width"},
        {{QStringLiteral("info"), label, QStringLiteral("--zoom"), QStringLiteral("2")},
         2,
         "only for render"},
        {WithCatalogue({r, label, QStringLiteral("3"), png}), 1, "has no page 3"},
        {WithCatalogue({r, cut, QStringLiteral("0"), png}), 1, kOpenError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result res = RunCli(c.args);
        EXPECT_EQ(res.status, c.status);
        EXPECT_TRUE(res.out.isEmpty());
        EXPECT_TRUE(res.err.contains(c.message)) << res.err.toStdString();
        // No case, usage error or file failure, leaves a PNG behind. Zoom 3 and 64 are refused,
        // while 1, 2 and 32 render in the test above.
        EXPECT_FALSE(QFile::exists(png));
    }
}

TEST(CliExportPdf, PrintsEverySheetAndSaysWhereEachLabelWent) {
    // Stock with its paper: A4, portrait.
    const QString stock = testsupport::DataPath(QStringLiteral("catalogue/print.ani"));
    QTemporaryDir dir;
    const QString label = dir.filePath(QStringLiteral("cd.vlm"));
    // The label is made with the same stock catalogue that export-pdf is given, so both commands
    // see the same templates.
    ASSERT_EQ(RunCli({QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("-o"), label,
                      QStringLiteral("--catalogue"), stock})
                  .status,
              0);
    const QString pdf = dir.filePath(QStringLiteral("cd.pdf"));
    const Result r = RunCli({QStringLiteral("export-pdf"), label, pdf, QStringLiteral("--dpi"),
                             QStringLiteral("150"), QStringLiteral("--catalogue"), stock});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // A successful read-only open proves that the PDF was written.
    EXPECT_TRUE(QFile(pdf).open(QIODevice::ReadOnly));
    const QJsonArray sheets = r.Json()[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 2); // the covers share their sheet; the disc has its own
    const QJsonObject covers = sheets[0].toObject();
    EXPECT_EQ(covers[QStringLiteral("templateId")].toInt(), 2);
    EXPECT_EQ(covers[QStringLiteral("paperSize")].toInt(), 9);
    EXPECT_EQ(covers[QStringLiteral("orientation")].toInt(), 1);
    const QJsonArray placed = covers[QStringLiteral("labels")].toArray();
    ASSERT_EQ(placed.size(), 2);
    // The covers, pages 1 and 2, share the template-2 sheet in page order. The disc, page 0, is
    // alone on the template-1 sheet.
    EXPECT_EQ(placed[0].toObject()[QStringLiteral("page")].toInt(), 1);
    EXPECT_EQ(placed[1].toObject()[QStringLiteral("page")].toInt(), 2);
    EXPECT_DOUBLE_EQ(placed[1].toObject()[QStringLiteral("width")].toDouble(), 120.65);
    const QJsonObject disc = sheets[1].toObject()[QStringLiteral("labels")].toArray()[0].toObject();
    EXPECT_EQ(disc[QStringLiteral("page")].toInt(), 0);
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("templateId")].toInt(), 1);
}

TEST(CliExportPdf, BadCommandLinesAndFilesWriteNothing) {
    QTemporaryDir dir;
    const QString label = dir.filePath(QStringLiteral("cd.vlm"));
    const QString cut = dir.filePath(QStringLiteral("cut.vlm"));
    ASSERT_TRUE(SaveNewProjectAndACutCopy(label, cut));
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const QString stock = dir.filePath(QStringLiteral("stock.ani"));
    // The catalogue is copied so that one case can name the same file as both output and catalogue
    // without risking the fixture.
    ASSERT_TRUE(QFile::copy(kFixture, stock));
    const QString e = QStringLiteral("export-pdf");
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{e, label}, 2, "export-pdf needs"},
        {{e, label, pdf, QStringLiteral("--dpi"), QStringLiteral("10")}, 2, "bad resolution"},
        {{e, label, pdf, QStringLiteral("--dpi"), QStringLiteral("9999")}, 2, "bad resolution"},
        {{e, label, pdf, QStringLiteral("--zoom"), QStringLiteral("2")}, 2, "only for render"},
        {WithCatalogue({e, cut, pdf}), 1, kOpenError},
        {WithCatalogue({e, label, dir.filePath(QStringLiteral("no/such/folder.pdf"))}), 1,
         "cannot write"},
        // The PDF never goes over a file the command reads.
        {WithCatalogue({e, label, label}), 1, "is the label file"},
        {WithCatalogue({e, label, dir.filePath(QStringLiteral("./cd.vlm"))}), 1,
         "is the label file"},
        {{e, label, stock, QStringLiteral("--catalogue"), stock}, 1, "is the catalogue"},
    };
    // The label's bytes are recorded so that the end of the test can prove no case touched it.
    const QByteArray before = testsupport::ReadAll(label);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result res = RunCli(c.args);
        EXPECT_EQ(res.status, c.status);
        EXPECT_TRUE(res.out.isEmpty());
        EXPECT_TRUE(res.err.contains(c.message)) << res.err.toStdString();
        // Neither usage errors nor failures may leave a PDF at the usual output path.
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // Afterwards the label, and the catalogue copy named as an output, must both be byte-for-byte
    // unchanged.
    EXPECT_EQ(testsupport::ReadAll(label), before);
    EXPECT_EQ(testsupport::ReadAll(stock), testsupport::ReadAll(kFixture));
}

namespace {

// A 200 x 200 picture of noise, whose PNG is far larger than a small file size limit.
QString WriteNoise(const QTemporaryDir& dir, const QString& name) {
    QImage img(200, 200, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // A fixed multiply-add on an unsigned 32-bit seed wraps modulo 2³², so the same pixels
            // come out on every run. Noise like this compresses poorly, and the PNG ends up far
            // past 1024 bytes.
            seed = seed * 1664525u + 1013904223u;
            // seed >> 8 keeps the top 24 bits for red, green and blue. Format_RGB32 ignores the
            // top byte.
            img.setPixel(x, y, seed >> 8);
        }
    const QString path = dir.filePath(name);
    img.save(path, "PNG");
    return path;
}

} // namespace

TEST(CliFiles, AnOutputNeverReplacesAFileTheCommandReads) {
    QTemporaryDir dir;
    const QString label = dir.filePath(QStringLiteral("cd.vlm"));
    const QString stock = dir.filePath(QStringLiteral("stock.ani"));
    ASSERT_TRUE(QFile::copy(kFixture, stock));
    const QStringList withStock = {QStringLiteral("--catalogue"), stock};
    ASSERT_EQ(RunCli(QStringList{QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("-o"),
                                 label} +
                     withStock)
                  .status,
              0);
    // The older label's name contains a space, so output and input are also compared when a path
    // needs quoting.
    const QString older = dir.filePath(QStringLiteral("old label.legacy"));
    ASSERT_TRUE(QFile::copy(Legacy("standard-cd.legacy"), older));
    const QString picture = WritePicture(dir, QStringLiteral("p.png"));
    const QString also = dir.filePath(QStringLiteral("link.png"));
    // A symbolic link gives the picture a second name. Writing to the link would overwrite the
    // picture, so the tool must see through it.
    ASSERT_TRUE(QFile::link(picture, also));

    const struct {
        QStringList args;
        const char* what;
    } cases[] = {
        {QStringList{QStringLiteral("new"), QStringLiteral("1"), QStringLiteral("-o"), stock} +
             withStock,
         "the catalogue"},
        {QStringList{QStringLiteral("convert"), older, older} + withStock,
         "the file being converted"},
        {QStringList{QStringLiteral("convert"), label, dir.filePath(QStringLiteral("./cd.vlm"))} +
             withStock,
         "the file being converted"},
        {QStringList{QStringLiteral("convert"), older, stock} + withStock, "the catalogue"},
        {QStringList{QStringLiteral("render"), label, QStringLiteral("0"), label} + withStock,
         "the label file"},
        {QStringList{QStringLiteral("render"), label, QStringLiteral("0"), stock} + withStock,
         "the catalogue"},
        {{QStringLiteral("picture"), picture, QStringLiteral("--png"), also}, "the picture"},
        {{QStringLiteral("thumbnail"), picture, picture}, "the picture"},
    };
    const QByteArray labelBytes = testsupport::ReadAll(label);
    const QByteArray olderBytes = testsupport::ReadAll(older);
    const QByteArray pictureBytes = testsupport::ReadAll(picture);
    // Each case names as its output a file the same command reads, sometimes through "./" or a
    // link, and must fail with one line that names that role.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.what)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1);
        // Every input is re-read after each case and compared with its bytes from before.
        EXPECT_EQ(testsupport::ReadAll(label), labelBytes);
        EXPECT_EQ(testsupport::ReadAll(older), olderBytes);
        EXPECT_EQ(testsupport::ReadAll(picture), pictureBytes);
        EXPECT_EQ(testsupport::ReadAll(stock), testsupport::ReadAll(kFixture));
    }
}

TEST(CliFiles, PipesAndDevicesAreRefusedInsteadOfWaitedOn) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // mkfifo makes a named pipe. Opening one for reading blocks until a writer appears, so a tool
    // that opened it would wait forever.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString out = dir.filePath(QStringLiteral("out"));
    // /dev/zero never ends, so reading it whole would never finish either.
    for (const QString& input : {pipe, QStringLiteral("/dev/zero")}) {
        const QStringList cases[] = {
            WithCatalogue({QStringLiteral("info"), input}),
            WithCatalogue({QStringLiteral("convert"), input, out}),
            WithCatalogue({QStringLiteral("render"), input, QStringLiteral("0"), out}),
            WithCatalogue({QStringLiteral("export-pdf"), input, out}),
            {QStringLiteral("templates"), QStringLiteral("--catalogue"), input},
            {QStringLiteral("picture"), input},
            {QStringLiteral("thumbnail"), input, out},
        };
        for (const QStringList& args : cases) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const Result r = RunCli(args);
            EXPECT_EQ(r.status, 1); // -1 when it waited on the pipe
            EXPECT_TRUE(r.out.isEmpty());
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(out));
        }
    }
    // The gallery's settings file in a configuration folder.
    ASSERT_EQ(
        mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("label.ini"))).constData(), 0600), 0);
    // Here the pipe takes the name label.ini inside the folder given with --config. The gallery
    // command must refuse it too, with status 1 and one line.
    const Result r = RunCli({QStringLiteral("gallery"), QStringLiteral("--config"), dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
}

TEST(CliFiles, PicturesAreWrittenWholeOrNotAtAll) {
    QTemporaryDir dir;
    const QString label = dir.filePath(QStringLiteral("cd.vlm"));
    ASSERT_EQ(RunCli(WithCatalogue(
                         {QStringLiteral("new"), QStringLiteral("0"), QStringLiteral("-o"), label}))
                  .status,
              0);
    const QString noise = WriteNoise(dir, QStringLiteral("noise.png"));
    const QString target = dir.filePath(QStringLiteral("kept.png"));
    // Each command writes a picture to target: a rendered page, a converted PNG and a thumbnail of
    // the noise.
    const QStringList cases[] = {
        WithCatalogue({QStringLiteral("render"), label, QStringLiteral("0"), target}),
        {QStringLiteral("picture"), noise, QStringLiteral("--png"), target},
        {QStringLiteral("thumbnail"), noise, target},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // Refilled before each case, so every command meets an existing file it must not damage.
        testsupport::WriteAll(target, "keep me");
        Result r;
        // Writes fail part-way, as on a full disk.
        ASSERT_TRUE(testsupport::WithFileSizeLimit(1024, [&] { r = RunCli(args); }));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains("cannot write")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        // A write cut short by the size limit must leave the old contents in place rather than a
        // partial picture.
        EXPECT_EQ(testsupport::ReadAll(target), QByteArray("keep me"));
    }
}
