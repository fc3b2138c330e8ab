/*
 * Checks the label template catalogue, an INI file whose numbered LABEL sections each hold one
 * template, with DONTCHANGETHISID as the key for its id. Loading walks LABEL1, LABEL2 and so on
 * and stops at the first section that is missing or empty. Values convert like the C library's
 * integer and real parsing, but always with a dot decimal. Saving writes the user dimension keys
 * of the first template with a given id, each with two decimals. A refused load or a failed write
 * leaves both the file and the templates in memory as they were. AddMissingTemplates appends
 * shipped templates whose ids the target lacks.
 */
#include "platform/ProfileFile.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

using testsupport::DataPath;

namespace {

// A writable copy of a fixture or of literal text.
struct TempCatalogue {
    // dir must be declared before path, because path's initializer calls dir.filePath and members
    // are built in declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("lbl.ani"));
    explicit TempCatalogue(const QByteArray& text) { testsupport::WriteAll(path, text); }
    static TempCatalogue FromFixture(const QString& name) {
        return TempCatalogue(testsupport::ReadAll(DataPath(name)));
    }
};

} // namespace

TEST(Catalogue, LoadsSectionsInOrderUntilTheFirstGap) {
    const LabelTemplateCatalogue cat(DataPath(QStringLiteral("catalogue/defaults.ani")));
    // The fixture holds LABEL1 to LABEL7 and then LABEL9, and the gap at LABEL8 ends loading, so
    // id 9 is never loaded.
    ASSERT_EQ(cat.Templates().size(), 7u); // LABEL9 lies behind the missing LABEL8
    EXPECT_EQ(cat.Templates()[0].id, 1);
    EXPECT_EQ(cat.Templates()[4].id, 5);
    // A miss does not fail: FindById returns a template whose id is 0.
    EXPECT_EQ(cat.FindById(9).id, 0);

    const LabelTemplate cd = cat.FindById(2);
    EXPECT_EQ(cd.friendlyName, QStringLiteral("CD front and back"));
    EXPECT_EQ(cd.type1, 0);
    EXPECT_EQ(cd.type2, 1);
    EXPECT_DOUBLE_EQ(cd.userWidth1, 120.65);
    EXPECT_DOUBLE_EQ(cd.spineWidth2, 6.5);
    // A key absent from the section reads as 0.
    EXPECT_DOUBLE_EQ(cd.holeWidth1, 0.0); // missing key
}

TEST(Catalogue, KeysAreCaseInsensitiveAndConvertLikeTheCLibrary) {
    const LabelTemplateCatalogue cat(DataPath(QStringLiteral("catalogue/defaults.ani")));
    // The id text "  42xyz" gives 42: leading blanks are skipped and the trailing letters ignored.
    const LabelTemplate t = cat.FindById(42); // "  42xyz"
    EXPECT_EQ(t.friendlyName, QStringLiteral("Two discs"));
    EXPECT_EQ(t.type1, 5);
    EXPECT_EQ(t.type2, 5);
    // An integer field stores "0.9" as 0, while -1 is kept as it stands.
    EXPECT_EQ(t.isDirectToDisc, 0);         // 0.9 truncates
    EXPECT_EQ(t.showInsertPaperScreen, -1); // still true
    EXPECT_DOUBLE_EQ(t.userWidth1, 120.456);

    // A section without an id key still loads, with id 0, and can be found under that id.
    const LabelTemplate noId = cat.FindById(0);
    EXPECT_EQ(noId.friendlyName, QStringLiteral("No id at all"));
}

