// The gallery's widgets: the bar's categories, picture list and thumbnails, double-click,
// the drag and its preview, the context menu's enabling, the "Gallery Folders" dialog with
// the scripted Ui, and the clipart the program ships.
#include "controls/CExtentListBox.h"
#include "gallery/CGalleryBar.h"
#include "gallery/CGalleryFoldersDialog.h"
#include "gallery/CGalleryPreview.h"
#include "gallery/GalleryListing.h"
#include "gallery/Thumbnail.h"
#include "tests/common/ScriptedUi.h"
#include "tests/common/TestSupport.h"
#include "tests/gallery/GalleryFixtures.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace galleryfixtures;

namespace {

// A user folder (two pictures and a file that does not decode) and two clipart categories.
struct BarFixture {
    // The temporary folder is declared first because the path members below are built from
    // dir.path(), and members are initialised in declaration order.
    QTemporaryDir dir;
    QString settings = dir.path() + "/config/label.ini";
    QString clipart = dir.path() + "/Clipart";
    QString pics = dir.path() + "/Pics";
    // The user folder is stored with the "-USER" suffix that the gallery reads as its user marker.
    // Pictures differ in size and colour so a thumbnail can be matched to its file, and c.gif does
    // not decode.
    BarFixture() {
        WritePicture(pics + "/b.png", 40, 30, Qt::red);
        WritePicture(pics + "/a.bmp", 30, 40, Qt::blue);
        WriteJunk(pics + "/c.gif");
        WritePicture(clipart + "/Music/note.png", 20, 20, Qt::green);
        WritePicture(clipart + "/Animals/cat.jpg", 64, 48, Qt::yellow);
        WriteSettings(settings, {"foldernum=1", "folder0=" + pics + "-USER"});
    }
};

QStringList ComboTexts(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

QStringList ListTexts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Actions are matched by the integer in their data(). An action with a submenu is searched inside
// first, so a match in the submenu is returned ahead of the action holding it; the result is
// nullptr when no action carries the id.
QAction* FindAction(QMenu* menu, int id) {
    for (QAction* a : menu->actions()) {
        if (a->menu())
            if (QAction* found = FindAction(a->menu(), id)) return found;
        if (a->data().toInt() == id) return a;
    }
    return nullptr;
}

} // namespace

// The combo lists the two fixed views, then the user folder as "-- " and its name without the
// marker, then the clipart categories in name order, even though Music was written before Animals.
// The picture list merges both sources sorted by file name.
TEST(GalleryBar, ShowsTheCategoriesAndTheChosenCategorysPicturesWithTheirThumbnails) {
    BarFixture f;
    CGalleryBar bar(f.settings, f.clipart);
    bar.LoadFolders();
    bar.Refresh();
    EXPECT_EQ(
        ComboTexts(*bar.CategoryCombo()),
        QStringList({"View All Images", "View My Images Only", "-- Pics", "Animals", "Music"}));
    EXPECT_EQ(bar.CategoryCombo()->currentIndex(), 0);
    EXPECT_EQ(ListTexts(*bar.PictureList()),
              QStringList({"a.bmp", "b.png", "c.gif", "cat.jpg", "note.png"}));

    // Every picture that decodes gets its thumbnail in its own slot; the junk keeps the
    // empty slot and the rest still arrive.
    ASSERT_TRUE(SpinUntil([&] { return !bar.Model().Thumbnail(4).isNull(); }));
    // Once the last thumbnail is in, Drain lets queued icon updates reach the list before item 1
    // (b.png, written red) is read; CentreColor drops the alpha byte, so red reads 0xff0000.
    Drain();
    EXPECT_EQ(CentreColor(bar.PictureList()->item(1)->icon().pixmap(100, 75).toImage()), 0xff0000u);
    // Index 2 is c.gif, the junk file, whose slot stays empty while the others still fill.
    EXPECT_TRUE(bar.Model().Thumbnail(2).isNull());

    // Choosing a category lists only its pictures.
    bar.CategoryCombo()->activated(4);
    // Combo row 4 is "Music". Among folders Pics is 0, Animals 1 and Music 2, so the mode is
    // OfFolder(2), not the row number.
    EXPECT_EQ(bar.Model().GetViewMode(), gallery::ViewMode::OfFolder(2));
    EXPECT_EQ(ListTexts(*bar.PictureList()), QStringList({"note.png"}));
    ASSERT_TRUE(SpinUntil([&] { return !bar.Model().Thumbnail(0).isNull(); }));
    EXPECT_EQ(CentreColor(bar.Model().Thumbnail(0)), 0x00ff00u);
    // Row 1, "View My Images Only", shows the user folder's three files, the junk included.
    bar.CategoryCombo()->activated(1);
    EXPECT_EQ(ListTexts(*bar.PictureList()), QStringList({"a.bmp", "b.png", "c.gif"}));
}

TEST(GalleryBar, DoubleClickHandsOverTheStoredPathAndEndsADrag) {
    BarFixture f;
    CGalleryBar bar(f.settings, f.clipart);
    bar.LoadFolders();
    bar.Refresh();
    QSignalSpy added(&bar, &CGalleryBar::addPictureRequested);
    // A drag is started before the double-click to show that the double-click also ends a drag in
    // progress and hides its preview.
    bar.BeginDrag(0);
    bar.PictureList()->itemDoubleClicked(bar.PictureList()->item(1));
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][0].toString(), f.pics + "-USER/b.png"); // the view removes the marker
    EXPECT_FALSE(bar.Model().Dragging());
    EXPECT_FALSE(bar.Preview()->isVisible());
}

