// The label view's widget: real Qt events reach the editor, the viewport shows the
// renderer's picture, the text editor widget follows the editor's text session, and the
// context menu shows the editor's rules.
#include "view/CVellumarkView.h"

#include "controls/CXFontDialog.h"
#include "model/CoverPage.h"
#include "model/ShapeItems.h"
#include "model/TrackListItem.h"
#include "tests/common/ScriptedUi.h"
#include "tests/common/TestSupport.h"
#include "tests/view/ViewFixtures.h"
#include "view/LabelTextEdit.h"
#include "view/QtUi.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace viewtest;
using testsupport::ArialFont;

namespace {

COLORREF At(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// A view over a desk's project, showing the desk's page at a fixed size.
struct ViewDesk {
    Desk d;
    CVellumarkView view{&d.doc};

    explicit ViewDesk(int width = 400, int height = 300) {
        view.Editor().SetClipboard(&d.clipboard);
        view.OnInitialUpdate();
        view.Editor().SwitchToPage(d.PageIndexOf(FrontCover));
        view.resize(width, height);
        view.show();
        d.doc.SetModifiedFlag(false);
    }
    PageEditor& Editor() { return view.Editor(); }
    CoverPage& Page() { return *view.Editor().Page(); }
    QImage Shot() { return view.viewport()->grab().toImage(); }
    void Click(int x, int y) {
        Editor().OnLButtonDown(QPoint(x, y));
        Editor().OnLButtonUp(QPoint(x, y));
    }
};

QAction* FindAction(QMenu* menu, cmd::CommandId id) {
    QList<QAction*> all = menu->actions();
    all += menu->actions().front()->menu()->actions();
    for (QAction* a : all)
        if (a->data().toInt() == id && !a->menu()) return a;
    return nullptr;
}

// Answers the next modal dialog, which must be the font dialog, from inside its loop; any
// other dialog is closed so that the test cannot hang.
void AnswerFontDialog(std::function<void(CXFontDialog&)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<CXFontDialog*>(modal)) {
            answer(*dialog);
            return;
        }
        ADD_FAILURE() << "the font dialog did not open";
        if (modal) modal->close();
    });
}

bool Installed(const char* face) {
    const std::vector<QString> faces = xfont::InstalledFaces();
    return std::find(faces.begin(), faces.end(), QString::fromUtf8(face)) != faces.end();
}

} // namespace

TEST(ViewWidget, PaintEventShowsTheRenderedPageAtTheScrollPosition) {
    ViewDesk v(300, 200);
    QImage shot = v.Shot();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(At(shot, 0, 0), kBlack); // the page's border at the scroll origin
    EXPECT_EQ(At(shot, 5, 5), kWhite);

    v.d.AddRect(40, 40, 60, 60);
    v.Editor().OnCommand(cmd::ZoomIn);
    v.view.horizontalScrollBar()->setValue(50);
    v.view.verticalScrollBar()->setValue(60);
    EXPECT_EQ(v.Editor().ScrollPosition(), QPoint(50, 60));
    shot = v.Shot();
    EXPECT_EQ(At(shot, 2 * 50 - 50, 2 * 50 - 60), kBlue);
    EXPECT_EQ(At(shot, 2 * 30 - 50, 2 * 50 - 60), kWhite);
}

TEST(ViewWidget, MouseAndKeyEventsReachTheEditor) {
    ViewDesk v;
    QWidget* surface = v.view.viewport();
    const QPoint from = v.Editor().DesignToClient({30, 40});
    const QPoint to = v.Editor().DesignToClient({70, 90});
    v.Editor().OnCommand(cmd::RectangleTool);
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), surface->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_EQ(v.d.Count(), 1);
    EXPECT_EQ(v.d.Item(0).GetRect(), (Rect{30, 40, 70, 90}));
    EXPECT_EQ(v.Editor().CurrentTool(), DrawTool::Select);

    QTest::keyClick(&v.view, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&v.view, Qt::Key_Down);
    EXPECT_EQ(v.d.Item(0).GetRect(), (Rect{30, 41, 71, 91}));
}