TEST(Catalogue, ValueConversionTable) {
    struct IntCase {
        const char* text;
        // The sign must touch the digits, so "- 3" gives 0, and values beyond int range saturate
        // to INT_MAX or INT_MIN.
        int value;
    } ints[] = {{"", 0},
                {"12", 12},
                {"  7", 7},
                {"\t-3", -3},
                {"+4", 4},
                {"12abc", 12},
                {"abc", 0},
                {"3.9", 3},
                {"- 3", 0},
                {"99999999999", 2147483647},
                {"-99999999999", -2147483647 - 1}};
    for (const auto& c : ints)
        EXPECT_EQ(LabelTemplateCatalogue::ParseInt(QString::fromLatin1(c.text)), c.value) << c.text;

    struct RealCase {
        const char* text;
        // Parsing stops at the first character that cannot continue a number: "1,5" gives 1.0 and
        // " -2.5e1x" gives -25.0 through its exponent.
        double value;
    } reals[] = {{"", 0.0},   {"120.65", 120.65}, {" -2.5e1x", -25.0}, {"1,5", 1.0},
                 {".5", 0.5}, {"abc", 0.0},       {"7", 7.0}};
    for (const auto& c : reals)
        EXPECT_DOUBLE_EQ(LabelTemplateCatalogue::ParseDouble(QString::fromLatin1(c.text)), c.value)
            << c.text;

    // Two decimals are always written: 120.456 becomes 120.46.
    EXPECT_EQ(LabelTemplateCatalogue::FormatUserValue(120.456), QStringLiteral("120.46"));
    EXPECT_EQ(LabelTemplateCatalogue::FormatUserValue(0.0), QStringLiteral("0.00"));
    EXPECT_EQ(LabelTemplateCatalogue::FormatUserValue(-1.5), QStringLiteral("-1.50"));
}

TEST(Catalogue, DecimalPointDoesNotFollowTheUserLocale) {
    // A German desktop must not turn 120.65 into 120. Machines often carry no such locale,
    // so build one into a private folder when the locale sources are there.
    QTemporaryDir localeDir;
    // localedef compiles de_DE into the temporary folder, and LOCPATH points the C library there.
    // If it fails, setlocale below fails too and the test is skipped.
    if (QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/de_DE"))) {
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                           QStringLiteral("UTF-8"),
                           localeDir.filePath(QStringLiteral("de_DE.UTF-8"))});
        qputenv("LOCPATH", QFile::encodeName(localeDir.path()));
    }
    // The string that setlocale returns may be overwritten by the next call, so it is copied
    // before the switch.
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no comma-decimal locale";
    // atof stops at the '.' and gives 1.0, which shows the comma locale really is active before
    // ParseDouble is tested under it.
    ASSERT_EQ(atof("1.5"), 1.0); // the C library itself now reads a comma
    EXPECT_DOUBLE_EQ(LabelTemplateCatalogue::ParseDouble(QStringLiteral("120.65")), 120.65);
    EXPECT_EQ(LabelTemplateCatalogue::FormatUserValue(1.25), QStringLiteral("1.25"));
    // This restores the previous numeric locale, so later tests in the same process parse as
    // before.
    setlocale(LC_NUMERIC, saved.c_str());
    qunsetenv("LOCPATH");
}

TEST(Catalogue, EmptyOrMissingSectionsEndTheCatalogue) {
    // LABEL2 is present but empty, so loading stops there and LABEL3 is never read.
    TempCatalogue emptySecond(
        "[LABEL1]\nDONTCHANGETHISID=1\n[LABEL2]\n[LABEL3]\nDONTCHANGETHISID=3\n");
    EXPECT_EQ(LabelTemplateCatalogue(emptySecond.path).Templates().size(), 1u);

    TempCatalogue noFirst("[LABEL2]\nDONTCHANGETHISID=2\n");
    EXPECT_TRUE(LabelTemplateCatalogue(noFirst.path).Templates().empty());

    QTemporaryDir dir;
    // A missing file gives an empty catalogue rather than a failure in the constructor.
    const LabelTemplateCatalogue missing(dir.filePath(QStringLiteral("absent.ani")));
    EXPECT_TRUE(missing.Templates().empty());
    EXPECT_EQ(missing.FindById(1), LabelTemplate{});
}

