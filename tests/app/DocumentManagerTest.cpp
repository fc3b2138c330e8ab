// The file commands around the one open project, without windows: new projects of each
// type, opening good, damaged and older files, the save prompt, Save and Save As, and the
// recent-file list.
#include "app/DocumentManager.h"
#include "tests/app/AppFixtures.h"

#include "app/RecentFileList.h"
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/LabelContext.h"
#include "model/LabelFile.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "tests/common/ScriptedUi.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using appfixtures::SidesOf;

namespace {

using testsupport::ScriptedUi;

// Each test gets a manager with its own settings file inside a temporary folder, which is removed
// along with every project saved in it. Members are built in declaration order, so each one exists
// before the member that is given it.
struct Shell {
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    LabelTemplateCatalogue catalogue{
        testsupport::DataPath(QStringLiteral("catalogue/defaults.ani"))};
    CatalogueLabelContext context{catalogue};
    RecentFileList recent{&settings};
    DocumentManager manager{context, recent};
    // Read by the chooser each time the manager asks for a label type. Tests set it before calling
    // NewDocument.
    int chosenType = StandardCd;

    Shell() {
        manager.SetLabelTypeChooser([this] { context.SetCurrentLabelType(chosenType); });
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A saved project of a label type at a path.
    QString SavedProject(const char* name, int type) {
        chosenType = type;
        EXPECT_TRUE(manager.NewDocument());
        ScriptedUi ui;
        ui.AnswerSaveFile(Path(name));
        EXPECT_TRUE(manager.SaveDocumentAs());
        return Path(name);
    }
};

} // namespace

TEST(DocumentManager, ANewProjectOfEachTypeHasItsPagesAndIsUnmodified) {
    const struct {
        int type;
        std::vector<int> sides;
    } cases[] = {
        {StandardCd, {Disc, BackCover, FrontCover}},
        {SlimlineCd, {Disc, SlimlineCdInsert}},
        {StandardDvd, {Disc, DvdCaseWrap}},
        {SlimlineDvd, {Disc, SlimlineDvdCaseWrap}},
    };
    // Each case gets a fresh Shell, so the signal count starts at zero and documentChanged must
    // fire exactly once per new project.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Shell s;
        QSignalSpy changed(&s.manager, &DocumentManager::documentChanged);
        s.chosenType = c.type;
        ASSERT_TRUE(s.manager.NewDocument());
        ASSERT_NE(s.manager.Document(), nullptr);
        EXPECT_EQ(SidesOf(*s.manager.Document()), c.sides);
        EXPECT_FALSE(s.manager.Document()->IsModified());
        EXPECT_EQ(s.manager.DisplayName(), QStringLiteral("Untitled"));
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST(DocumentManager, AModifiedProjectIsOfferedForSavingFirst) {
    Shell s;
    ASSERT_TRUE(s.manager.NewDocument());
    CVellumarkDoc* first = s.manager.Document();
    // Marked modified so that every call below first asks whether to save. Each scoped ScriptedUi
    // scripts the answers for a single prompt.
    first->SetModifiedFlag(true);

    {
        ScriptedUi ui;
        ui.AnswerMessage(ui::Answer::Cancel);
        EXPECT_FALSE(s.manager.NewDocument());
        EXPECT_EQ(s.manager.Document(), first); // kept, with its changes
        EXPECT_EQ(ui.Summary(),
                  std::vector<std::string>{"message|Vellumark|warning|yes-no-cancel"});
        EXPECT_EQ(ui.Calls()[0].text, QStringLiteral("Save changes to Untitled?"));
    }
    {
        ScriptedUi ui;
        ui.AnswerMessage(ui::Answer::Yes).AnswerSaveFile(std::nullopt); // Save As cancelled
        // Answering Yes but cancelling the file dialog fails the close and keeps the project open.
        EXPECT_FALSE(s.manager.CloseDocument());
        EXPECT_EQ(s.manager.Document(), first);
    }
    {
        ScriptedUi ui;
        ui.AnswerMessage(ui::Answer::Yes).AnswerSaveFile(s.Path("kept.vlm"));
        EXPECT_TRUE(s.manager.NewDocument());
        EXPECT_TRUE(QFile::exists(s.Path("kept.vlm")));
        EXPECT_NE(s.manager.Document(), first);
    }
    // The project made in the previous block is marked modified so that the last close asks again.
    s.manager.Document()->SetModifiedFlag(true);
    {
        ScriptedUi ui;
        ui.AnswerMessage(ui::Answer::No); // the changes go
        EXPECT_TRUE(s.manager.CloseDocument());
        EXPECT_EQ(s.manager.Document(), nullptr);
    }
}

TEST(DocumentManager, SaveAsksForANameOnceAndRemembersTheFile) {
    Shell s;
    const QString path = s.SavedProject("cd.vlm", StandardCd);
    EXPECT_EQ(s.manager.Document()->PathName(), path);
    EXPECT_EQ(s.manager.DisplayName(), QStringLiteral("cd.vlm"));
    EXPECT_EQ(s.recent.Files(), QStringList{path});

    s.manager.Document()->SetModifiedFlag(true);
    // With no scripted answers, an empty call list shows that the second save asked nothing and
    // reused the remembered path.
    ScriptedUi ui; // no dialog this time
    EXPECT_TRUE(s.manager.SaveDocument());
    EXPECT_FALSE(s.manager.Document()->IsModified());
    EXPECT_TRUE(ui.Calls().empty());
}

TEST(DocumentManager, OpeningReplacesTheProjectAndAFailedOpenKeepsIt) {
    Shell s;
    const QString dvd = s.SavedProject("dvd.vlm", StandardDvd);
    ASSERT_TRUE(s.manager.NewDocument());
    CVellumarkDoc* open = s.manager.Document();

    // Opening also sets the context's label type to the file's type.
    ASSERT_TRUE(s.manager.OpenDocument(dvd));
    EXPECT_EQ(SidesOf(*s.manager.Document()), (std::vector<int>{Disc, DvdCaseWrap}));
    EXPECT_EQ(s.context.CurrentLabelType(), StandardDvd);
    // From here on, the project that must survive the failed opens is the one just opened.
    open = s.manager.Document();

    // A damaged file: the program's message, and the open project stays.
    const QString damaged = s.Path("damaged.vlm");
    // The first 150 bytes of a good project make a truncated file.
    testsupport::WriteAll(damaged, testsupport::ReadAll(dvd).left(150));
    {
        ScriptedUi ui;
        ui.AnswerMessage(ui::Answer::Ok);
        EXPECT_FALSE(s.manager.OpenDocument(damaged));
        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_EQ(ui.Calls()[0].caption, QStringLiteral("Open"));
        EXPECT_EQ(ui.Calls()[0].text, labelfile::kOpenErrorText);
        EXPECT_EQ(ui.Calls()[0].icon, ui::Icon::Stop);
    }
    EXPECT_EQ(s.manager.Document(), open);

    // A file that is gone leaves the recent-file list.
    s.recent.Add(s.Path("gone.vlm"));
    {
        ScriptedUi ui;
        ui.AnswerMessage(ui::Answer::Ok);
        EXPECT_FALSE(s.manager.OpenDocument(s.Path("gone.vlm")));
    }
    EXPECT_FALSE(s.recent.Files().contains(s.Path("gone.vlm")));
}

TEST(DocumentManager, APipeOrADeviceIsRefusedWithoutBeingRead) {
    Shell s;
    ASSERT_TRUE(s.manager.NewDocument());
    CVellumarkDoc* open = s.manager.Document();
    const QString pipe = s.Path("pipe.vlm");
    // Makes a named pipe in the temporary folder, so this test needs a POSIX system. /dev/zero
    // covers the device case.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Reading either would block the window for good, or read a project out of nothing.
    for (const QString& path : {QStringLiteral("/dev/zero"), pipe}) {
        SCOPED_TRACE(path.toStdString());
        ScriptedUi ui;
        ui.AnswerMessage(ui::Answer::Ok);
        EXPECT_FALSE(s.manager.OpenDocument(path));
        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_EQ(ui.Calls()[0].icon, ui::Icon::Stop);
        EXPECT_TRUE(ui.Calls()[0].text.contains(QStringLiteral("not a regular file")));
        EXPECT_EQ(s.manager.Document(), open);
    }
}

TEST(DocumentManager, AnOlderFileIsOpenedThroughItsConversion) {
    Shell s;
    const QString source = s.Path("old.lbl");
    QFile::copy(testsupport::DataPath(QStringLiteral("legacy/standard-cd.legacy")), source);
    const QString converted = s.Path("old_converted.vlm");
    ScriptedUi ui;
    // The first prompt asks whether to convert the file. The second, a save dialog, proposes the
    // source's name with "_converted" and the .vlm extension. The converted file is saved, opened
    // and put at the front of the recent list.
    ui.AnswerMessage(ui::Answer::Yes).AnswerSaveFile(converted);
    ASSERT_TRUE(s.manager.OpenDocument(source));
    EXPECT_EQ(ui.Summary()[0], "message|Convert?|question|yes-no");
    EXPECT_EQ(ui.Calls()[1].dialog.proposedName, converted);
    EXPECT_TRUE(QFile::exists(converted));
    EXPECT_EQ(s.manager.Document()->PathName(), converted);
    EXPECT_EQ(s.recent.Files().front(), converted);
    EXPECT_EQ(SidesOf(*s.manager.Document()), (std::vector<int>{Disc, BackCover, FrontCover}));
}

TEST(RecentFileList, KeepsTheFourNewestAndOutlivesTheProgram) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    auto path = [&](int i) { return dir.filePath(QStringLiteral("p%1.vlm").arg(i)); };
    {
        QSettings settings(ini, QSettings::IniFormat);
        RecentFileList recent(&settings);
        QSignalSpy changed(&recent, &RecentFileList::changed);
        // Six files pass the limit of four. Re-adding path 4 gives 4, 6, 5, 3, and each Add emits
        // changed once, seven in all.
        for (int i = 1; i <= 6; ++i)
            recent.Add(path(i));
        recent.Add(path(4)); // again: moves to the front, not listed twice
        EXPECT_EQ(recent.Files(), (QStringList{path(4), path(6), path(5), path(3)}));
        EXPECT_EQ(changed.count(), 7);
    }
    // The first QSettings was destroyed at the closing brace, so this one reads what it wrote. The
    // list is kept under File1 to File4, and File5 is never written.
    QSettings settings(ini, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(), path(4));
    EXPECT_FALSE(settings.contains(QStringLiteral("Recent File List/File5")));
    RecentFileList again(&settings);
    EXPECT_EQ(again.Files(), (QStringList{path(4), path(6), path(5), path(3)}));
    // Removing a file keeps the others in their order.
    again.Remove(path(6));
    EXPECT_EQ(again.Files(), (QStringList{path(4), path(5), path(3)}));
}
