/*
 * Builds the shared fixtures for the control tests. Render paints a widget onto a surface
 * pre-filled with one colour, and Box and BoxOf scan that image for the bounding rectangle of
 * matching pixels.
 */
#include "tests/controls/ControlFixtures.h"

#include <QPainter>

namespace controlfixtures {

QPalette TestPalette() {
    QPalette pal;
    pal.setColor(QPalette::Window, kWindow);
    pal.setColor(QPalette::Button, kButton);
    pal.setColor(QPalette::ButtonText, kButtonText);
    pal.setColor(QPalette::Light, kLight);
    pal.setColor(QPalette::Midlight, kMidlight);
    pal.setColor(QPalette::Dark, kDark);
    pal.setColor(QPalette::Shadow, kShadow);
    return pal;
}

QFont CrispFont(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void BannerParent::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, width() / 2, height()), QColor(kLeft));
    // The right half is width - width / 2 wide, so odd widths are fully covered: for 7, the left
    // gets 3 and the right 4 from x = 3.
    p.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), QColor(kRight));
}

QImage Render(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_RGB32);
    // Any pixel the widget leaves unpainted keeps this fill.
    image.fill(qRgb(1, 2, 3));
    widget->render(&image);
    return image;
}

QRect Box(const QImage& image, const std::function<bool(QRgb)>& match) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

QRect BoxOf(const QImage& image, QRgb color) {
    // Both sides get full alpha, so colours match whatever their alpha.
    return Box(image, [color](QRgb c) { return (c | 0xff000000u) == (color | 0xff000000u); });
}

} // namespace controlfixtures