TEST(Catalogue, LongValuesAreCutTo254Characters) {
    const QByteArray name(300, 'n');
    TempCatalogue cat("[LABEL1]\nDONTCHANGETHISID=1\nFriendlyName=" + name + "\n");
    // A 300-character value is cut to 254 characters.
    EXPECT_EQ(LabelTemplateCatalogue(cat.path).FindById(1).friendlyName.size(), 254);
}

TEST(Catalogue, DuplicateIdsUseTheFirstTemplate) {
    // Both sections carry id 7: FindById and saving use only the first, while TemplatesForSide
    // returns both.
    TempCatalogue file("[LABEL1]\nDONTCHANGETHISID=7\nFriendlyName=First\nType1=5\nType2=5\n"
                       "[LABEL2]\nDONTCHANGETHISID=7\nFriendlyName=Second\nType1=5\nType2=5\n");
    LabelTemplateCatalogue cat(file.path);
    EXPECT_EQ(cat.FindById(7).friendlyName, QStringLiteral("First"));
    EXPECT_EQ(cat.TemplatesForSide(5).size(), 2u);

    LabelTemplate t = cat.FindById(7);
    t.userWidth1 = 99.0;
    ASSERT_TRUE(cat.SaveUserDimensions(t));
    EXPECT_DOUBLE_EQ(cat.Templates()[0].userWidth1, 99.0);
    EXPECT_DOUBLE_EQ(cat.Templates()[1].userWidth1, 0.0);
}

TEST(Catalogue, TemplatesForSideMatchEitherLabel) {
    const LabelTemplateCatalogue cat(DataPath(QStringLiteral("catalogue/defaults.ani")));
    // A template matches a side when either type1 or type2 equals it, and results come in
    // catalogue order, so side 5 gives 1, 42 and 0.
    auto ids = [&](int side) {
        std::vector<int> out;
        for (const auto& t : cat.TemplatesForSide(side))
            out.push_back(t.id);
        return out;
    };
    EXPECT_EQ(ids(0), std::vector<int>{2});
    EXPECT_EQ(ids(1), std::vector<int>{2});
    EXPECT_EQ(ids(5), (std::vector<int>{1, 42, 0}));
    EXPECT_TRUE(ids(6).empty());
}

TEST(Catalogue, SavedUserDimensionsKeepTwoDecimalsAndTheRestOfTheFile) {
    auto file = TempCatalogue::FromFixture(QStringLiteral("catalogue/defaults.ani"));
    LabelTemplateCatalogue cat(file.path);
    LabelTemplate t = cat.FindById(42);
    EXPECT_DOUBLE_EQ(t.userWidth1, 120.456);
    t.userPositionX2 = 10.004;
    t.friendlyName = QStringLiteral("not saved");
    // friendlyName is changed but not written; only the user dimensions are saved, and the
    // catalogue in memory then shows the rounded values.
    ASSERT_TRUE(cat.SaveUserDimensions(t));

    const LabelTemplate reread = cat.FindById(42);
    EXPECT_DOUBLE_EQ(reread.userWidth1, 120.46);
    // 10.004 is stored as "10.00", so it reads back as 10.0.
    EXPECT_DOUBLE_EQ(reread.userPositionX2, 10.0);
    EXPECT_EQ(reread.friendlyName, QStringLiteral("Two discs"));
    const ProfileFile ini(file.path);
    EXPECT_EQ(ini.GetString(QStringLiteral("LABEL6"), QStringLiteral("UserWidth1")),
              QStringLiteral("120.46"));
    // In the fixture, LABEL6 holds id 42. Its missing hole width is written out as "0.00", because
    // every user key is written.
    EXPECT_EQ(ini.GetString(QStringLiteral("LABEL6"), QStringLiteral("UserHoleWidth1")),
              QStringLiteral("0.00"));
    // Other sections are untouched.
    EXPECT_EQ(cat.Templates().size(), 7u);
    // Template 2 must equal a fresh load of the untouched fixture.
    EXPECT_EQ(
        cat.FindById(2),
        LabelTemplateCatalogue(DataPath(QStringLiteral("catalogue/defaults.ani"))).FindById(2));
}