TEST(GalleryBar, DragShowsThePreviewAndEndsWithTheDropOrWhereverTheButtonGoesUp) {
    BarFixture f;
    CGalleryBar bar(f.settings, f.clipart);
    bar.LoadFolders();
    bar.Refresh();
    std::optional<QString> taken;
    QPoint droppedAt;
    // The handler stands in for the main view: only a release past x = 1000 takes the drop. This
    // lets the test tell a taken drop from one that nobody takes.
    QObject::connect(&bar, &CGalleryBar::dropRequested, [&](QPoint global) {
        droppedAt = global;
        if (global.x() > 1000) taken = bar.TakeDrop(); // "the view" lies far right
    });

    bar.BeginDrag(1);
    ASSERT_TRUE(bar.Model().Dragging());
    EXPECT_TRUE(bar.Preview()->isVisible());
    // The preview is given the file's real path with the marker removed, while TakeDrop below
    // hands over the stored path with the marker still on.
    EXPECT_EQ(bar.Preview()->PicturePath(), f.pics + "/b.png");
    EXPECT_FALSE(bar.Preview()->Picture().isNull());
    bar.DragMoved({500, 400});
    // The preview is centred on the cursor: its geometry equals a rect of its own size whose
    // top-left is the point minus half its width and height.
    EXPECT_EQ(
        bar.Preview()->geometry().center(),
        QRect(QPoint(500, 400) - QPoint(bar.Preview()->width() / 2, bar.Preview()->height() / 2),
              bar.Preview()->size())
            .center());
    bar.DragReleased({1200, 300});
    EXPECT_EQ(droppedAt, QPoint(1200, 300));
    EXPECT_EQ(taken, f.pics + "-USER/b.png");
    EXPECT_FALSE(bar.Model().Dragging());
    EXPECT_FALSE(bar.Preview()->isVisible());

    // Let go where no view takes it: the drag ends there, and a later drop finds nothing.
    taken.reset();
    bar.BeginDrag(0);
    bar.DragReleased({10, 10});
    EXPECT_FALSE(taken);
    EXPECT_FALSE(bar.Model().Dragging());
    EXPECT_FALSE(bar.Preview()->isVisible());
    EXPECT_FALSE(bar.TakeDrop());

    // A picture that does not decode: the preview shows nothing, the drag still works.
    bar.BeginDrag(2);
    EXPECT_TRUE(bar.Preview()->Picture().isNull());
    bar.DragReleased({1200, 300});
    // taken still held nothing, and the release past x = 1000 makes the handler fill it with the
    // junk file's stored path.
    EXPECT_EQ(taken, f.pics + "-USER/c.gif");
}