TEST(ViewWidget, ArrowKeysWithoutASelectionNeitherMoveNorScroll) {
    ViewDesk v(200, 150); // smaller than the page: both scroll bars have a range
    ASSERT_GT(v.view.horizontalScrollBar()->maximum(), 0);
    v.view.horizontalScrollBar()->setValue(20);
    v.view.verticalScrollBar()->setValue(20);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(&v.view, key);
        QTest::keyClick(&v.view, key, Qt::ControlModifier);
    }
    EXPECT_EQ(v.view.horizontalScrollBar()->value(), 20);
    EXPECT_EQ(v.view.verticalScrollBar()->value(), 20);
    EXPECT_FALSE(v.d.doc.IsModified());
}

TEST(ViewWidget, TheTextEditorWidgetFollowsTheEditorsSession) {
    ViewDesk v;
    v.Editor().OnCommand(cmd::TextTool);
    v.Click(30, 40);
    LabelTextEdit* edit = v.view.TextEditorWidget();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->geometry(), QRect(30, 40, 70, 40));
    EXPECT_EQ(edit->TextColor(), v.Editor().FillColor());

    // Each edge follows the text only once the text reaches the minimum on that axis, and
    // the editor hears of every change.
    edit->setPlainText(QStringLiteral("H"));
    const Size one = edit->MeasureText(QStringLiteral("H"));
    ASSERT_LT(one.cx, 50);
    EXPECT_EQ(edit->geometry(), QRect(30, 40, 70, one.cy >= 20 ? one.cy + 20 : 40));
    edit->setPlainText(QStringLiteral("Hello\nthere, a longer line"));
    EXPECT_EQ(v.Editor().TextEditor()->text, "Hello\r\nthere, a longer line");
    EXPECT_EQ(v.Editor().TextEditor()->rect, v.Editor().ClientToPage(edit->geometry()));

    // Scrolling keeps it over the same place of the page.
    v.view.verticalScrollBar()->setValue(25);
    EXPECT_EQ(edit->geometry().topLeft(), QPoint(30, 40 - 25));

    // Committing closes it and makes the item where it lay.
    v.Editor().OnCommand(cmd::SelectTool);
    QApplication::processEvents();
    EXPECT_EQ(v.view.TextEditorWidget(), nullptr);
    ASSERT_EQ(v.d.Count(), 1);
    EXPECT_EQ(v.d.Item(0).Data().text, "Hello\r\nthere, a longer line");
    EXPECT_EQ(v.d.Item(0).GetRect().top, 40);
}

TEST(ViewWidget, TheEditorsTextColourNeverGoesStale) {
    ViewDesk v;
    testsupport::ScriptedUi ui;
    ui.AnswerColor(kRed).AnswerFont(ui::FontChoice{ArialFont(30), kGreen});
    v.Editor().OnCommand(cmd::TextTool);
    v.Click(30, 40);
    LabelTextEdit* edit = v.view.TextEditorWidget();
    ASSERT_NE(edit, nullptr);
    v.Editor().OnCommand(cmd::FillColor); // nothing selected: the editor shows red
    EXPECT_EQ(edit->TextColor(), kRed);
    // Choosing the Text tool again keeps the editor open, back in the text colour.
    v.Editor().OnCommand(cmd::TextTool);
    ASSERT_EQ(v.view.TextEditorWidget(), edit);
    EXPECT_EQ(v.Editor().FillColor(), v.Editor().TextColor());
    EXPECT_EQ(edit->TextColor(), v.Editor().TextColor());
    v.Editor().OnCommand(cmd::Font);
    EXPECT_EQ(edit->ItemFont(), ArialFont(30));
    EXPECT_EQ(edit->TextColor(), kGreen);
}

