// The skinned button: how it looks in every state (backgrounds, borders, focus rectangle,
// images and text where they belong, greyed when disabled, transparent over its parent),
// and how it behaves (hover, check and radio buttons, clicks, focus, address, tooltip,
// cursor, refused settings).
#include "controls/CSkinButton.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

#include "tests/controls/ControlFixtures.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace controlfixtures;
using Slot = CSkinButton::ColorSlot;

// Distinct opaque colours, so each probed pixel tells which colour slot painted it.
constexpr QRgb kHoverBack = 0xffffdc00u;
constexpr QRgb kHoverText = 0xff0000a0u;
constexpr QRgb kIdleBack = 0xff00a000u;
constexpr QRgb kIdleText = 0xff000000u;
constexpr QRgb kFocusBack = 0xffa000a0u;
constexpr QRgb kFocusText = 0xffffffffu;
constexpr QRgb kRed = 0xffff0000u;
constexpr QRgb kBlue = 0xff0000ffu;
constexpr QRgb kMagenta = 0xffff00ffu;

// ASSERT_TRUE inside a void helper returns only from this helper on failure, not from the calling
// test.
void UseTestColors(CSkinButton& b) {
    const std::pair<Slot, QRgb> colors[] = {
        {Slot::HoverBackground, kHoverBack}, {Slot::HoverText, kHoverText},
        {Slot::IdleBackground, kIdleBack},   {Slot::IdleText, kIdleText},
        {Slot::FocusBackground, kFocusBack}, {Slot::FocusText, kFocusText},
    };
    for (const auto& [slot, rgb] : colors)
        ASSERT_TRUE(b.SetColor(slot, QColor(rgb)));
}

// Sends the enter event straight to the widget, with no real pointer, so hover can be driven
// without a visible window.
void Enter(QWidget* w, QPointF at = QPointF(2, 2)) {
    QEnterEvent e(at, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &e);
}

void Leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // A move carries no triggering button; presses, releases and double clicks use the left
    // button. buttons is the set held at the time.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QImage Solid(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A bitmap of magenta with a solid block in its middle: the magenta is keyed out.
QImage KeyedBitmap(QRgb block) {
    // The block covers x 5 to 14 and y 3 to 6, a 10 x 4 rectangle inside a 20 x 10 bitmap.
    QImage image = Solid(20, 10, kMagenta);
    for (int y = 3; y < 7; ++y)
        for (int x = 5; x < 15; ++x)
            image.setPixel(x, y, block);
    return image;
}

class SkinButtonTest : public ::testing::Test {
protected:
    // Tests call SetUp again to start over: replacing the parent destroys the old parent and the
    // button it owns.
    void SetUp() override {
        parent = std::make_unique<QWidget>();
        parent->setPalette(TestPalette());
        parent->resize(300, 120);
        button = new CSkinButton(parent.get());
        button->setGeometry(10, 10, 60, 30);
        UseTestColors(*button);
    }
    // Shows the parent as the active window, so that focus works.
    void Activate() {
        parent->show();
        parent->activateWindow();
        // ASSERT in a helper stops only the helper; the caller goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
    }

    std::unique_ptr<QWidget> parent;
    CSkinButton* button = nullptr;
};

struct Probe {
    QPoint at;
    QRgb color;
};

struct LookCase {
    const char* name;
    std::function<void(CSkinButton&)> setUp;
    std::vector<Probe> probes;
};