TEST(Catalogue, SavingAnUnknownIdWritesNothing) {
    auto file = TempCatalogue::FromFixture(QStringLiteral("catalogue/defaults.ani"));
    const QByteArray before = testsupport::ReadAll(file.path);
    LabelTemplateCatalogue cat(file.path);
    LabelTemplate t;
    t.id = 1234;
    const Result<> saved = cat.SaveUserDimensions(t);
    ASSERT_FALSE(saved);
    // An unknown id fails, with the id in the message, and the file bytes stay the same.
    EXPECT_TRUE(saved.Error().contains(QStringLiteral("1234"))) << saved.Error().toStdString();
    EXPECT_EQ(testsupport::ReadAll(file.path), before);
    EXPECT_EQ(cat.Templates().size(), 7u);
}

TEST(Catalogue, AFailedSaveIsReportedAndKeepsTheFile) {
    auto file = TempCatalogue::FromFixture(QStringLiteral("catalogue/defaults.ani"));
    const QByteArray before = testsupport::ReadAll(file.path);
    LabelTemplateCatalogue cat(file.path);
    LabelTemplate t = cat.FindById(1);
    t.userWidth1 = 50.0;

    Result<> saved;
    // Under a 64-byte file size limit the write fails. The error names the path, and both the file
    // and the 118.0 held in memory stay as they were.
    ASSERT_TRUE(testsupport::WithFileSizeLimit(64, [&] { saved = cat.SaveUserDimensions(t); }));

    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.Error().contains(file.path)) << saved.Error().toStdString();
    EXPECT_EQ(testsupport::ReadAll(file.path), before);
    EXPECT_DOUBLE_EQ(cat.FindById(1).userWidth1, 118.0);
}

TEST(Catalogue, ResetRestoresFactoryValues) {
    auto file = TempCatalogue::FromFixture(QStringLiteral("catalogue/defaults.ani"));
    LabelTemplateCatalogue cat(file.path);
    LabelTemplate t = cat.FindById(2);
    t.userWidth2 = 151.0;
    t.userPositionY1 = 3.0;
    ASSERT_TRUE(cat.SaveUserDimensions(t));
    ASSERT_DOUBLE_EQ(cat.FindById(2).userWidth2, 151.0);

    // Reset gives id 2 the expected 150.0 and 15.0 in place of the saved 151.0 and 3.0, and leaves
    // userWidth1 at 120.65. An unknown id such as 777 fails.
    ASSERT_TRUE(cat.ResetUserDimensions(2));
    const LabelTemplate reset = cat.FindById(2);
    EXPECT_DOUBLE_EQ(reset.userWidth2, 150.0);
    EXPECT_DOUBLE_EQ(reset.userPositionY1, 15.0);
    EXPECT_DOUBLE_EQ(reset.userWidth1, 120.65);
    EXPECT_FALSE(cat.ResetUserDimensions(777));
}

