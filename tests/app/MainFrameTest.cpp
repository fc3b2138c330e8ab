// The program as a user meets it: start-up with and without a file, the main window's
// title, size and commands, the tools bar and page buttons following the view, dropped
// files, and the new-label and About dialogs. Dialogs are answered by the scripted Ui.
#include "app/AboutDialog.h"
#include "app/CMainFrame.h"
#include "app/CVellumarkApp.h"
#include "app/DocumentManager.h"
#include "app/ToolsBar.h"
#include "controls/CSkinButton.h"
#include "gallery/CGalleryBar.h"
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/LabelFile.h"
#include "model/ShapeItems.h"
#include "model/TrackListItem.h"
#include "printing/NewLabelDialog.h"
#include "printing/PaperTypeBar.h"
#include "printing/core/PrintJob.h"
#include "tests/app/AppFixtures.h"
#include "tests/common/ScriptedUi.h"
#include "tests/common/TestSupport.h"
#include "tracks/CTracksDialog.h"
#include "view/CVellumarkView.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using appfixtures::SidesOf;

namespace {

using testsupport::ScriptedUi;

// The application started as the program starts it, its settings in a folder of its own,
// and "Create a new label" answered with a label type.
struct Program {
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    CVellumarkApp app{&settings};
    int chosenType = StandardCd;

    explicit Program(const QStringList& files = {}) {
        app.SetLabelTypeChooser([this] { Frame().SetCurrentLabelType(chosenType); });
        EXPECT_TRUE(app.InitInstance(QStringList{QStringLiteral("vellumark")} + files));
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    DocumentManager& Manager() { return *app.Manager(); }
    CVellumarkView* View() { return Frame().ActiveView(); }
    PageEditor& Editor() { return View()->Editor(); }
    bool Enabled(cmd::CommandId id) { return Frame().Action(id)->isEnabled(); }
    QString Path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    // A saved project of a type.
    QString Saved(const char* name, int type) {
        chosenType = type;
        Manager().NewDocument();
        ScriptedUi ui;
        ui.AnswerSaveFile(Path(name));
        EXPECT_TRUE(Manager().SaveDocumentAs());
        return Path(name);
    }
};

} // namespace

TEST(Program, StartsWithANewProjectOrTheFileNamed) {
    QTemporaryDir keep; // outlives the first run's own folder
    const QString saved = keep.filePath(QStringLiteral("dvd.vlm"));
    {
        Program p;
        ASSERT_NE(p.Manager().Document(), nullptr);
        EXPECT_EQ(SidesOf(*p.Manager().Document()),
                  (std::vector<int>{Disc, BackCover, FrontCover}));
        ASSERT_NE(p.View(), nullptr);
        EXPECT_EQ(p.Editor().Page()->coverSide, Disc); // the first page shows first
        EXPECT_TRUE(p.Frame().isVisible());
        EXPECT_TRUE(p.Frame().ReadyFlag());
        ASSERT_TRUE(QFile::copy(p.Saved("dvd.vlm", SlimlineDvd), saved));
    }
    Program p({saved});
    ASSERT_NE(p.Manager().Document(), nullptr);
    EXPECT_EQ(p.Manager().Document()->PathName(), saved);
    EXPECT_EQ(SidesOf(*p.Manager().Document()), (std::vector<int>{Disc, SlimlineDvdCaseWrap}));
    EXPECT_EQ(p.Frame().CurrentLabelType(), SlimlineDvd);
}

TEST(Program, ADamagedFileOnTheCommandLineIsReportedAndLeavesAnEmptyWindow) {
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("bad.vlm"));
    testsupport::WriteAll(damaged, QByteArray("\x05\x00\x00\x00garbage", 11));
    ScriptedUi ui;
    ui.AnswerMessage(ui::Answer::Ok);
    Program p({damaged});
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, labelfile::kOpenErrorText);
    EXPECT_EQ(p.Manager().Document(), nullptr);
    EXPECT_EQ(p.View(), nullptr);
    EXPECT_TRUE(p.Frame().isVisible());
    EXPECT_FALSE(p.Enabled(cmd::Save));
}