// A 60 x 30 button: corners, the ring inside them, and the middle.
TEST_F(SkinButtonTest, BackgroundsAndBordersOfEveryState) {
    // Enter on a button with no active window still hovers because track-always is on by default
    // here, as HoverRules shows.
    const auto hover = [](CSkinButton& b) { Enter(&b); };
    // In a 60 x 30 button the outer ring is at x 0 and 59, y 0 and 29. For 3-D idle, light is at
    // (0,0), midlight at (1,1) and the background starts at (2,2); with the default frame
    // everything moves one pixel in, so light is at (1,1), midlight at (2,2) and the background
    // starts at (3,3).
    const LookCase cases[] = {
        {"flat idle: no border",
         [](CSkinButton&) {},
         {{{0, 0}, kIdleBack}, {{59, 29}, kIdleBack}, {{30, 15}, kIdleBack}}},
        {"flat hovered: raised",
         hover,
         {{{0, 0}, kLight},
          {{58, 0}, kLight},
          {{59, 0}, kDark},
          {{0, 29}, kDark},
          {{59, 29}, kDark},
          {{1, 1}, kHoverBack}}},
        {"flat hovered without border: none",
         [&](CSkinButton& b) {
             b.SetDrawBorder(false);
             hover(b);
         },
         {{{0, 0}, kHoverBack}, {{59, 29}, kHoverBack}, {{0, 29}, kHoverBack}}},
        {"flat pressed: sunken",
         [](CSkinButton& b) { b.setDown(true); },
         {{{0, 0}, kDark}, {{59, 29}, kLight}, {{1, 1}, kHoverBack}}},
        {"flat pressed without border: none",
         [](CSkinButton& b) {
             b.SetDrawBorder(false);
             b.setDown(true);
         },
         {{{0, 0}, kHoverBack}, {{59, 29}, kHoverBack}}},
        {"3-D idle: two-pixel raised edge",
         [](CSkinButton& b) { b.SetFlat(false); },
         {{{0, 0}, kLight},
          {{59, 0}, kShadow},
          {{59, 29}, kShadow},
          {{1, 1}, kMidlight},
          {{58, 28}, kDark},
          {{2, 2}, kIdleBack}}},
        {"3-D does not hover",
         [&](CSkinButton& b) {
             b.SetFlat(false);
             hover(b);
         },
         {{{0, 0}, kLight}, {{2, 2}, kIdleBack}}},
        {"3-D pressed: shadow frame",
         [](CSkinButton& b) {
             b.SetFlat(false);
             b.setDown(true);
         },
         {{{0, 0}, kDark}, {{59, 29}, kDark}, {{59, 0}, kDark}, {{1, 1}, kHoverBack}}},
        {"3-D default: black frame, edge inside",
         [](CSkinButton& b) {
             b.SetFlat(false);
             b.SetDefault(true);
         },
         {{{0, 0}, 0xff000000u},
          {{59, 29}, 0xff000000u},
          {{1, 1}, kLight},
          {{58, 28}, kShadow},
          {{2, 2}, kMidlight},
          {{3, 3}, kIdleBack}}},
        {"checked check box: pressed look",
         [](CSkinButton& b) {
             b.SetMode(CSkinButton::Mode::Check);
             b.SetCheck(true);
         },
         {{{0, 0}, kDark}, {{59, 29}, kLight}, {{1, 1}, kHoverBack}}},
        {"push button cannot be checked",
         [](CSkinButton& b) { b.SetCheck(true); },
         {{{0, 0}, kIdleBack}, {{1, 1}, kIdleBack}}},
    };
    // Each case starts from a fresh button, so settings from an earlier case cannot leak into the
    // next.
    for (const LookCase& c : cases) {
        SetUp();
        c.setUp(*button);
        const QImage shot = Render(button);
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(shot.pixel(probe.at), probe.color)
                << c.name << " at " << probe.at.x() << "," << probe.at.y();
        }
    }
}

TEST_F(SkinButtonTest, FocusedLookAndFocusRectangle) {
    // Focus needs an active window, so the parent is shown and activated first.
    Activate();
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());

    // Flat: the focus colours, no focus rectangle unless asked for.
    QImage shot = Render(button);
    EXPECT_EQ(shot.pixel(30, 15), kFocusBack);
    EXPECT_EQ(shot.pixel(3, 3), kFocusBack);
    button->SetFlatFocus(true);
    shot = Render(button);
    // Dots alternate along the rectangle: (3,3) and (3,5) carry the focus text colour while (4,3)
    // shows the background, and (2,2) lies outside it.
    EXPECT_EQ(shot.pixel(3, 3), kFocusText); // dotted, 3 pixels inside
    EXPECT_EQ(shot.pixel(4, 3), kFocusBack);
    EXPECT_EQ(shot.pixel(3, 5), kFocusText);
    EXPECT_EQ(shot.pixel(2, 2), kFocusBack);

    // 3-D: a black frame and the focus rectangle.
    button->SetFlatFocus(false);
    button->SetFlat(false);
    shot = Render(button);
    EXPECT_EQ(shot.pixel(0, 0), 0xff000000u);
    EXPECT_EQ(shot.pixel(3, 3), kFocusText);
    EXPECT_EQ(shot.pixel(30, 15), kFocusBack);
}

TEST_F(SkinButtonTest, HoverShowsTheInImageAndLeavingTheOutImage) {
    button->SetIcons(Solid(10, 8, kRed), Solid(10, 8, kBlue));
    // A 10 x 8 image centred in 60 x 30 covers x 25 to 34 and y 11 to 18, so (30,15) falls inside
    // it.
    EXPECT_EQ(Render(button).pixel(30, 15), kBlue);
    Enter(button);
    EXPECT_TRUE(button->IsHovered());
    EXPECT_EQ(Render(button).pixel(30, 15), kRed);
    Leave(button);
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(Render(button).pixel(30, 15), kBlue);

    // Without an "out" image the "in" image shows always.
    button->SetIcons(Solid(10, 8, kRed));
    EXPECT_EQ(Render(button).pixel(30, 15), kRed);
}

