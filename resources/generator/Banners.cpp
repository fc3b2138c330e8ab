// Dialog backgrounds. Controls cover most of a banner, so it stays calm and light: a soft
// vertical shade, a thin band along the top, and a large faint disc in the bottom-right
// corner, where dialogs keep few controls.
#include "resources/ResourceIds.h"
#include "resources/generator/Canvas.h"
#include "resources/generator/Families.h"

#include <QLinearGradient>

namespace resgen {
namespace {

constexpr int kTopBand = 4;

void DrawShade(QPainter& p, const QSize& size) {
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, palette::kPaper);
    shade.setColorAt(1, palette::kCalm.darker(103));
    p.fillRect(QRect(QPoint(0, 0), size), shade);
}

void DrawTopBand(QPainter& p, int width) {
    p.fillRect(QRect(0, 0, width, kTopBand - 1), palette::kBlue);
    p.fillRect(QRect(0, kTopBand - 1, width, 1), palette::kOrange);
}

// A faint disc mostly outside the picture, so that only a quarter of it shows.
void DrawCornerDisc(QPainter& p, const QSize& size) {
    const qreal r = size.height() * 0.78;
    const QPointF centre(size.width() - r * 0.30, size.height() + r * 0.16);
    const QColor face = QColor(0xe8, 0xef, 0xf7);
    p.save();
    p.setPen(QPen(QColor(0xd9, 0xe4, 0xf1), 1.5));
    p.setBrush(face);
    p.drawEllipse(centre, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xee, 0xf3, 0xf9));
    p.drawEllipse(centre, r * 0.62, r * 0.62);
    p.setPen(QPen(QColor(0xf9, 0xdd, 0xbf), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const qreal arc = r * 0.8;
    p.drawArc(QRectF(centre.x() - arc, centre.y() - arc, 2 * arc, 2 * arc), 100 * 16, 45 * 16);
    p.setPen(QPen(QColor(0xd9, 0xe4, 0xf1), 1));
    p.setBrush(QColor(0xe3, 0xeb, 0xf5));
    p.drawEllipse(centre, r * 0.26, r * 0.26);
    p.setBrush(palette::kCalm);
    p.drawEllipse(centre, r * 0.1, r * 0.1);
    p.restore();
}

QImage DrawBanner(int width, int height) {
    QImage image = NewCanvas(width, height, palette::kCalm);
    QPainter p;
    BeginPainting(p, image);
    DrawShade(p, image.size());
    DrawCornerDisc(p, image.size());
    DrawTopBand(p, width);
    p.end();
    return image;
}

} // namespace

void AddBanners(AssetList& assets) {
    assets.AddZlibImage(resources::kBannerNewLabel, DrawBanner(360, 170));
    assets.AddZlibImage(resources::kBannerPrint, DrawBanner(413, 250));
}

} // namespace resgen
