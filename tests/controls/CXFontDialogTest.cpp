// The font dialog as the user meets it: its layout, OK and Cancel with the face metrics,
// the blue "MONOSPACED" marker following the chosen face, the search field, typed and
// listed sizes, styles and effects, and the sample.
#include "controls/CXFontDialog.h"

#include "platform/DialogUnits.h"
#include "tests/common/ScriptedUi.h"
#include "tests/controls/FontFixtures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

using namespace fontfixtures;

namespace {

// Opaque ARGB form of (0, 0, 255), the WindowText colour the layout test requires of the marker
// label; the ink checks look for it in grabbed pixels.
constexpr QRgb kPureBlue = 0xff0000ffu;

// Clicks a row of a list as the user does; false when the list has no such row.
bool ClickRow(QListWidget* list, const QString& text) {
    // The whole row text must match, so a face whose name only begins with the text is not taken;
    // of several equal rows the first is clicked.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    // Scrolling comes first because a row outside the viewport has a visual rect outside it too,
    // and the click would then hit no row.
    list->scrollToItem(found.front());
    // visualItemRect is in viewport coordinates, so the click goes to the viewport rather than to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.front()).center());
    return true;
}

// Clicks a check box on its box.
void Tick(QCheckBox* box) {
    // Clicks a square as wide as the widget is tall at its left edge, where a left-to-right layout
    // puts the indicator, rather than the widget's centre.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

// Replaces the text of an edit field by typing.
void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // Select-all then Backspace empties the field through the keyboard, and keyClicks types one
    // character at a time, so the dialog sees each edit as a user's edit.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The rows' texts in row order, so a whole list can be compared with an expected sequence.
std::vector<QString> Rows(const QListWidget* list) {
    std::vector<QString> rows;
    for (int i = 0; i < list->count(); ++i)
        rows.push_back(list->item(i)->text());
    return rows;
}

QImage SampleImage(const CXFontDialog& d) {
    // Converting to RGB32 forces alpha to 0xff, so pixel() values compare directly with qRgb
    // colours whatever format the pixmap has.
    return d.SampleView()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// Blue ink where the marker sits, as the dialog shows itself.
bool MarkerInkShows(CXFontDialog& d) {
    // grab paints only visible widgets, so a hidden marker leaves no blue; the label's geometry is
    // in its parent's coordinates, so the crop lines up while the dialog is that parent.
    const QImage shot = d.grab().toImage().copy(d.MonospacedLabel()->geometry());
    return HasColor(shot, kPureBlue);
}

} // namespace

TEST(FontDialog, IsLaidOutFromItsTemplateWithoutColourScriptApplyOrHelp) {
    CXFontDialog d;
    EXPECT_EQ(d.windowTitle(), "Font");
    EXPECT_EQ(d.Title(), "Font");
    // DialogUnits converts template units into pixels from the dialog's own font, so the expected
    // sizes follow whatever font the dialog gets.
    const DialogUnits units(d.font());
    EXPECT_EQ(d.size(), QSize(units.X(269), units.Y(143)));
    // Search field and face list share one template rectangle; only their union is fixed, not
    // where one ends and the other begins.
    EXPECT_EQ(d.SearchField()->geometry().united(d.FaceList()->geometry()),
              units.Rect(7, 16, 121, 76));
    EXPECT_EQ(d.MonospacedLabel()->geometry(), units.Rect(41, 7, 55, 8));
    EXPECT_EQ(d.MonospacedLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    std::set<QString> texts;
    for (const QWidget* w : d.findChildren<QWidget*>()) {
        // Only widgets whose parent is the dialog must lie inside it; deeper children have
        // geometry in their own parent's coordinates and are exempt.
        EXPECT_TRUE(d.rect().contains(w->geometry()) || !w->parentWidget()->inherits("QDialog"))
            << w->metaObject()->className();
        if (const auto* label = qobject_cast<const QLabel*>(w)) texts.insert(label->text());
        // Check boxes are QAbstractButtons too, so "Stri&keout" and "&Underline" are gathered here
        // with OK and Cancel.
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            texts.insert(button->text());
        if (const auto* group = qobject_cast<const QGroupBox*>(w)) texts.insert(group->title());
    }
    // Being a set, texts also collapses repeats, so a duplicated label would still pass the
    // comparison below.
    texts.erase(QString()); // the sample and its note
    const std::set<QString> expected{"&Font:", "MONOSPACED", "Font st&yle:", "&Size:", "Effects",
                                     "Sample", "Stri&keout", "&Underline",   "OK",     "Cancel"};
    EXPECT_EQ(texts, expected);
    // OK being the default is what lets Return in the search field accept the dialog in the search
    // test.
    EXPECT_TRUE(d.OkButton()->isDefault());
}

TEST(FontDialog, OkKeepsTheChosenFaceMetricsAndCancelZeroesThem) {
    // Skipped rather than failed when the fixture reports a face absent, since the expected
    // metrics come from the installed face.
    if (const auto missing = Missing({"Liberation Mono", "Liberation Sans"}))
        GTEST_SKIP() << *missing;
    for (const char* face : {"Liberation Mono", "Liberation Sans"}) {
        SCOPED_TRACE(face);
        // A negative height, as in the size test where -21 opens as 16 points.
        const LogFont initial = Font(face, -21);
        CXFontDialog d(initial, RGB(0, 0, 255));
        EXPECT_EQ(d.FaceName(), face);
        d.show();
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
        // Nothing was changed before OK, so the chosen font is the initial one unaltered.
        EXPECT_EQ(d.ChosenFont(), initial);
        EXPECT_EQ(d.Color(), RGB(0, 0, 255));
        const Result<xfont::FaceMetrics> m = xfont::MetricsOf(face);
        ASSERT_TRUE(m);
        EXPECT_EQ(d.CharSet(), m->charSet);
        EXPECT_EQ(d.PitchAndFamily(), m->pitchAndFamily);
        EXPECT_EQ(d.FontHeight(), m->height);
        EXPECT_GT(d.FontHeight(), 0);
        // The fixed-pitch bit is clear exactly for the face with "Mono" in its name and set for
        // the proportional one.
        EXPECT_EQ((d.PitchAndFamily() & xfont::TMPF_FIXED_PITCH) == 0,
                  QString(face).contains(QStringLiteral("Mono")));

        // Opened again and cancelled, by the button and by Escape.
        d.show();
        QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(d.CharSet(), 0);
        EXPECT_EQ(d.PitchAndFamily(), 0);
        EXPECT_EQ(d.FontHeight(), 0);
        // OK in between restores non-zero metrics, so the zero after Escape cannot be left over
        // from the Cancel above.
        d.show();
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(d.FontHeight(), 0);
    }
}

TEST(FontDialog, TheBlueMarkerShowsExactlyWhileAFixedPitchFaceIsChosen) {
    if (const auto missing = Missing({"Liberation Mono", "Liberation Sans"}))
        GTEST_SKIP() << *missing;
    CXFontDialog d(Font("Liberation Mono", -16));
    d.show();
    // The chosen face opens at the top of the list, when the list goes on far enough.
    QListWidget* faces = d.FaceList();
    // Rows are taken as at least 10 px tall: a 200 px viewport holds up to 20, so with the current
    // row at 100 of 150 (120 < 150) the list can scroll it to the top and the check runs.
    if (faces->currentRow() + faces->viewport()->height() / 10 < faces->count()) {
        EXPECT_EQ(faces->visualItemRect(faces->currentItem()).top(), 0);
    }
    // The marker is checked as visible, then as actually painted blue.
    EXPECT_TRUE(d.MonospacedLabel()->isVisible()); // at once for the initial face
    EXPECT_TRUE(MarkerInkShows(d));

    ASSERT_TRUE(ClickRow(d.FaceList(), "Liberation Sans"));
    EXPECT_EQ(d.Model().Selection().face, "Liberation Sans");
    EXPECT_FALSE(d.MonospacedLabel()->isVisible());
    EXPECT_FALSE(MarkerInkShows(d));

    ASSERT_TRUE(ClickRow(d.FaceList(), "Liberation Mono"));
    EXPECT_TRUE(d.MonospacedLabel()->isVisible());
    EXPECT_TRUE(MarkerInkShows(d));
    // Keys in the list move the choice, and the marker with it.
    d.FaceList()->setFocus();
    // The next row may be of either pitch, so the expectation is computed from the face itself.
    QTest::keyClick(d.FaceList(), Qt::Key_Down);
    const QString next = d.FaceList()->currentItem()->text();
    EXPECT_EQ(d.Model().Selection().face, next);
    EXPECT_EQ(d.MonospacedLabel()->isVisible(), xfont::IsMonospaced(next));
}

TEST(FontDialog, TheSearchFieldFiltersTheFacesAsTheUserTypes) {
    if (const auto missing = Missing({"Liberation Mono", "Liberation Sans"}))
        GTEST_SKIP() << *missing;
    CXFontDialog d(Font("Liberation Sans", -16));
    d.show();
    const std::vector<QString> all = Rows(d.FaceList());
    // Before any typing the list holds every installed face in the same order as InstalledFaces.
    EXPECT_EQ(all, xfont::InstalledFaces());
    EXPECT_EQ(d.focusWidget(), d.SearchField());

    // Mixed case on purpose: the filter ignores case, as the CaseInsensitive check below expects.
    QTest::keyClicks(d.SearchField(), QStringLiteral("MoN"));
    const std::vector<QString> shown = Rows(d.FaceList());
    ASSERT_FALSE(shown.empty());
    // Strictly fewer rows, since "Liberation Sans" contains no "mon".
    EXPECT_LT(shown.size(), all.size());
    for (const QString& face : shown)
        EXPECT_TRUE(face.contains(QStringLiteral("mon"), Qt::CaseInsensitive))
            << face.toStdString();
    // The chosen face is filtered out of sight but stays chosen.
    EXPECT_EQ(d.Model().Selection().face, "Liberation Sans");
    // The chosen face's row is hidden, so the list has no current row, while the model keeps the
    // choice.
    EXPECT_EQ(d.FaceList()->currentItem(), nullptr);

    // With no current row, Down takes the first filtered row, and focus stays in the search field.
    QTest::keyClick(d.SearchField(), Qt::Key_Down); // walks the filtered list
    EXPECT_EQ(d.Model().Selection().face, shown.front());
    EXPECT_EQ(d.focusWidget(), d.SearchField());

    // Clearing the filter brings back every row, and the current row follows the face picked while
    // filtered.
    d.SearchField()->clear();
    EXPECT_EQ(Rows(d.FaceList()), all);
    ASSERT_NE(d.FaceList()->currentItem(), nullptr);
    EXPECT_EQ(d.FaceList()->currentItem()->text(), shown.front());

    // Enter while the search hides the chosen face takes the first match and stays open;
    // the next Enter is OK.
    QTest::keyClicks(d.SearchField(), QStringLiteral("liberation sans"));
    EXPECT_EQ(d.FaceList()->currentItem(), nullptr);
    // The chosen face (the first "mon" match) is hidden again, so Return picks the first match
    // instead of accepting.
    QTest::keyClick(d.SearchField(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Model().Selection().face, "Liberation Sans");
    QTest::keyClick(d.SearchField(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.ChosenFont().FaceName(), "Liberation Sans");
}

TEST(FontDialog, SizesAreTypedOrPickedAndABadSizeIsRefusedWithAMessage) {
    if (const auto missing = Missing({"Liberation Sans"})) GTEST_SKIP() << *missing;
    testsupport::ScriptedUi ui;
    CXFontDialog d(Font("Liberation Sans", -21));
    d.show();
    // 21 px × 72 / 96 = 15.75 points, shown rounded to 16.
    EXPECT_EQ(d.SizeField()->text(), "16");
    ASSERT_NE(d.SizeList()->currentItem(), nullptr);
    EXPECT_EQ(d.SizeList()->currentItem()->text(), "16");
    const QImage before = SampleImage(d);

    Retype(d.SizeField(), QStringLiteral("20"));
    // 20 points × 96 / 72 = 26.67, rounded to 27 pixels.
    EXPECT_EQ(d.Model().Selection().pixelHeight, 27);
    EXPECT_EQ(d.SizeList()->currentItem()->text(), "20");
    const QImage bigger = SampleImage(d);
    // InkBox takes the corner pixel as background, so only the text's ink is measured.
    EXPECT_GT(InkBox(bigger, bigger.pixel(0, 0)).height(),
              InkBox(before, before.pixel(0, 0)).height());

    ASSERT_TRUE(ClickRow(d.SizeList(), "36"));
    EXPECT_EQ(d.SizeField()->text(), "36");
    // 36 × 96 / 72 = 48 exactly.
    EXPECT_EQ(d.Model().Selection().pixelHeight, 48);

    Retype(d.SizeField(), QStringLiteral("big"));
    // The answer is queued before the click because the message appears while OK is handled.
    ui.AnswerMessage(ui::Answer::Ok);
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Summary().front(), "message|Font|information|ok");
    EXPECT_EQ(ui.Calls()[0].text, "The size must be a number of points from 1 to 999.");
    EXPECT_TRUE(d.isVisible()); // still open, nothing taken
    EXPECT_EQ(d.focusWidget(), d.SizeField());
    // The refused text leaves the model at the last good size.
    EXPECT_EQ(d.Model().Selection().pixelHeight, 48);

    Retype(d.SizeField(), QStringLiteral("10,5"));
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The comma is taken as a decimal point: 10.5 × 96 / 72 = 14.
    EXPECT_EQ(d.ChosenFont().lfHeight, -14);
}

// No installed-face check: only the size is exercised. 2000 × 72 / 96 = 1500 points, beyond the
// 999 the field accepts, yet untouched it passes OK unchanged.
TEST(FontDialog, ASizeBeyondWhatCanBeTypedIsKeptWhenLeftAlone) {
    CXFontDialog d(Font("Liberation Sans", -2000));
    d.show();
    EXPECT_EQ(d.SizeField()->text(), "1500");
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.ChosenFont().lfHeight, -2000);
}

TEST(FontDialog, StylesAndEffectsReachTheChosenFont) {
    if (const auto missing = Missing({"Liberation Serif"})) GTEST_SKIP() << *missing;
    CXFontDialog d(Font("Liberation Serif", -16));
    d.show();
    // The style list for this face has exactly these four rows in this order.
    EXPECT_EQ(Rows(d.StyleList()),
              (std::vector<QString>{"Regular", "Italic", "Bold", "Bold Italic"}));
    EXPECT_EQ(d.StyleList()->currentItem()->text(), "Regular");
    ASSERT_TRUE(ClickRow(d.StyleList(), "Bold Italic"));
    Tick(d.StrikeoutBox());
    Tick(d.UnderlineBox());
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    const LogFont chosen = d.ChosenFont();
    EXPECT_EQ(chosen.lfWeight, FW_BOLD);
    EXPECT_EQ(chosen.lfItalic, 1);
    EXPECT_EQ(chosen.lfStrikeOut, 1);
    EXPECT_EQ(chosen.lfUnderline, 1);
    EXPECT_EQ(chosen.FaceName(), "Liberation Serif");
}

TEST(FontDialog, TheSampleShowsTheUsersTextAndSaysWhichFaceIsUsed) {
    if (const auto missing = Missing({"Liberation Sans"})) GTEST_SKIP() << *missing;
    // Only the text's first line, up to "\r\n", becomes the sample.
    CXFontDialog own(Font("Liberation Sans", -16), RGB(0, 0, 0), "Greatest Hits\r\nVol. 2");
    own.show();
    EXPECT_EQ(own.SampleLine(), "Greatest Hits");
    EXPECT_TRUE(HasColor(SampleImage(own), qRgb(0, 0, 0)));
    // An installed face leaves the note empty.
    EXPECT_EQ(own.SampleNote()->text(), "");
    EXPECT_EQ(CXFontDialog(Font("Liberation Sans", -16)).SampleLine(), "AaBbYyZz 0123456789");

    // White text gets a background it shows on.
    CXFontDialog white(Font("Liberation Sans", -16), RGB(255, 255, 255));
    white.show();
    const QImage sample = SampleImage(white);
    // The corner is background, so white text is drawn on something not white.
    EXPECT_NE(sample.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_TRUE(HasColor(sample, qRgb(255, 255, 255)));

    CXFontDialog missing(Font("No Such Face 4711", -16));
    missing.show();
    // UsedFace is the face actually drawn with in place of the one asked for, and the face list
    // selects it.
    const QString used = missing.Model().UsedFace();
    EXPECT_EQ(missing.FaceList()->currentItem()->text(), used);
    EXPECT_EQ(missing.SampleNote()->toolTip(),
              QStringLiteral("Shown in %1 (No Such Face 4711 is not installed)").arg(used));
    // Only the start of the visible note is checked; the tooltip carries the whole sentence.
    EXPECT_TRUE(missing.SampleNote()->text().startsWith(QStringLiteral("Shown in ") + used));
}

TEST(FontDialog, WithoutAFontTheFirstFaceIsSelectedAtTheTop) {
    CXFontDialog d;
    d.show();
    // With no font given the face name is empty, yet the list still selects its first row.
    EXPECT_EQ(d.FaceName(), "");
    ASSERT_GT(d.FaceList()->count(), 0);
    EXPECT_EQ(d.FaceList()->currentRow(), 0);
    EXPECT_EQ(d.Model().Selection().face, d.FaceList()->item(0)->text());
    // The sample shows ink even with no font supplied.
    EXPECT_FALSE(InkBox(SampleImage(d), SampleImage(d).pixel(0, 0)).isEmpty());
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_EQ(d.ChosenFont().FaceName(), d.FaceList()->item(0)->text().toStdString());
}