TEST(GalleryBar, TheMouseDragsAPictureOutOfTheListAndLetsGoWhereTheButtonGoesUp) {
    BarFixture f;
    CGalleryBar bar(f.settings, f.clipart);
    bar.LoadFolders();
    bar.Refresh();
    bar.resize(260, 600);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy dropped(&bar, &CGalleryBar::dropRequested);
    QListWidget& list = *bar.PictureList();
    QWidget* viewport = list.viewport();
    // The press starts on the centre of item 1 (b.png). Four moves in steps of (20, 10), ending
    // (80, 40) away, carry the mouse far enough for the list to start a drag.
    const QPoint start = list.visualItemRect(list.item(1)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(viewport, start + QPoint(20 * step, 10 * step));
    ASSERT_TRUE(bar.Model().Dragging());
    EXPECT_EQ(bar.Model().DragPath(), f.pics + "/b.png");
    EXPECT_TRUE(bar.Preview()->isVisible());
    const QPoint end = start + QPoint(300, 40); // outside the list: the mouse stays captured
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    ASSERT_EQ(dropped.count(), 1);
    // dropRequested carries global coordinates, so the expected point is the release position
    // mapped out of the viewport.
    EXPECT_EQ(dropped[0][0].toPoint(), viewport->mapToGlobal(end));
    EXPECT_FALSE(bar.Model().Dragging());
    EXPECT_FALSE(bar.Preview()->isVisible());

    // Only the left button drags a picture: no other button's release would end the drag.
    QTest::mousePress(viewport, Qt::MiddleButton, {}, start);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(viewport, start + QPoint(20 * step, 10 * step));
    EXPECT_FALSE(bar.Model().Dragging());
    EXPECT_FALSE(bar.Preview()->isVisible());
    QTest::mouseRelease(viewport, Qt::MiddleButton, {}, end);
    // The count stays at one: the middle-button release ended nothing and emitted no drop.
    EXPECT_EQ(dropped.count(), 1);
}

TEST(GalleryBar, ContextMenuOffersAddingOnlyWithAPictureAndAPageAndTheFitsOnlyOnACaseWrap) {
    BarFixture f;
    CGalleryBar bar(f.settings, f.clipart);
    bar.LoadFolders();
    bar.Refresh();
    using Target = CGalleryBar::TargetPage;
    Target target = Target::Other;
    bar.SetTargetPageQuery([&] { return target; });
    QSignalSpy commands(&bar, &CGalleryBar::commandRequested);
    // Each case sets whether a picture is selected and what the target page query answers. Adding
    // needs both a selection and an open page (not None), the three part fits also need a case
    // wrap, and editing folders is enabled in every case.
    const struct {
        bool selected;
        Target target;
        bool add, fitPage, fitParts;
    } cases[] = {
        {false, Target::Other, false, false, false}, {false, Target::CaseWrap, false, false, false},
        {true, Target::Other, true, true, false},    {true, Target::CaseWrap, true, true, true},
        {true, Target::None, false, false, false}, // no project open
    };
    for (const auto& c : cases) {
        // Refresh clears the selection, so each case starts with none and only c.selected sets row
        // 1.
        bar.Refresh(); // no selection
        if (c.selected) bar.PictureList()->setCurrentRow(1);
        target = c.target;
        QMenu* menu = bar.PrepareGalleryMenu();
        SCOPED_TRACE(testing::Message()
                     << "selected " << c.selected << ", page " << static_cast<int>(c.target));
        EXPECT_EQ(FindAction(menu, cmd::AddGalleryPicture)->isEnabled(), c.add);
        EXPECT_EQ(FindAction(menu, cmd::AddGalleryPictureFitPage)->isEnabled(), c.fitPage);
        for (int id : {cmd::AddGalleryPictureFitFront, cmd::AddGalleryPictureFitBack,
                       cmd::AddGalleryPictureFitSpine})
            EXPECT_EQ(FindAction(menu, id)->isEnabled(), c.fitParts) << id;
        EXPECT_TRUE(FindAction(menu, cmd::EditClipartFolders)->isEnabled());
    }
    // The last case selected row 1, so the model's selection is b.png with the folder's marker
    // kept.
    EXPECT_EQ(bar.Model().SelectedPath(), f.pics + "-USER/b.png");
    target = Target::CaseWrap;
    // A fresh menu is prepared with a case wrap target so the spine action is enabled. Triggering
    // it emits commandRequested with its id rather than acting itself.
    FindAction(bar.PrepareGalleryMenu(), cmd::AddGalleryPictureFitSpine)->trigger();
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands[0][0].value<cmd::CommandId>(), cmd::AddGalleryPictureFitSpine);
}