// A check box and a radio button show "in" while checked.
TEST_F(SkinButtonTest, CheckedButtonsShowTheInImage) {
    // Both modes are run on a fresh button each time through SetUp.
    for (const auto mode : {CSkinButton::Mode::Check, CSkinButton::Mode::Radio}) {
        SetUp();
        button->SetMode(mode);
        button->SetIcons(Solid(10, 8, kRed), Solid(10, 8, kBlue));
        EXPECT_EQ(Render(button).pixel(30, 15), kBlue);
        button->SetCheck(true);
        EXPECT_EQ(Render(button).pixel(30, 15), kRed);
    }
}

struct HoverCase {
    const char* name;
    bool flat;
    bool trackAlways;
    Qt::MouseButtons buttons;
    bool hovers;
};

// Entering or moving over the button; no window of the application is active here.
TEST_F(SkinButtonTest, HoverRules) {
    // The fixture never shows the parent in this test, so nothing is active and hover depends on
    // track-always alone.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const HoverCase cases[] = {
        {"flat", true, true, Qt::NoButton, true},
        {"3-D never hovers", false, true, Qt::NoButton, false},
        {"not tracking without an active window", true, false, Qt::NoButton, false},
        {"a drag from elsewhere does not light it", true, true, Qt::LeftButton, false},
    };
    for (const HoverCase& c : cases) {
        SetUp();
        button->SetFlat(c.flat);
        button->SetTrackAlways(c.trackAlways);
        // A move with the left button held stands for a drag begun outside the button.
        Mouse(button, QEvent::MouseMove, QPoint(5, 5), c.buttons);
        EXPECT_EQ(button->IsHovered(), c.hovers) << c.name;
    }
}

TEST_F(SkinButtonTest, HoverEndsWhenTheMouseLeavesOrTheFocusGoes) {
    // Shown but not activated, so tracking still relies on track-always.
    parent->show();
    // Moving out while the button holds the mouse.
    Enter(button);
    // (100,5) lies outside the 60 x 30 button, so the move ends the hover even with the button
    // held.
    Mouse(button, QEvent::MouseMove, QPoint(100, 5), Qt::LeftButton);
    EXPECT_FALSE(button->IsHovered());
    // A hovered button stays lit while pressed inside.
    Enter(button);
    Mouse(button, QEvent::MouseMove, QPoint(6, 6), Qt::LeftButton);
    EXPECT_TRUE(button->IsHovered());

    // The focus-out event is sent directly; the button never had real focus here.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(button, &out);
    EXPECT_FALSE(button->IsHovered());

    Enter(button);
    button->hide();
    EXPECT_FALSE(button->IsHovered());
}

TEST_F(SkinButtonTest, TrackingWithoutTrackAlwaysWhileTheWindowIsActive) {
    Activate();
    button->SetTrackAlways(false);
    Enter(button);
    EXPECT_TRUE(button->IsHovered());
}