TEST(Program, TheTitleIsTheProductsAndTheWindowHasAMinimumSize) {
    Program p;
    EXPECT_EQ(p.Frame().windowTitle(), QStringLiteral("Vellumark Label Maker Version 2.09"));
    p.Saved("named.vlm", StandardCd);
    p.Frame().setWindowTitle(QStringLiteral("named.vlm"));
    EXPECT_EQ(p.Frame().windowTitle(), CMainFrame::Title());
    EXPECT_EQ(p.Frame().minimumSize(), QSize(782, 592));
    for (const char* dock : {"TOOLS", "LABELS", "IMAGE GALLERY"})
        EXPECT_NE(p.Frame().findChild<QDockWidget*>(QString::fromLatin1(dock)), nullptr) << dock;
}

TEST(Program, EditCommandsFollowTheSelectionAndTheCopy) {
    Program p;
    const cmd::CommandId editing[] = {cmd::Cut, cmd::Copy, cmd::Delete, cmd::RotateLeft,
                                      cmd::RotateRight};
    for (cmd::CommandId id : editing)
        EXPECT_FALSE(p.Enabled(id)) << id; // nothing selected
    EXPECT_FALSE(p.Enabled(cmd::Paste));

    CoverPage& page = *p.Editor().Page();
    page.items.push_back(std::make_unique<RectangleItem>(10, 10, 60, 60, 0, 0));
    p.Editor().SelectItem(0);
    for (cmd::CommandId id : editing)
        EXPECT_TRUE(p.Enabled(id)) << id;
    EXPECT_FALSE(p.Enabled(cmd::Paste)); // nothing copied yet
    p.Frame().Action(cmd::Copy)->trigger();
    EXPECT_TRUE(p.Enabled(cmd::Paste));

    // A listing is neither cut, copied, deleted nor turned.
    p.Editor().EnsureTrackList();
    p.Editor().SelectItem(page.trackListIndex);
    for (cmd::CommandId id : editing)
        EXPECT_FALSE(p.Enabled(id)) << id;

    // Without a project everything is off, and Print does nothing.
    ASSERT_TRUE(p.Manager().CloseDocument());
    ASSERT_EQ(p.View(), nullptr);
    for (cmd::CommandId id : editing)
        EXPECT_FALSE(p.Enabled(id)) << id;
    EXPECT_FALSE(p.Enabled(cmd::Paste));
    EXPECT_TRUE(p.Frame().OnCommand(cmd::Print));
}

TEST(Program, PasteAndZoomFollowTheContextMenuAndTheZoomLimits) {
    Program p;
    p.Editor().Page()->items.push_back(std::make_unique<RectangleItem>(10, 10, 60, 60, 0, 0));
    p.Editor().SelectItem(0);
    // A copy made from the view's own menu makes the toolbar's Paste usable at once.
    QMenu* menu = p.View()->PrepareContextMenu(QPoint(5, 5));
    for (QAction* a : menu->actions())
        if (a->data().toInt() == cmd::Copy) a->trigger();
    EXPECT_TRUE(p.Enabled(cmd::Paste));

    // Each zoom command is greyed where it cannot zoom any further.
    EXPECT_FALSE(p.Enabled(cmd::ZoomOut));
    EXPECT_TRUE(p.Enabled(cmd::ZoomIn));
    p.Frame().Action(cmd::ZoomIn)->trigger();
    EXPECT_TRUE(p.Enabled(cmd::ZoomOut));
    for (int i = 0; i < 8 && p.Enabled(cmd::ZoomIn); ++i)
        p.Frame().Action(cmd::ZoomIn)->trigger();
    EXPECT_EQ(p.Editor().Zoom(), PageEditor::kMaxZoom);
    for (int i = 0; i < 8 && p.Enabled(cmd::ZoomOut); ++i)
        p.Frame().Action(cmd::ZoomOut)->trigger();
    EXPECT_EQ(p.Editor().Zoom(), 1);
    EXPECT_FALSE(p.Enabled(cmd::ZoomOut));
}

TEST(Program, RotateIsGreyedWhileADrawingToolIsChosen) {
    Program p;
    p.Editor().Page()->items.push_back(std::make_unique<RectangleItem>(10, 10, 60, 60, 0, 0));
    p.Editor().SelectItem(0);
    for (cmd::CommandId tool : {cmd::LineTool, cmd::TextTool, cmd::SelectTool}) {
        p.Frame().OnCommand(tool);
        const bool selecting = tool == cmd::SelectTool;
        for (cmd::CommandId id : {cmd::RotateLeft, cmd::RotateRight})
            EXPECT_EQ(p.Enabled(id), selecting) << int{tool} << " " << int{id};
    }
    EXPECT_EQ(p.Editor().SelectedIndex(), 0); // the selection outlived the tools
}