TEST(Catalogue, AddingShippedStockNeverTouchesTheUsersTemplates) {
    // The user's catalogue has a gap (no LABEL3): its LABEL4 is never loaded, but it is the
    // user's all the same.
    const QByteArray user = "[LABEL1]\nDONTCHANGETHISID=1\nUserWidth1=111.00\n"
                            "[LABEL2]\nDONTCHANGETHISID=2\nUserWidth1=222.00\n"
                            "[LABEL4]\nDONTCHANGETHISID=4\nUserWidth1=999.00\n";
    // The target's ids are 1, 2 and 4, and id 4 counts even though the gap hides it. From shipped
    // ids 1 to 5, only 3 and 5 are added. They go into LABEL5 and LABEL6, after the highest
    // existing section, and are appended so the user's bytes stay a prefix.
    TempCatalogue target(user);
    QByteArray shipped;
    for (int id = 1; id <= 5; ++id)
        shipped += "[LABEL" + QByteArray::number(id) +
                   "]\nDONTCHANGETHISID=" + QByteArray::number(id) + "\nFriendlyName=Stock " +
                   QByteArray::number(id) + "\nUserWidth1=1" + QByteArray::number(id) + ".00\n";
    TempCatalogue source(shipped);

    const Result<int> added = LabelTemplateCatalogue::AddMissingTemplates(target.path, source.path);
    ASSERT_TRUE(added) << added.Error().toStdString();
    EXPECT_EQ(*added, 2); // ids 3 and 5; 4 is the user's already
    const QByteArray after = testsupport::ReadAll(target.path);
    EXPECT_TRUE(after.startsWith(user)) << after.toStdString();
    const ProfileFile ini(target.path);
    EXPECT_EQ(ini.SectionNames(), (QStringList{QStringLiteral("LABEL1"), QStringLiteral("LABEL2"),
                                               QStringLiteral("LABEL4"), QStringLiteral("LABEL5"),
                                               QStringLiteral("LABEL6")}));
    EXPECT_EQ(ini.GetString(QStringLiteral("LABEL4"), QStringLiteral("UserWidth1")),
              QStringLiteral("999.00"));
    EXPECT_EQ(ini.GetString(QStringLiteral("LABEL5"), QStringLiteral("DONTCHANGETHISID")),
              QStringLiteral("3"));
    EXPECT_EQ(ini.GetString(QStringLiteral("LABEL6"), QStringLiteral("FriendlyName")),
              QStringLiteral("Stock 5"));

    // Once all is there, nothing more is added.
    const Result<int> again = LabelTemplateCatalogue::AddMissingTemplates(target.path, source.path);
    // A second run finds no id missing, adds 0 and leaves the file byte for byte as it was.
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, 0);
    EXPECT_EQ(testsupport::ReadAll(target.path), after);
}

TEST(Catalogue, ACatalogueBeyondTheSizeBoundIsRefusedWithItsReason) {
    auto file = TempCatalogue::FromFixture(QStringLiteral("catalogue/defaults.ani"));
    LabelTemplateCatalogue cat(file.path);
    ASSERT_EQ(cat.Templates().size(), 7u);
    // The file is grown one byte past kMaxFileBytes, so the next Load refuses it with a message
    // naming 16 MB, and the 7 templates already loaded stay. Open reports the same message.
    ASSERT_TRUE(QFile::resize(file.path, ProfileFile::kMaxFileBytes + 1));
    const QByteArray big = testsupport::ReadAll(file.path);

    const Result<> loaded = cat.Load();
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.Error().contains(QStringLiteral("16 MB"))) << loaded.Error().toStdString();
    EXPECT_EQ(cat.Templates().size(), 7u); // the catalogue as it was
    const Result<LabelTemplateCatalogue> opened = LabelTemplateCatalogue::Open(file.path);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.Error(), loaded.Error());

    // Nothing is written into a file that was never read.
    LabelTemplate t = cat.FindById(1);
    t.userWidth1 = 50.0;
    // Once a load has been refused, save and add both fail, and the oversized file keeps its exact
    // bytes.
    EXPECT_FALSE(cat.SaveUserDimensions(t));
    TempCatalogue shipped("[LABEL1]\nDONTCHANGETHISID=77\n");
    EXPECT_FALSE(LabelTemplateCatalogue::AddMissingTemplates(file.path, shipped.path));
    EXPECT_EQ(testsupport::ReadAll(file.path), big);
}

TEST(Catalogue, CopiesAreIndependent) {
    auto file = TempCatalogue::FromFixture(QStringLiteral("catalogue/defaults.ani"));
    LabelTemplateCatalogue cat(file.path);
    LabelTemplateCatalogue copy(cat);
    LabelTemplate t = cat.FindById(1);
    t.userWidth1 = 117.0;
    ASSERT_TRUE(cat.SaveUserDimensions(t));
    EXPECT_DOUBLE_EQ(cat.FindById(1).userWidth1, 117.0);
    // The copy was made before the save and still shows 118.0, so it holds its own list and does
    // not read the file again.
    EXPECT_DOUBLE_EQ(copy.FindById(1).userWidth1, 118.0);
}