// The image with and without text, for every alignment, in a 100 x 40 button with a
// 10 x 8 image and margins of 3.
TEST_F(SkinButtonTest, ImagePlacesAndTextAreas) {
    struct Case {
        CSkinButton::ImageAlign align;
        bool text;
        QPoint image;
        QRect textArea; // empty: not checked
    };
    using A = CSkinButton::ImageAlign;
    // In 100 x 40 with a 10 x 8 image and margin 3: Left with text puts the image at (3, (40-8)/2
    // = 16) and the text from 3+10+3 = 16; without text it centres at ((100-10)/2 = 45, 16). Top
    // with text puts it at y 3 and the text from 3+8 = 11. Right with text puts it at 100-3-10 =
    // 87 and the text up to 86.
    const Case cases[] = {
        {A::Left, true, {3, 16}, QRect(QPoint(16, 0), QPoint(99, 39))},
        {A::Left, false, {45, 16}, {}},
        {A::Top, true, {45, 3}, QRect(QPoint(0, 11), QPoint(99, 39))},
        {A::Top, false, {45, 16}, {}},
        {A::Right, true, {87, 16}, QRect(QPoint(3, 0), QPoint(86, 39))},
        {A::Right, false, {45, 0}, {}},
        {A::Overlap, true, {0, 0}, QRect(0, 0, 100, 40)},
        {A::Overlap, false, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        button->resize(100, 40);
        button->setFont(CrispFont());
        button->SetIcons(Solid(10, 8, kRed));
        button->setText(c.text ? QStringLiteral("Go") : QString());
        ASSERT_TRUE(button->SetImageAlign(c.align));
        const QImage shot = Render(button);
        const int code = static_cast<int>(c.align);
        EXPECT_EQ(BoxOf(shot, kRed), QRect(c.image, QSize(10, 8))) << "align " << code;
        // A default QRect is empty, which marks the cases with no text to measure.
        if (c.textArea.isEmpty()) continue;
        const QRect ink = BoxOf(shot, kIdleText);
        ASSERT_FALSE(ink.isEmpty()) << "align " << code;
        // Centred in its area (glyph bearings allow a pixel or two).
        EXPECT_NEAR(ink.center().x(), c.textArea.center().x(), 2) << "align " << code;
        EXPECT_NEAR(ink.center().y(), c.textArea.center().y(), 3) << "align " << code;
    }
}

TEST_F(SkinButtonTest, TextAlignment) {
    struct Case {
        CSkinButton::TextAlign align;
        std::function<void(const QRect&)> check;
    };
    // Right alignment in a 120-pixel button: the last column is 119, and ink ending at 115 leaves
    // 4 pixels.
    const Case cases[] = {
        {CSkinButton::TextAlign::Left,
         [](const QRect& ink) {
             EXPECT_GE(ink.left(), 3);
             EXPECT_LE(ink.left(), 5);
         }},
        {CSkinButton::TextAlign::Center,
         [](const QRect& ink) { EXPECT_NEAR(ink.left(), 119 - ink.right(), 3); }},
        {CSkinButton::TextAlign::Right,
         [](const QRect& ink) {
             EXPECT_LE(ink.right(), 115); // 4 pixels to spare
             EXPECT_GE(ink.right(), 112);
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        button->resize(120, 30);
        button->setFont(CrispFont());
        button->setText(QStringLiteral("Print"));
        button->SetTextAlign(c.align);
        const QRect ink = BoxOf(Render(button), kIdleText);
        ASSERT_FALSE(ink.isEmpty());
        // Tags every expectation below with the alignment code.
        SCOPED_TRACE(static_cast<int>(c.align));
        c.check(ink);
        EXPECT_NEAR(ink.center().y(), 15, 3);
    }
}

// Hovered text takes the hover text colour.
TEST_F(SkinButtonTest, TextColourFollowsTheBackground) {
    button->setFont(CrispFont());
    button->setText(QStringLiteral("Go"));
    EXPECT_FALSE(BoxOf(Render(button), kIdleText).isEmpty());
    Enter(button);
    const QImage shot = Render(button);
    EXPECT_FALSE(BoxOf(shot, kHoverText).isEmpty());
    // The hovered look replaces the idle text colour entirely, not just adds to it.
    EXPECT_TRUE(BoxOf(shot, kIdleText).isEmpty());
}

TEST_F(SkinButtonTest, PressedPushButtonsMoveImageAndText) {
    button->resize(40, 40);
    button->SetIcons(Solid(10, 8, kRed));
    // A 10 x 8 image centred in 40 x 40 starts at (15,16); the default pressed offset adds (1,1),
    // giving (16,17), and PressedStyle::Down adds (0,2), giving (15,18).
    EXPECT_EQ(BoxOf(Render(button), kRed).topLeft(), QPoint(15, 16));
    button->setDown(true);
    EXPECT_EQ(BoxOf(Render(button), kRed).topLeft(), QPoint(16, 17));
    ASSERT_TRUE(button->SetPressedStyle(CSkinButton::PressedStyle::Down));
    EXPECT_EQ(BoxOf(Render(button), kRed).topLeft(), QPoint(15, 18));

    // Text moves as well.
    button->SetIcons(QImage());
    button->setFont(CrispFont());
    button->setText(QStringLiteral("Go"));
    button->setDown(false);
    const QRect up = BoxOf(Render(button), kIdleText);
    button->setDown(true);
    // Pressed text is drawn in the hover text colour and moved by the Down offset still in force,
    // (0,2).
    EXPECT_EQ(BoxOf(Render(button), kHoverText), up.translated(0, 2));

    // A checked check box does not move.
    SetUp();
    button->resize(40, 40);
    button->SetIcons(Solid(10, 8, kRed));
    button->SetMode(CSkinButton::Mode::Check);
    button->SetCheck(true);
    EXPECT_EQ(BoxOf(Render(button), kRed).topLeft(), QPoint(15, 16));
}

TEST_F(SkinButtonTest, DisabledImagesAreGreyedAndTextEmbossed) {
    button->resize(100, 40);
    button->setFont(CrispFont());
    button->setText(QStringLiteral("Go"));
    // KeyedBitmap(kRed) with magenta keyed out, so only the 10 x 4 block is drawn.
    button->SetBitmaps(KeyedBitmap(kRed), QColor(kMagenta));
    button->setEnabled(false);
    const QImage shot = Render(button);
    EXPECT_TRUE(BoxOf(shot, kRed).isEmpty());
    // The keyed-out pixels still show the background; the block is a light grey.
    const QRect block = Box(shot, [](QRgb c) {
        return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) >= 128 && c != kLight &&
               c != kMidlight;
    });
    EXPECT_EQ(block.size(), QSize(10, 4));
    // One pixel left of the block is a keyed-out pixel of the bitmap, so it shows the idle
    // background.
    EXPECT_EQ(shot.pixel(block.left() - 1, block.top()), kIdleBack);
    // Embossed text: highlight one pixel down and right of the shadow, no text colour.
    const QRect shadow = BoxOf(shot, kDark);
    const QRect light = BoxOf(shot, kLight);
    ASSERT_FALSE(shadow.isEmpty());
    EXPECT_EQ(light.bottomRight(), shadow.bottomRight() + QPoint(1, 1));
    EXPECT_TRUE(BoxOf(shot, kIdleText).isEmpty());

    // Icons too.
    button->SetIcons(Solid(10, 8, kRed));
    EXPECT_TRUE(BoxOf(Render(button), kRed).isEmpty());
    button->setEnabled(true);
    EXPECT_FALSE(BoxOf(Render(button), kRed).isEmpty());
}

// Over a parent painting a two-colour banner: the bitmap's magenta shows the banner, and
// the bitmap changes from "out" to "in" under the mouse.
TEST_F(SkinButtonTest, TransparentButtonShowsTheParentThroughItsKeyedPixels) {
    auto banner = std::make_unique<BannerParent>();
    // The button spans parent x 80 to 119: its pixel 0 lies over yellow at x 80 and pixel 39 over
    // cyan at x 119.
    banner->resize(200, 60); // yellow up to x = 99, cyan from 100
    auto* b = new CSkinButton(banner.get());
    b->setGeometry(80, 10, 40, 20);
    b->SetDrawBorder(false);
    b->SetBitmaps(KeyedBitmap(kRed), QColor(255, 0, 255), KeyedBitmap(kBlue), QColor(255, 0, 255));
    b->SetTransparent();

    // The 20 x 10 bitmap centres in 40 x 20 at (10,5); its magenta corner (10,5) lies over parent
    // x 90 and its far corner (29,14) over x 109, while (20,10) is bitmap pixel (10,5), inside the
    // block.
    QImage shot = Render(b); // the image sits at (10, 5)
    EXPECT_EQ(shot.pixel(0, 0), BannerParent::kLeft);
    EXPECT_EQ(shot.pixel(39, 19), BannerParent::kRight);
    EXPECT_EQ(shot.pixel(10, 5), BannerParent::kLeft);   // magenta corner of the bitmap
    EXPECT_EQ(shot.pixel(29, 14), BannerParent::kRight); // the other corner
    EXPECT_EQ(shot.pixel(20, 10), kBlue);
    EXPECT_TRUE(BoxOf(shot, kMagenta).isEmpty());
    Enter(b);
    EXPECT_EQ(Render(b).pixel(20, 10), kRed);

    // The parent's own rendering shows the same.
    const QImage whole = Render(banner.get());
    // Button pixel (10,5) is at parent (90,15), and (20,10) at (100,20), still red because the
    // button remains hovered.
    EXPECT_EQ(whole.pixel(90, 15), BannerParent::kLeft);
    EXPECT_EQ(whole.pixel(100, 20), kRed);
    EXPECT_EQ(whole.copy(80, 10, 40, 20), Render(b));

    // Moved, it copies what lies under its new place.
    b->move(150, 10);
    EXPECT_EQ(Render(b).pixel(0, 0), BannerParent::kRight);

    // On screen, where the copy is taken while the window paints.
    banner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(banner.get()));
    const QImage screen = banner->screen()->grabWindow(banner->winId()).toImage();
    EXPECT_EQ(screen.convertToFormat(QImage::Format_RGB32).copy(150, 10, 40, 20), Render(b));
}

TEST_F(SkinButtonTest, BackgroundCopiesOnlyInTransparentMode) {
    // A red field with a gradient qRgb(x, y, 7) under the button's rectangle at (10,10) 60 x 30,
    // so any wrong offset in the copy shows.
    QImage pixels = Solid(300, 120, kRed);
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 70; ++x)
            pixels.setPixel(x, y, qRgb(x, y, 7));
    button->SetBackground(pixels);
    // Outside transparent mode the background is ignored and the idle colour is painted.
    EXPECT_EQ(Render(button).pixel(5, 5), kIdleBack);
    button->SetTransparent();
    button->SetBackground(pixels);
    const QImage shot = Render(button);
    // Button (0,0) copies parent (10,10) and (59,29) copies (69,39).
    EXPECT_EQ(shot.pixel(0, 0), qRgb(10, 10, 7));
    EXPECT_EQ(shot.pixel(59, 29), qRgb(69, 39, 7));
}