TEST(ViewWidget, TheContextMenuShowsTheEditorsRulesAndRunsItsCommands) {
    ViewDesk v;
    v.d.Add(LaidOutText(10, 10, "Right", ArialFont(10)));
    v.d.Item(0).Data().alignment = 2;
    v.d.Add(std::make_unique<LineItem>(10, 20, 40, 60, kRed, kBlue));
    v.Editor().SelectItem(0);
    QMenu* menu = v.view.PrepareContextMenu(QPoint(120, 90));
    ASSERT_EQ(menu->actions().front()->menu()->title(), QStringLiteral("Size Image to Fit"));
    EXPECT_FALSE(menu->actions().front()->isEnabled());
    EXPECT_TRUE(FindAction(menu, cmd::Copy)->isEnabled());
    EXPECT_FALSE(FindAction(menu, cmd::PasteAtContextPoint)->isEnabled());
    EXPECT_TRUE(FindAction(menu, cmd::AlignRight)->isChecked());
    EXPECT_FALSE(FindAction(menu, cmd::AlignLeft)->isChecked());
    EXPECT_FALSE(FindAction(menu, cmd::BackgroundColor)->isEnabled());

    v.Editor().SelectItem(1);
    menu = v.view.PrepareContextMenu(QPoint(120, 90));
    FindAction(menu, cmd::Copy)->trigger();
    EXPECT_TRUE(v.Editor().CopiedFlag());
    menu = v.view.PrepareContextMenu(QPoint(120, 90));
    FindAction(menu, cmd::PasteAtContextPoint)->trigger();
    ASSERT_EQ(v.d.Count(), 3);
    EXPECT_EQ(v.d.Item(2).FirstPoint(), v.Editor().ClientToDesign(QPoint(120, 90)));
}

// The font command, through the program's own dialog: the selected text gets the chosen
// font and a turned text stays turned; the colour passes through; Cancel changes nothing.
TEST(ViewFontDialog, TheFontCommandAppliesTheDialogsChoiceToTheSelectedText) {
    if (!Installed("Liberation Mono")) GTEST_SKIP() << "Liberation Mono is not installed";
    QtUi qtUi;
    ui::ScopedUi scoped(qtUi);
    for (const double rotation : {0.0, 90.0}) {
        SCOPED_TRACE(rotation);
        Desk d;
        d.UseColors(kBlack, kGreen);
        d.Add(LaidOutText(60, 60, "Side A", ArialFont(-16)));
        d.Item(0).Rotate90(rotation);
        d.editor.SelectItem(0);
        AnswerFontDialog([](CXFontDialog& dialog) {
            EXPECT_EQ(dialog.FaceName(), "Arial");
            EXPECT_EQ(dialog.SampleLine(), "Side A");
            const QList<QListWidgetItem*> mono =
                dialog.FaceList()->findItems(QStringLiteral("Liberation Mono"), Qt::MatchExactly);
            ASSERT_EQ(mono.size(), 1);
            dialog.FaceList()->setCurrentItem(mono.front());
            EXPECT_TRUE(dialog.MonospacedLabel()->isVisibleTo(&dialog));
            dialog.SizeField()->selectAll();
            QTest::keyClicks(dialog.SizeField(), QStringLiteral("30"));
            dialog.OkButton()->click();
        });
        d.editor.OnCommand(cmd::Font);

        const LabelItem& item = d.Item(0);
        EXPECT_EQ(item.Data().font.FaceName(), "Liberation Mono");
        EXPECT_EQ(item.Data().font.lfHeight, -40);
        EXPECT_EQ(item.Data().font.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
        EXPECT_EQ(item.Data().rotation, rotation);
        // Laid out again for the bigger font, still lying or standing as before.
        const Rect r = item.GetRect();
        EXPECT_EQ(r.Height() > r.Width(), rotation == 90.0);
        EXPECT_EQ(d.editor.CurrentFont(), item.Data().font);
        EXPECT_EQ(d.editor.FillColor(), kGreen);
        EXPECT_TRUE(d.doc.IsModified());

        const ItemData chosen = item.Data();
        AnswerFontDialog([](CXFontDialog& dialog) {
            dialog.SizeField()->selectAll();
            QTest::keyClicks(dialog.SizeField(), QStringLiteral("8"));
            dialog.CancelButton()->click();
        });
        d.editor.OnCommand(cmd::Font);
        EXPECT_EQ(item.Data(), chosen);
    }
}
