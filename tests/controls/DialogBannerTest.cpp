// Dialog banners: a compressed bitmap resource painted unscaled at the window's top-left
// corner beneath its controls, attached once, gone when the banner goes; and a transparent
// skinned button showing the banner through its keyed-out pixels.
#include "controls/DialogBanner.h"
#include "controls/CSkinButton.h"

#include "imaging/ZlibResource.h"
#include "tests/controls/ControlFixtures.h"
#include "tests/imaging/DibFixtures.h"

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace controlfixtures;
using dibfixtures::BitmapFile;
using dibfixtures::Gradient;
using dibfixtures::PackedDib24;
using dibfixtures::PackedDib8;
using dibfixtures::ZlibImage;

// 40 bytes, the size of a BITMAPINFOHEADER; with a colour table its entries follow at 4 bytes
// each, hence kInfoHeader + 8 for two colours.
constexpr std::uint32_t kInfoHeader = 40;

// A "ZLIBIMAGE" resource holding a 24-bit bitmap file of the picture.
QByteArray Resource24(const QImage& picture) {
    return ZlibImage(BitmapFile(PackedDib24(picture), kInfoHeader));
}

std::unique_ptr<QWidget> Dialog() {
    auto dialog = std::make_unique<QWidget>();
    dialog->setPalette(TestPalette());
    // With the test palette, any area without a banner renders as kWindow.
    dialog->resize(100, 60);
    return dialog;
}

TEST(DialogBannerTest, PaintsThePictureUnscaledAtTheTopLeftBeneathTheControls) {
    const QImage picture = Gradient(40, 30, 1);
    auto dialog = Dialog();
    auto* control = new QWidget(dialog.get());
    control->setGeometry(5, 5, 10, 10);
    // The control fills its own red background, so a 10×10 red square over the picture shows the
    // banner lies beneath it.
    control->setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    control->setPalette(red);

    DialogBanner banner;
    ASSERT_TRUE(banner.Install(dialog.get(), Resource24(picture)));
    EXPECT_EQ(banner.Window(), dialog.get());
    const QImage shot = Render(dialog.get());
    QImage expected = picture;
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            expected.setPixel(x, y, qRgb(255, 0, 0));
    EXPECT_EQ(shot.copy(0, 0, 40, 30), expected);
    // The pixels just past the picture's right and bottom edges show window colour, so the picture
    // is neither scaled nor tiled.
    EXPECT_EQ(shot.pixel(40, 0), kWindow);
    EXPECT_EQ(shot.pixel(0, 30), kWindow);
}

TEST(DialogBannerTest, ColourTablePictures) {
    const std::vector<QRgb> palette = {qRgb(10, 20, 30), qRgb(200, 100, 0)};
    const std::vector<std::uint8_t> indices = {0, 1, 1, 0, 1, 1};
    // Both rows hold indices 0, 1, 1, so the checks hold whichever row order the DIB uses; x = 3
    // lies beyond the width of 3.
    const QByteArray dib = PackedDib8(3, 2, indices, palette, 2);
    auto dialog = Dialog();
    DialogBanner banner;
    ASSERT_TRUE(banner.Install(dialog.get(), ZlibImage(BitmapFile(dib, kInfoHeader + 8))));
    const QImage shot = Render(dialog.get());
    EXPECT_EQ(shot.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(shot.pixel(2, 1), qRgb(200, 100, 0));
    EXPECT_EQ(shot.pixel(3, 0), kWindow);
}

// The sizes of the program's own banners: the whole file inflated, the packed bitmap
// without its file header.
TEST(DialogBannerTest, BannerSizedPicturesKeepEveryByte) {
    const QByteArray file = BitmapFile(PackedDib24(Gradient(360, 170, 2)), kInfoHeader);
    // 14-byte file header + 40-byte info header + 170 rows × 1080 bytes (360 × 3, already a
    // multiple of 4, so no padding) = 183654.
    ASSERT_EQ(file.size(), 183654);
    ZlibResource loader;
    ASSERT_TRUE(loader.LoadImageResource(ZlibImage(file)));
    EXPECT_EQ(loader.Size(), 183654u);

    DialogBanner banner;
    ASSERT_TRUE(banner.Load(ZlibImage(file)));
    // The packed bitmap drops the 14-byte file header: 183654 - 14 = 183640.
    EXPECT_EQ(banner.Picture().DibSize(), 183640u);
    const Result<QImage> image = banner.Picture().ToImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(360, 170));
}

TEST(DialogBannerTest, AttachingTwiceKeepsTheFirstWindow) {
    auto first = Dialog();
    auto second = Dialog();
    DialogBanner banner;
    ASSERT_TRUE(banner.Install(first.get(), Resource24(Gradient(20, 20, 3))));
    // A second Attach fails even for the window already used, and the second window stays
    // unpainted.
    EXPECT_FALSE(banner.Attach(second.get()));
    EXPECT_FALSE(banner.Attach(first.get()));
    EXPECT_EQ(banner.Window(), first.get());
    EXPECT_EQ(Render(second.get()).pixel(0, 0), kWindow);
    EXPECT_NE(Render(first.get()).pixel(0, 0), kWindow);
    EXPECT_FALSE(banner.Attach(nullptr));
}