TEST_F(SkinButtonTest, CheckBoxTogglesOnEveryClick) {
    button->SetMode(CSkinButton::Mode::Check);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // Clicks alternate the check state: on, off, on.
    for (const bool expected : {true, false, true}) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(button->GetCheck(), expected);
    }
    EXPECT_EQ(clicked.count(), 3); // the parent hears of every click
    button->SetCheck(false);
    EXPECT_FALSE(button->GetCheck());
}

// The radio group: radio-mode siblings with the same group number.
TEST_F(SkinButtonTest, CheckingARadioButtonUnchecksTheRestOfItsGroup) {
    // Siblings of the fixture's button under the same parent; the group number is set explicitly
    // for each.
    auto make = [&](CSkinButton::Mode mode, int group) {
        auto* b = new CSkinButton(parent.get());
        b->SetMode(mode);
        b->SetRadioGroup(group);
        b->resize(20, 20);
        return b;
    };
    button->SetMode(CSkinButton::Mode::Radio);
    CSkinButton* second = make(CSkinButton::Mode::Radio, 0);
    CSkinButton* third = make(CSkinButton::Mode::Radio, 0);
    CSkinButton* otherGroup = make(CSkinButton::Mode::Radio, 1);
    CSkinButton* checkBox = make(CSkinButton::Mode::Check, 0);
    // A button under another parent is outside the group even in radio mode and group 0; it is
    // deleted with elsewhere.
    QWidget elsewhere;
    auto* stranger = new CSkinButton(&elsewhere);
    stranger->SetMode(CSkinButton::Mode::Radio);

    second->SetCheck(true);
    otherGroup->SetCheck(true);
    checkBox->SetCheck(true);
    stranger->SetCheck(true);
    // The fixture's button, with no group set, unchecks the group-0 radio siblings only; the other
    // group, the check box and the stranger stay checked.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(button->GetCheck());
    EXPECT_FALSE(second->GetCheck());
    EXPECT_FALSE(third->GetCheck());
    EXPECT_TRUE(otherGroup->GetCheck());
    EXPECT_TRUE(checkBox->GetCheck());
    EXPECT_TRUE(stranger->GetCheck());

    // Clicking a checked radio button leaves it checked; SetCheck(false) unchecks it.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(button->GetCheck());
    third->SetCheck(true);
    EXPECT_FALSE(button->GetCheck());
    third->SetCheck(false);
    EXPECT_FALSE(third->GetCheck());
}