// The context menu adds the picture the list shows as selected, and none once a click
// beside the pictures has cleared the selection.
TEST(GalleryBar, AClickBesideThePicturesLeavesNoPictureToAdd) {
    BarFixture f;
    CGalleryBar bar(f.settings, f.clipart);
    bar.LoadFolders();
    bar.Refresh();
    bar.SetTargetPageQuery([] { return CGalleryBar::TargetPage::Other; });
    bar.resize(260, 1200);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QListWidget& list = *bar.PictureList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(1)).center());
    EXPECT_EQ(bar.Model().SelectedPath(), f.pics + "-USER/b.png");
    EXPECT_TRUE(FindAction(bar.PrepareGalleryMenu(), cmd::AddGalleryPicture)->isEnabled());
    // The point lies 3 pixels in from the viewport's bottom-right corner. With the window 1200
    // pixels tall this falls below the five rows, and the assertion confirms no item sits there.
    const QPoint beside(list.viewport()->width() - 3, list.viewport()->height() - 3);
    ASSERT_EQ(list.itemAt(beside), nullptr);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, beside);
    ASSERT_TRUE(list.selectedItems().isEmpty());
    EXPECT_TRUE(bar.Model().SelectedPath().isEmpty());
    EXPECT_FALSE(FindAction(bar.PrepareGalleryMenu(), cmd::AddGalleryPicture)->isEnabled());
}

TEST(GalleryFoldersDialog, AddRemoveAndOkSaveAndShowTheFolders) {
    BarFixture f;
    const QString other = f.dir.path() + "/Other";
    MakeFolder(other);
    WritePicture(other + "/x.png", 10, 10, Qt::black);
    CGalleryBar bar(f.settings, f.clipart);
    bar.LoadFolders();
    bar.Refresh();

    testsupport::ScriptedUi ui;
    // The scripted folder chooser answers twice: first with the Other folder, then with a cancel.
    ui.AnswerFolder(other).AnswerFolder(std::nullopt);
    CGalleryFoldersDialog dialog(bar.Model().Folders(), [&](const gallery::GalleryFolders& g) {
        return bar.Model().ApplyFolders(g);
    });
    EXPECT_EQ(dialog.windowTitle(), QString("Gallery Folders"));
    CExtentListBox& list = *dialog.FolderList();
    EXPECT_EQ(ListTexts(list), QStringList({f.pics}));
    dialog.OnAddFolder();
    dialog.OnAddFolder(); // cancelled
    // The new folder is listed before Pics because rows are shown without the marker and sorted by
    // path.
    EXPECT_EQ(ListTexts(list), QStringList({other, f.pics}));
    dialog.OnRemoveFolder(); // nothing selected: nothing happens
    EXPECT_EQ(list.count(), 2);
    // After sorting, row 1 is Pics.
    list.setCurrentRow(1);
    dialog.OnRemoveFolder();
    EXPECT_EQ(ListTexts(list), QStringList({other}));
    EXPECT_EQ(bar.Model().Folders().Folders().front(), f.pics + "-USER"); // not yet applied
    // OnOk hands the edited list to the callback, which saves and applies it. The bar then shows
    // Other in place of Pics, and the settings file holds Other with its marker.
    dialog.OnOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(
        ComboTexts(*bar.CategoryCombo()),
        QStringList({"View All Images", "View My Images Only", "-- Other", "Animals", "Music"}));
    // x.png from the user folder comes first, then the clipart pictures.
    EXPECT_EQ(ListTexts(*bar.PictureList()), QStringList({"x.png", "cat.jpg", "note.png"}));
    EXPECT_TRUE(testsupport::ReadAll(f.settings).contains(("folder0=" + other + "-USER").toUtf8()));
}

