#pragma once
// Shared by the control tests: a palette with a distinct colour in every role the controls
// draw with, a parent that paints a two-colour "banner" as its background, and helpers
// that look at rendered pixels.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <functional>

namespace controlfixtures {

constexpr QRgb kWindow = 0xffc8c8c8u;
constexpr QRgb kButton = 0xffbebeb4u;
constexpr QRgb kButtonText = 0xff101010u;
constexpr QRgb kLight = 0xfffafaf0u;
constexpr QRgb kMidlight = 0xffdcdcd2u;
constexpr QRgb kDark = 0xff786e64u;
constexpr QRgb kShadow = 0xff281e14u;

QPalette TestPalette();
// A font whose glyphs are drawn without anti-aliasing: every ink pixel has the pen colour.
QFont CrispFont(int pixelSize = 14);

// Paints its left half yellow and its right half cyan, as a dialog paints a banner.
class BannerParent : public QWidget {
public:
    static constexpr QRgb kLeft = 0xffffff00u;
    static constexpr QRgb kRight = 0xff00ffffu;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The widget as it paints itself (and its children), onto a surface filled with a colour
// no control draws.
QImage Render(QWidget* widget);
// Bounding box of the pixels that match.
QRect Box(const QImage& image, const std::function<bool(QRgb)>& match);
QRect BoxOf(const QImage& image, QRgb color);

} // namespace controlfixtures