TEST_F(SkinButtonTest, DoubleClickActsAsASecondClick) {
    button->SetMode(CSkinButton::Mode::Check);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    Mouse(button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    Mouse(button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    // The double click counts as a second press, so two clicks reach the signal and the check box
    // ends unchecked.
    Mouse(button, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton);
    Mouse(button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_FALSE(button->GetCheck());
}

TEST_F(SkinButtonTest, ClickTakesTheFocus) {
    auto* other = new QPushButton(parent.get());
    other->move(100, 10);
    Activate();
    other->setFocus();
    // A programmatic click also moves the focus to the button.
    button->click();
    EXPECT_TRUE(button->hasFocus());
}

TEST_F(SkinButtonTest, DisablingTheFocusedButtonMovesTheFocusOn) {
    auto* next = new CSkinButton(parent.get());
    next->setGeometry(100, 10, 60, 30);
    auto* last = new CSkinButton(parent.get());
    last->setGeometry(200, 10, 60, 30);
    Activate();
    button->setFocus();
    button->setEnabled(false);
    // The focus moves to the next button in creation order, which is also tab order.
    EXPECT_TRUE(next->hasFocus());

    // Disabling a button without the focus leaves the focus where it is.
    last->setEnabled(false);
    EXPECT_TRUE(next->hasFocus());

    // With no tab stop left, the parent takes the focus.
    next->setEnabled(false);
    // With both other buttons disabled, the focus falls back to the parent.
    EXPECT_EQ(QApplication::focusWidget(), parent.get());
}

// Catches the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

class UrlTest : public SkinButtonTest {
protected:
    void SetUp() override {
        SkinButtonTest::SetUp();
        // https addresses go to the catcher instead of the desktop, so no browser starts.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    }
    // Removes the handler before the catcher it points at is destroyed with the fixture.
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    UrlCatcher catcher;
};

TEST_F(UrlTest, ClickOpensTheAddress) {
    ASSERT_TRUE(button->SetUrl(QStringLiteral("https://example.org/help")));
    button->click();
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("https://example.org/help")));
    // OpenUrl opens the stored address again without a click.
    EXPECT_TRUE(button->OpenUrl());
    EXPECT_EQ(catcher.urls.size(), 2u);
}

// A click that toggles a check box or checks a radio button opens nothing; a click on a
// radio button already checked does.
TEST_F(UrlTest, CheckingClicksOpenNothing) {
    button->SetMode(CSkinButton::Mode::Check);
    ASSERT_TRUE(button->SetUrl(QStringLiteral("https://example.org/")));
    button->click();
    button->click();
    EXPECT_TRUE(catcher.urls.empty());

    button->SetMode(CSkinButton::Mode::Radio);
    // The first radio click checks the button and opens nothing; the second, on a button already
    // checked, opens the address.
    button->click();
    EXPECT_TRUE(catcher.urls.empty());
    button->click();
    EXPECT_EQ(catcher.urls.size(), 1u);
}

TEST_F(UrlTest, OverlongAndMissingAddresses) {
    EXPECT_FALSE(button->OpenUrl());
    ASSERT_TRUE(button->SetUrl(QStringLiteral("https://example.org/")));
    // The prefix is 20 characters, so longest is exactly kMaxUrlBytes bytes; one more character is
    // refused and the earlier address is kept.
    const QString longest = QStringLiteral("https://example.org/") +
                            QString(CSkinButton::kMaxUrlBytes - 20, QLatin1Char('a'));
    ASSERT_TRUE(button->SetUrl(longest));
    EXPECT_FALSE(button->SetUrl(longest + QLatin1Char('a')));
    EXPECT_EQ(button->Url(), longest);
    // Counted in UTF-8 bytes.
    const QString wide = QStringLiteral("https://example.org/") +
                         QString(CSkinButton::kMaxUrlBytes / 2, QChar(0x00e9));
    EXPECT_FALSE(button->SetUrl(wide));
    EXPECT_EQ(button->Url(), longest);
}

TEST_F(SkinButtonTest, ColourSlotsFollowThePaletteUntilSet) {
    CSkinButton plain(parent.get());
    for (int i = 0; i < CSkinButton::kColorSlots; ++i) {
        // Slot indices alternate background and text, so even slots start at the palette's button
        // colour and odd ones at its button text colour.
        const QRgb expected = i % 2 ? kButtonText : kButton;
        EXPECT_EQ(plain.GetColor(static_cast<Slot>(i))->rgb(), expected) << i;
    }
    ASSERT_TRUE(plain.SetColor(Slot::IdleBackground, QColor(kRed)));
    QPalette changed = TestPalette();
    changed.setColor(QPalette::Button, QColor(kBlue));
    parent->setPalette(changed);
    EXPECT_EQ(plain.GetColor(Slot::IdleBackground)->rgb(), kRed);
    // Only the unset slots follow the new palette; FocusText keeps kButtonText because only
    // QPalette::Button changed.
    EXPECT_EQ(plain.GetColor(Slot::HoverBackground)->rgb(), kBlue);
    EXPECT_EQ(plain.GetColor(Slot::FocusText)->rgb(), kButtonText);
}

TEST_F(SkinButtonTest, OutOfRangeSettingsAreRefusedAndChangeNothing) {
    ASSERT_TRUE(button->SetImageAlign(CSkinButton::ImageAlign::Top));
    // Casts to values outside the enumerators; each is refused and the earlier setting stays.
    EXPECT_FALSE(button->SetImageAlign(static_cast<CSkinButton::ImageAlign>(4)));
    EXPECT_FALSE(button->SetImageAlign(static_cast<CSkinButton::ImageAlign>(-1)));
    EXPECT_EQ(button->GetImageAlign(), CSkinButton::ImageAlign::Top);

    ASSERT_TRUE(button->SetPressedStyle(CSkinButton::PressedStyle::Down));
    EXPECT_FALSE(button->SetPressedStyle(static_cast<CSkinButton::PressedStyle>(2)));
    // The refused style leaves the Down offset of (0,2) in place.
    EXPECT_EQ(button->PressedOffset(), QPoint(0, 2));

    const Result<> refused = button->SetColor(static_cast<Slot>(6), QColor(kRed));
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.Error().isEmpty());
    // An out-of-range slot reads back empty.
    EXPECT_FALSE(button->GetColor(static_cast<Slot>(6)));
    // None of the valid slots picked up the refused colour.
    for (int i = 0; i < CSkinButton::kColorSlots; ++i)
        EXPECT_NE(button->GetColor(static_cast<Slot>(i))->rgb(), kRed) << i;
}

TEST_F(SkinButtonTest, TooltipShowsOnlyWhileActive) {
    Activate();
    button->SetTooltipText(QStringLiteral("Zoom in"), false);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &help);
    // With tooltips disabled the help event shows nothing.
    EXPECT_FALSE(QToolTip::isVisible());

    button->SetTooltipText(QStringLiteral("Zoom in"), true);
    QApplication::sendEvent(button, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Zoom in"));
    button->SetTooltipText(QStringLiteral("Zoom in"), false);
    // Turning tooltips off hides the one showing; the wait allows up to 3000 ms for it to go.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
}

TEST_F(SkinButtonTest, CursorIsSetAndRemoved) {
    button->SetButtonCursor(QCursor(Qt::PointingHandCursor));
    EXPECT_TRUE(button->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    // A cursor id of 0 removes the button's own cursor.
    EXPECT_TRUE(button->SetButtonCursor(0));
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetCursor));

    // A picture of the program's carries its own hot spot.
    ASSERT_TRUE(button->SetButtonCursor(resources::kCursorHand));
    EXPECT_EQ(button->cursor().hotSpot(), resources::CursorHotSpot(resources::kCursorHand));

    // A cursor picture that is not there leaves the default cursor.
    button->SetButtonCursor(QCursor(Qt::PointingHandCursor));
    // The failed set clears the cursor set just before, rather than keeping it.
    EXPECT_FALSE(button->SetButtonCursor(987654));
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetCursor));
}