TEST(Program, ToolButtonsAndIndicatorsFollowTheView) {
    Program p;
    ToolsBar& tools = *p.Frame().Tools();
    p.Frame().OnCommand(cmd::LineTool);
    EXPECT_EQ(p.Editor().CurrentTool(), DrawTool::Line);
    EXPECT_TRUE(tools.Button(cmd::LineTool)->GetCheck());
    EXPECT_FALSE(tools.Button(cmd::SelectTool)->GetCheck());
    EXPECT_FALSE(tools.Button(cmd::FillColor)->isVisibleTo(&tools)); // a line has no fill

    // A click on a tool button asks for its command.
    tools.Button(cmd::RectangleTool)->click();
    EXPECT_EQ(p.Editor().CurrentTool(), DrawTool::Rectangle);
    EXPECT_TRUE(tools.Button(cmd::RectangleTool)->GetCheck());
    EXPECT_FALSE(tools.Button(cmd::LineTool)->GetCheck());

    // Print Full Face: on a disc page only.
    EXPECT_TRUE(tools.Button(cmd::PrintOverHole)->isVisibleTo(&tools));
    p.Frame().OnCommand(static_cast<cmd::CommandId>(cmd::PageButtonFirst + 1));
    EXPECT_EQ(p.Editor().Page()->coverSide, BackCover);
    EXPECT_FALSE(tools.Button(cmd::PrintOverHole)->isVisibleTo(&tools));

    // Show Tracks: on where the page's listing shows text.
    EXPECT_FALSE(tools.ShownIndicators().tracksOn);
    p.Editor().EnsureTrackList();
    TrackListItem* list = p.Editor().TrackList();
    list->ClearTracks();
    list->AppendTrack("1", "Opening", "", "", "");
    list->Data().hasTrackText = 1;
    p.Frame().UpdateToolsState();
    EXPECT_TRUE(tools.ShownIndicators().tracksOn);
    p.Frame().OnCommand(static_cast<cmd::CommandId>(cmd::PageButtonFirst + 2));
    EXPECT_FALSE(tools.ShownIndicators().tracksOn); // the front cover's listing is hidden

    // Whatever the font, every caption fits its button on one line, inside the bar.
    for (cmd::CommandId id :
         {cmd::EditTracks, cmd::ShowTracks, cmd::PrintBorders, cmd::PrintOverHole}) {
        const CSkinButton& button = *tools.Button(id);
        EXPECT_GE(button.width(), button.sizeHint().width()) << int{id};
        EXPECT_LE(button.geometry().right(), tools.width()) << int{id};
    }
}

TEST(Program, ToolsBarButtonsShowOnlyWhatTheViewDoes) {
    Program p;
    ToolsBar& tools = *p.Frame().Tools();
    // Buttons that run a dialog do not stay pressed after it, answered or cancelled.
    {
        ScriptedUi ui;
        ui.AnswerFont(std::nullopt);
        ui.AnswerOpenFile(std::nullopt);
        for (cmd::CommandId id : {cmd::Font, cmd::InsertPicture}) {
            tools.Button(id)->click();
            EXPECT_FALSE(tools.Button(id)->GetCheck()) << int{id};
        }
    }
    // A click on the tool in use keeps it pressed.
    tools.Button(cmd::SelectTool)->click();
    EXPECT_TRUE(tools.Button(cmd::SelectTool)->GetCheck());
    EXPECT_EQ(p.Editor().CurrentTool(), DrawTool::Select);

    // Without a project the bar has nothing to act on.
    EXPECT_TRUE(tools.isEnabled());
    ASSERT_TRUE(p.Manager().CloseDocument());
    EXPECT_FALSE(tools.isEnabled());
    p.Manager().NewDocument();
    EXPECT_TRUE(tools.isEnabled());
}

TEST(Program, PageButtonsNameThePagesAndSwitchThem) {
    Program p;
    PaperTypeBar& bar = *p.Frame().PaperBar();
    ASSERT_EQ(bar.PageButtons().size(), 3u);
    const char* texts[] = {"View Disc", "View Back Cover", "View Front Cover"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar.PageButtons()[i]->text(), QString::fromLatin1(texts[i]));
        EXPECT_EQ(bar.PageButtons()[i]->geometry().x(), i * 119);
    }
    EXPECT_TRUE(bar.PageButtons()[0]->GetCheck());

    bar.PageButtons()[2]->click();
    QApplication::processEvents();
    EXPECT_EQ(p.Editor().Page()->coverSide, FrontCover);
    EXPECT_EQ(p.Editor().CurrentPageNumber(), 3);
    ASSERT_EQ(bar.PageButtons().size(), 3u);
    EXPECT_TRUE(bar.PageButtons()[2]->GetCheck());
    EXPECT_FALSE(bar.PageButtons()[0]->GetCheck());

    p.chosenType = SlimlineDvd;
    p.Manager().NewDocument();
    ASSERT_EQ(bar.PageButtons().size(), 2u);
    EXPECT_EQ(bar.PageButtons()[1]->text(), QStringLiteral("View DVD Case"));
    EXPECT_FALSE(p.Frame().OnCommand(static_cast<cmd::CommandId>(cmd::PageButtonFirst + 2)));
}