// A resource that cannot be used shows no banner and attaches nothing.
TEST(DialogBannerTest, UnusableResourcesShowNoBanner) {
    const QByteArray notABitmap = ZlibImage(QByteArray(100, 'x'));
    const QByteArray tooShort = ZlibImage(QByteArray("BM", 2));
    const QByteArray good = Resource24(Gradient(20, 20, 4));
    // Cutting the last 8 bytes leaves compressed data that cannot be used.
    const QByteArray damaged = good.left(good.size() - 8);
    for (const QByteArray& bytes : {notABitmap, tooShort, damaged, QByteArray("ab")}) {
        auto dialog = Dialog();
        DialogBanner banner;
        EXPECT_FALSE(banner.Install(dialog.get(), bytes));
        EXPECT_EQ(banner.Window(), nullptr);
        EXPECT_TRUE(banner.Picture().IsEmpty());
        EXPECT_EQ(Render(dialog.get()).pixel(0, 0), kWindow);
    }
    auto dialog = Dialog();
    DialogBanner banner;
    // Given an integer, Install opens a resource by that id; this one cannot be opened and fails
    // with CannotOpen.
    const Result<> missing = banner.Install(dialog.get(), 987654);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.GetFailure().kind, Failure::Kind::CannotOpen);
}

TEST(DialogBannerTest, TheBannerGoesWithItsObjectAndOutlivesItsWindow) {
    auto dialog = Dialog();
    {
        DialogBanner banner;
        ASSERT_TRUE(banner.Install(dialog.get(), Resource24(Gradient(20, 20, 5))));
        EXPECT_NE(Render(dialog.get()).pixel(0, 0), kWindow);
    }
    // Destroying the banner stops the painting, so the window shows its own colour again.
    EXPECT_EQ(Render(dialog.get()).pixel(0, 0), kWindow);

    DialogBanner banner;
    ASSERT_TRUE(banner.Install(dialog.get(), Resource24(Gradient(20, 20, 6))));
    // Destroying the window first leaves Window() null, and the banner can then attach to a new
    // window.
    dialog.reset();
    EXPECT_EQ(banner.Window(), nullptr);
    auto next = Dialog();
    EXPECT_TRUE(banner.Attach(next.get()));
}

// A diagram replaced by another of the same size: the window shows the new one.
TEST(DialogBannerTest, ReplacingThePictureShowsTheNewOne) {
    auto window = Dialog();
    DialogBanner diagram;
    ASSERT_TRUE(diagram.Install(window.get(), Resource24(Gradient(10, 10, 7))));
    const QImage second = Gradient(10, 10, 8);
    // Load on an installed banner swaps the picture, and the window paints the new one without
    // attaching again.
    ASSERT_TRUE(diagram.Load(Resource24(second)));
    EXPECT_EQ(Render(window.get()).copy(0, 0, 10, 10), second);
}

// A skinned button with magenta-keyed bitmaps over a dialog's banner: the banner shows
// through the keyed pixels, and the button switches bitmaps under the mouse.
TEST(DialogBannerTest, TransparentButtonOverTheBanner) {
    const QImage picture = Gradient(100, 60, 9);
    auto dialog = Dialog();
    DialogBanner banner;
    ASSERT_TRUE(banner.Install(dialog.get(), Resource24(picture)));

    QImage out(12, 12, QImage::Format_RGB32);
    // Magenta is the key colour; only the centre pixel is opaque, blue when the mouse is out and
    // red when it is in.
    out.fill(qRgb(255, 0, 255));
    out.setPixel(6, 6, qRgb(0, 0, 255));
    QImage in = out;
    in.setPixel(6, 6, qRgb(255, 0, 0));
    auto* button = new CSkinButton(dialog.get());
    button->setGeometry(30, 20, 12, 12);
    button->SetDrawBorder(false);
    // The "in" bitmap comes first, then "out", each with its key colour.
    button->SetBitmaps(in, QColor(255, 0, 255), out, QColor(255, 0, 255));
    button->SetTransparent();
    button->SetBackground();

    // The button shows the banner region beneath it, plus its one opaque pixel.
    QImage expected = picture.copy(30, 20, 12, 12);
    expected.setPixel(6, 6, qRgb(0, 0, 255));
    EXPECT_EQ(Render(button), expected);
    // The enter event switches the button to its "in" bitmap.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(button, &enter);
    expected.setPixel(6, 6, qRgb(255, 0, 0));
    EXPECT_EQ(Render(button), expected);
    // The dialog's own render shows the same pixels at the button's position.
    EXPECT_EQ(Render(dialog.get()).copy(30, 20, 12, 12), expected);
}

} // namespace
