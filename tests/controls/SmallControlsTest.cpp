// The transparent static text (only glyphs over the parent's picture; a shorter new text
// leaves no trace of the old one on screen) and the list box whose horizontal extent
// follows its widest string.
#include "controls/CExtentListBox.h"
#include "controls/CTransparentStatic.h"

#include "tests/controls/ControlFixtures.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace controlfixtures;

constexpr QRgb kTextColor = 0xff800000u;

class TransparentStaticTest : public ::testing::Test {
protected:
    void SetUp() override {
        banner = std::make_unique<BannerParent>();
        banner->resize(240, 60);
        label = new CTransparentStatic(banner.get());
        label->setFont(CrispFont());
        label->setGeometry(10, 10, 220, 30); // over both halves of the banner
        label->SetTextColor(QColor(kTextColor));
    }
    std::unique_ptr<BannerParent> banner;
    CTransparentStatic* label = nullptr;
};

TEST_F(TransparentStaticTest, TextIsBlackAtFirst) {
    const CTransparentStatic plain;
    EXPECT_EQ(plain.TextColor(), QColor(Qt::black));
}

// Every pixel of the label's area is either the banner or the text colour.
TEST_F(TransparentStaticTest, DrawsOnlyItsGlyphsOverTheParent) {
    label->SetText(QStringLiteral("WWWWWWWWWWWW"));
    const QImage shot = Render(banner.get()).copy(label->geometry());
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            const QRgb under = x + 10 < 120 ? BannerParent::kLeft : BannerParent::kRight;
            ASSERT_TRUE(c == under || c == kTextColor) << x << "," << y;
            ink += c == kTextColor;
        }
    }
    EXPECT_GT(ink, 0);
}

// What the screen shows right after SetText, before any event is processed: the parent's
// picture under the old text is back and the new text is drawn.
TEST_F(TransparentStaticTest, ShorterTextLeavesNoTraceOfTheOldOne) {
    banner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(banner.get()));
    label->SetText(QStringLiteral("WWWWWWWWWWWWWWWW"));
    QApplication::processEvents();
    auto screen = [&] {
        return banner->screen()
            ->grabWindow(banner->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = screen();
    ASSERT_EQ(before.size(), banner->size());
    ASSERT_GT(BoxOf(before, kTextColor).right(), 150) << "the long text reaches the cyan half";

    label->SetText(QStringLiteral("i"));
    const QImage after = screen();
    const QRect ink = BoxOf(after, kTextColor);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.right(), 40);
    EXPECT_EQ(after.copy(60, 0, 180, 60), Render(banner.get()).copy(60, 0, 180, 60));
}

class ExtentListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = std::make_unique<CExtentListBox>();
        list->setFont(CrispFont(12));
        list->resize(200, 120);
    }
    int Width(const QString& text) const {
        return QFontMetrics(list->font()).horizontalAdvance(text) + 3;
    }
    // A path at least `pixels` wide in the list's font.
    QString WidePath(int pixels) const {
        QString path = QStringLiteral("C:\\Music\\");
        while (QFontMetrics(list->font()).horizontalAdvance(path) < pixels)
            path += QStringLiteral("Album\\");
        return path;
    }
    std::unique_ptr<CExtentListBox> list;
};

TEST_F(ExtentListBoxTest, FollowsTheWidestStringAsRowsComeAndGo) {
    EXPECT_EQ(list->HorizontalExtent(), 0);
    const QString shortPath = QStringLiteral("C:\\A");
    const QString longPath = WidePath(300);
    list->addItem(shortPath);
    EXPECT_EQ(list->HorizontalExtent(), Width(shortPath));
    list->addItem(longPath);
    EXPECT_EQ(list->HorizontalExtent(), Width(longPath));
    list->insertItem(0, QStringLiteral("C:\\B"));
    EXPECT_EQ(list->HorizontalExtent(), Width(longPath));

    delete list->takeItem(2);
    EXPECT_EQ(list->HorizontalExtent(), std::max(Width(shortPath), Width("C:\\B")));
    delete list->takeItem(0);
    delete list->takeItem(0);
    EXPECT_EQ(list->HorizontalExtent(), 0);
}

TEST_F(ExtentListBoxTest, SeveralRowsAtOnceAndChangedTexts) {
    const QString wide = WidePath(260);
    list->addItems({QStringLiteral("a"), wide, QStringLiteral("bb")});
    EXPECT_EQ(list->HorizontalExtent(), Width(wide));
    // Renaming the widest row narrows the extent to the next widest.
    list->item(1)->setText(QStringLiteral("c"));
    EXPECT_EQ(list->HorizontalExtent(), Width(QStringLiteral("bb")));
    // A larger font widens it.
    list->item(1)->setText(wide);
    list->setFont(CrispFont(20));
    EXPECT_EQ(list->HorizontalExtent(), Width(wide));
}

TEST_F(ExtentListBoxTest, ScrollRangeIsTheExtentAndEmptyingRemovesTheBar) {
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    list->addItem(QStringLiteral("C:\\A"));
    list->addItem(WidePath(400));
    QApplication::processEvents();
    QScrollBar* bar = list->horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), list->HorizontalExtent() - list->viewport()->width());

    list->clear();
    QApplication::processEvents();
    EXPECT_EQ(list->HorizontalExtent(), 0);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisible());
}

// With tab stops a tab reaches the next stop (8 average characters): strings that differ
// only before a tab that both reach the same stop measure the same.
TEST_F(ExtentListBoxTest, TabStopsExpandTabs) {
    list->SetUseTabStops(true);
    const QString one = QStringLiteral("a\tX");
    const QString two = QStringLiteral("ab\tX");
    EXPECT_EQ(list->StringWidth(one), list->StringWidth(two));
    const QFontMetrics metrics(list->font());
    EXPECT_GE(list->StringWidth(one), 8 * metrics.averageCharWidth());
    list->addItem(one);
    EXPECT_EQ(list->HorizontalExtent(), list->StringWidth(one));
    list->SetUseTabStops(false);
    EXPECT_EQ(list->HorizontalExtent(), Width(one));
}

} // namespace