TEST(Program, ADroppedLabelFileOpensAndTheRecentListShowsIt) {
    Program p;
    const QString saved = p.Saved("dropped.vlm", StandardDvd);
    p.Manager().NewDocument();
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(saved)});
    // Qt delivers a drop only to the window that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&p.Frame(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&p.Frame(), &drop);
    ASSERT_NE(p.Manager().Document(), nullptr);
    EXPECT_EQ(p.Manager().Document()->PathName(), saved);
    QAction* first = p.Frame().Action(cmd::RecentFileFirst);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->text().contains(QStringLiteral("dropped.vlm")));
    EXPECT_FALSE(
        p.Frame().Action(static_cast<cmd::CommandId>(cmd::RecentFileFirst + 1))->isVisible());
    delete mime;
    // An ampersand in a name shows as itself.
    p.Manager().Recent().Add(p.Path("Rock & Roll.vlm"));
    EXPECT_EQ(first->text(), QStringLiteral("&1 Rock && Roll.vlm"));
}

TEST(Program, GalleryPicturesReachTheViewByDropDoubleClickAndContextMenu) {
    Program p;
    CGalleryBar& bar = *p.Frame().GalleryBar();
    EXPECT_TRUE(p.Frame().GalleryDock()->isVisible());
    ASSERT_GT(bar.Model().PictureCount(), 1); // the shipped clipart
    const auto Items = [&p] { return static_cast<int>(p.Editor().Page()->items.size()); };
    const int before = Items();

    // Dropped on the view: added, centred where the button went up.
    QWidget* viewport = p.View()->viewport();
    const QPoint target = viewport->rect().center();
    bar.BeginDrag(0);
    bar.DragReleased(viewport->mapToGlobal(target));
    ASSERT_EQ(Items(), before + 1);
    const LabelItem* dropped = p.Editor().Page()->items.back().get();
    EXPECT_EQ(dropped->Kind(), ItemKind::Picture);
    EXPECT_FALSE(bar.Model().Dragging());
    // Let go over the gallery itself: nothing is added, and the view's drawing tool stays.
    p.Frame().OnCommand(cmd::RectangleTool);
    bar.BeginDrag(0);
    bar.DragReleased(bar.mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(Items(), before + 1);
    EXPECT_EQ(p.Editor().CurrentTool(), DrawTool::Rectangle);
    p.Frame().OnCommand(cmd::SelectTool);

    // Double-click adds at the page's origin.
    bar.PictureList()->itemDoubleClicked(bar.PictureList()->item(1));
    EXPECT_EQ(Items(), before + 2);

    // The context menu's command travels to the view, which adds the chosen picture.
    bar.PictureList()->setCurrentRow(1);
    QMenu* menu = bar.PrepareGalleryMenu();
    QAction* add = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == cmd::AddGalleryPicture) add = a;
    ASSERT_NE(add, nullptr);
    add->trigger();
    EXPECT_EQ(Items(), before + 3);
}

TEST(Program, TheSettingsMenuAndTheGalleryOpenTheGalleryFoldersDialog) {
    Program p;
    QStringList shown;
    const auto closeNextDialog = [&shown] {
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown << modal->windowTitle();
                modal->close();
            }
        });
    };
    closeNextDialog();
    p.Frame().Action(cmd::ClipartFolders)->trigger();
    closeNextDialog();
    p.Frame().OnCommand(cmd::EditClipartFolders); // the gallery's context menu
    closeNextDialog();
    p.Frame().GalleryBar()->AddOwnButton()->click();
    EXPECT_EQ(shown, QStringList(3, QStringLiteral("Gallery Folders")));
}