TEST_F(SkinButtonTest, MissingPicturesLeaveTheButtonWithoutThem) {
    button->SetIcons(Solid(4, 4, kRed));
    // The failed load clears the 4 x 4 icon set just before.
    const Result<> icons = button->SetIcons(987654, 0);
    EXPECT_FALSE(icons);
    EXPECT_EQ(icons.GetFailure().kind, Failure::Kind::CannotOpen);
    EXPECT_TRUE(button->ImageSize().isEmpty());
    EXPECT_FALSE(button->SetBitmaps(987654, QColor(kMagenta), 987655, QColor(kMagenta)));
    EXPECT_TRUE(button->ImageSize().isEmpty());
    EXPECT_TRUE(BoxOf(Render(button), kRed).isEmpty());
}

TEST_F(SkinButtonTest, SizeToContentTakesTheImageSizeAndDropsTheMargins) {
    button->SetIcons(Solid(24, 22, kRed), Solid(24, 22, kBlue));
    button->setText(QStringLiteral("Go"));
    button->SizeToContent();
    // The size becomes the image size alone, even though the button has text.
    EXPECT_EQ(button->size(), QSize(24, 22));
    EXPECT_EQ(button->ImageMargin(), QPoint(0, 0));
    // With text, the image now sits right at the edge.
    EXPECT_EQ(BoxOf(Render(button), kBlue).topLeft(), QPoint(0, 0));
}

// The hint holds image and text side by side: a caption that wraps in a narrower button
// keeps to one line at the hint's width, clear of the image.
TEST_F(SkinButtonTest, SizeHintHoldsImageAndTextOnOneLine) {
    button->setFont(CrispFont());
    button->SetIcons(Solid(16, 16, kRed), Solid(16, 16, kRed));
    button->setText(QStringLiteral("Print Full Face"));
    button->SetTextAlign(CSkinButton::TextAlign::Left);
    button->resize(60, 30);
    const int oneLine = QFontMetrics(CrispFont()).height();
    // At 60 pixels wide, the caption beside the 16-pixel image needs more than one line.
    EXPECT_GT(BoxOf(Render(button), kIdleText).height(), oneLine); // wrapped

    button->resize(button->sizeHint().width(), 30);
    const QRect ink = BoxOf(Render(button), kIdleText);
    EXPECT_LE(ink.height(), oneLine);
    // The text starts right of the image and ends inside the button.
    EXPECT_GT(ink.left(), BoxOf(Render(button), kRed).right());
    EXPECT_LT(ink.right(), button->width());
    EXPECT_GE(button->sizeHint().height(), 16);
}

} // namespace

#include "CSkinButtonTest.moc"