TEST(GalleryFoldersDialog, AFailedSaveIsReportedAndTheDialogStaysOpenWithTheEdits) {
    BarFixture f;
    // The settings file's folder cannot be made: its parent is a file.
    CGalleryBar bar(f.pics + "/b.png/label.ini", f.clipart);
    bar.LoadFolders();
    bar.Refresh();
    const gallery::GalleryFolders before = bar.Model().Folders();
    testsupport::ScriptedUi ui;
    // One scripted answer is for the folder chooser, the other for the error message the failed
    // save brings up; the call list checks that exactly these two happened.
    ui.AnswerFolder(f.pics).AnswerMessage(ui::Answer::Ok);
    CGalleryFoldersDialog dialog(bar.Model().Folders(), [&](const gallery::GalleryFolders& g) {
        return bar.Model().ApplyFolders(g);
    });
    dialog.OnAddFolder();
    dialog.OnOk();
    ASSERT_EQ(ui.Calls().size(), 2u);
    EXPECT_EQ(ui.Calls()[1].caption, QString("Gallery Folders"));
    EXPECT_EQ(ui.Calls()[1].icon, ui::Icon::Stop); // a file error, as everywhere
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The dialog keeps the folder just added, while the bar's folders and categories stay as they
    // were before the failed apply.
    EXPECT_EQ(ListTexts(*dialog.FolderList()), QStringList({f.pics}));
    EXPECT_EQ(bar.Model().Folders(), before);
    EXPECT_EQ(bar.CategoryCombo()->count(), 4); // the two views and the two categories
}

TEST(ShippedClipart, SixtyPicturesInSixCategoriesThatAllDrawAsThumbnails) {
    const QString root = QStringLiteral(VM_SHIPPED_CLIPART_DIR);
    const QStringList categories = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_GE(categories.size(), 6);
    int pictures = 0;
    int withTransparency = 0;
    for (const QString& category : categories) {
        // Every listed picture must also render as a thumbnail, and each category must hold at
        // least five pictures.
        const std::vector<QString> names = gallery::PicturesInFolder(root + '/' + category);
        EXPECT_GE(names.size(), 5u) << category.toStdString();
        for (const QString& name : names) {
            const QString path = root + '/' + category + '/' + name;
            ++pictures;
            EXPECT_TRUE(gallery::RenderThumbnail(path).Ok()) << path.toStdString();
            const QImage image(path);
            // A picture counts as transparent when it has an alpha channel and its top-left pixel
            // is fully transparent.
            if (image.hasAlphaChannel() && qAlpha(image.pixel(0, 0)) == 0) ++withTransparency;
        }
    }
    EXPECT_GE(pictures, 60);
    EXPECT_GE(withTransparency, pictures / 2); // most clipart sits on any label colour
}