TEST(Program, ClosingAsksToSaveAModifiedProject) {
    Program p;
    p.Manager().Document()->SetModifiedFlag(true);
    {
        ScriptedUi ui;
        ui.AnswerMessage(ui::Answer::Cancel);
        EXPECT_FALSE(p.Frame().close());
        EXPECT_TRUE(p.Frame().isVisible());
    }
    ScriptedUi ui;
    ui.AnswerMessage(ui::Answer::No);
    EXPECT_TRUE(p.Frame().close());
}

TEST(Program, TextStillBeingTypedIsAskedAboutBeforeAnotherProjectReplacesIt) {
    enum class Route { New, Open, Recent, Drop };
    for (Route route : {Route::New, Route::Open, Route::Recent, Route::Drop}) {
        SCOPED_TRACE(static_cast<int>(route));
        Program p;
        const QString saved = p.Saved("other.vlm", StandardCd);
        p.Manager().NewDocument();
        CVellumarkDoc* typedInto = p.Manager().Document();
        p.Editor().BeginNewText({20, 20});
        p.Editor().SetTextEditorText("Typed");
        {
            ScriptedUi ui;
            if (route == Route::Open) ui.AnswerOpenFile(saved);
            ui.AnswerMessage(ui::Answer::Cancel);
            switch (route) {
            case Route::New: p.Frame().Action(cmd::New)->trigger(); break;
            case Route::Open: p.Frame().Action(cmd::Open)->trigger(); break;
            case Route::Recent: p.Frame().Action(cmd::RecentFileFirst)->trigger(); break;
            case Route::Drop: {
                QMimeData mime;
                mime.setUrls({QUrl::fromLocalFile(saved)});
                QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                                      Qt::NoModifier);
                QApplication::sendEvent(&p.Frame(), &enter);
                QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                                Qt::NoModifier);
                QApplication::sendEvent(&p.Frame(), &drop);
                break;
            }
            }
            ASSERT_FALSE(ui.Calls().empty());
            EXPECT_EQ(ui.Calls().back().text, QStringLiteral("Save changes to Untitled?"));
        }
        // Cancel keeps the project, with the typed text on its page.
        ASSERT_EQ(p.Manager().Document(), typedInto);
        const auto& items = p.Editor().Page()->items;
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.back()->Data().text, "Typed");
    }
}

TEST(Program, ClosingIsRefusedWhileAPrintRunIsUnderWay) {
    Program p;
    p.Frame().Printing()->SetSelections({true, false, false, false});
    const QString pdf = p.Path("disc.pdf");
    std::optional<bool> closedDuringRun;
    // The run pumps events; a close the window manager sends meanwhile arrives then.
    QTimer::singleShot(0, [&] { closedDuringRun = p.Frame().close(); });
    {
        ScriptedUi ui;
        ui.AnswerDialog(QDialog::Accepted);
        ui.AnswerPrinter(ui::PrinterChoice{QString(), true, pdf, 1});
        ui.AnswerSaveFile(pdf);
        p.Frame().Action(cmd::Print)->trigger();
    }
    ASSERT_TRUE(closedDuringRun.has_value());
    EXPECT_FALSE(*closedDuringRun);
    ASSERT_NE(p.Manager().Document(), nullptr);
    ASSERT_EQ(p.Frame().Printing()->Sheets().size(), 1u);
    EXPECT_TRUE(p.Frame().Printing()->Sheets()[0].printed);
    EXPECT_FALSE(p.Manager().Document()->IsModified()); // printing changes nothing
    EXPECT_TRUE(p.Frame().close());                     // once the run is over
}

TEST(NewLabelDialog, TheChosenKindBecomesTheLabelTypeAndOnlyContinueEndsIt) {
    Program p;
    NewLabelDialog dialog(p.Frame());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create a new label"));
    EXPECT_TRUE(dialog.Option(StandardCd)->GetCheck());
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.Option(SlimlineCd)->click();
    EXPECT_TRUE(dialog.Option(SlimlineCd)->GetCheck());
    EXPECT_FALSE(dialog.Option(StandardCd)->GetCheck());
    dialog.ContinueButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(p.Frame().CurrentLabelType(), SlimlineCd);
}

TEST(AboutDialog, NamesTheVersionAndLinksTheUserGuide) {
    AboutDialog about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Vellumark Label Maker (Version 2.09)"));
    EXPECT_TRUE(about.TextPanel()->text().startsWith(QStringLiteral("Vellumark Label Maker")));
    EXPECT_TRUE(about.Link()->Url().endsWith(QStringLiteral("help/index.html")));
}

TEST(Program, PrinterSettingsChangeOnlyWithAPrinterAndValidValues) {
    Program p;
    p.app.UsePrinter(std::nullopt);
    EXPECT_FALSE(p.app.SetPrinterOrientation(2));
    {
        // Print Setup without a printer says so instead of doing nothing.
        ScriptedUi ui;
        ui.AnswerMessage(ui::Answer::Ok);
        p.Frame().Action(cmd::PrintSetup)->trigger();
        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_TRUE(ui.Calls()[0].text.startsWith(QStringLiteral("No printers are installed.")));
    }
    p.app.UsePrinter(PrinterSettings{});
    EXPECT_TRUE(p.app.SetPrinterOrientation(2));
    EXPECT_FALSE(p.app.SetPrinterOrientation(3));
    EXPECT_EQ(p.app.Printer()->orientation, 2);
    EXPECT_TRUE(p.app.SetPrinterPaperSize(1));
    EXPECT_TRUE(p.app.SetPrinterPaperSource(7));
    EXPECT_TRUE(p.app.SetPrinterMediaType(2));
    EXPECT_EQ(*p.app.Printer(), (PrinterSettings{QString(), 2, 1, 7, 2}));
}

namespace {

// Runs command and, once the Tracks dialog it opens is up, hands it to answer; whether the
// dialog was seen. A dialog left open is rejected after a while, so the test cannot hang.
bool WithTracksDialog(Program& p, cmd::CommandId command,
                      const std::function<void(CTracksDialog&)>& answer) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<CTracksDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            answer(*dialog);
        }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    watchdog.start(10000);
    p.Frame().OnCommand(command);
    return seen;
}

} // namespace

TEST(Program, EditTracksOpensTheTracksDialogOnThePagesListingAndOnlyOkWritesIt) {
    Program p;
    ASSERT_EQ(p.Editor().TrackList(), nullptr);
    const int title = static_cast<int>(GridColumn::Title);

    // The dialog opens on the listing the command created; Escape leaves it as it was.
    EXPECT_TRUE(WithTracksDialog(p, cmd::EditTracks, [&](CTracksDialog& dialog) {
        EXPECT_EQ(dialog.Editor().Grid().RowCount(), 30);
        dialog.Editor().Grid().SetCellText(0, title, QStringLiteral("Dropped"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    TrackListItem* list = p.Editor().TrackList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTrackField(0, TrackTitle), "");
    p.Manager().Document()->SetModifiedFlag(false);

    // OK writes the typed title, shows the listing and marks the project modified.
    EXPECT_TRUE(WithTracksDialog(p, cmd::EditTracks, [&](CTracksDialog& dialog) {
        dialog.Editor().Grid().SetCellText(0, title, QStringLiteral("Opening"));
        dialog.Button(CTracksDialog::Control::Ok)->click();
    }));
    EXPECT_EQ(p.Editor().TrackList()->GetTrackField(0, TrackTitle), "Opening");
    EXPECT_EQ(p.Editor().TrackList()->Data().hasTrackText, 1);
    EXPECT_TRUE(p.Manager().Document()->IsModified());
}

TEST(Program, PrintRunsThePrintDialogThenTheTickedSheetsIntoAFile) {
    Program p;
    ASSERT_TRUE(p.Enabled(cmd::Print));
    ASSERT_NE(p.Frame().Printing(), nullptr);
    p.Frame().Printing()->SetSelections({true, false, false, false}); // the disc only
    MakePageCurrent(p.Editor(), 2);
    const QString pdf = p.Path("disc.pdf");
    {
        // Cancelled in the Print dialog: nothing more is asked.
        ScriptedUi ui;
        ui.AnswerDialog(QDialog::Rejected);
        p.Frame().Action(cmd::Print)->trigger();
        EXPECT_EQ(ui.Calls().size(), 1u);
    }
    {
        ScriptedUi ui;
        ui.AnswerDialog(QDialog::Accepted);
        ui.AnswerPrinter(ui::PrinterChoice{QString(), true, pdf, 1});
        ui.AnswerSaveFile(pdf);
        p.Frame().Action(cmd::Print)->trigger();
        EXPECT_EQ(ui.Summary()[0].substr(0, 12), "dialog|Print");
    }
    ASSERT_EQ(p.Frame().Printing()->Sheets().size(), 1u);
    EXPECT_TRUE(p.Frame().Printing()->Sheets()[0].printed);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(p.Editor().Page()->coverSide, FrontCover); // the page shown before
    EXPECT_TRUE(p.Frame().isEnabled());
}
