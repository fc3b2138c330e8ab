// Small bitmaps whose magenta pixels are transparent: the colour swatch frame, the About
// box's link, and the radio and check pictures that sit on the dialog banners.
#include "resources/ResourceIds.h"
#include "resources/generator/Canvas.h"
#include "resources/generator/Families.h"

#include <functional>

namespace resgen {
namespace {

constexpr int kSwatchSize = 18;
constexpr int kLinkSize = 24;
constexpr int kChoiceSize = 16;

// A frame of dark and white rings around a magenta well, through which the swatch's own
// colour shows. Drawn pixel by pixel: the rings are exactly one pixel.
QImage DrawSwatchFrame() {
    QImage image = NewCanvas(kSwatchSize, kSwatchSize, palette::kKey);
    QPainter p(&image);
    FillAndOutline(p, QRectF(0, 0, kSwatchSize, kSwatchSize), QColor(), palette::kInkSoft);
    FillAndOutline(p, QRectF(1, 1, kSwatchSize - 2, kSwatchSize - 2), QColor(), palette::kPaper);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// A globe: the link to the maker's web site.
void DrawGlobe(QPainter& p, bool highlighted) {
    const QColor line = highlighted ? palette::kOrange : palette::kBlue;
    const QColor fill = highlighted ? palette::kOrangeTint : palette::kBlueTint;
    const QPointF c(12, 12);
    p.setPen(RoundPen(line, 1.8));
    p.setBrush(fill);
    p.drawEllipse(c, 9.5, 9.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(RoundPen(line, 1.4));
    p.drawEllipse(c, 4, 9.5);
    p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
}

void DrawRadio(QPainter& p, bool on) {
    const QPointF c(8, 8);
    p.setPen(QPen(on ? palette::kBlue : palette::kInkSoft, 1.5));
    p.setBrush(palette::kPaper);
    p.drawEllipse(c, 6, 6);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette::kBlue);
        p.drawEllipse(c, 3.5, 3.5);
    }
}

void DrawCheck(QPainter& p, bool on) {
    p.setPen(QPen(on ? palette::kBlueDark : palette::kInkSoft, 1.2));
    p.setBrush(on ? palette::kBlue : palette::kPaper);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
    if (on) {
        p.setPen(RoundPen(palette::kPaper, 2));
        QPolygonF tick;
        tick << QPointF(4.5, 8.3) << QPointF(7, 10.8) << QPointF(11.8, 5.3);
        p.drawPolyline(tick);
    }
}

// A keyed bitmap of a glyph that sits on a dialog banner.
QImage OnBanner(int size, const std::function<void(QPainter&)>& glyph) {
    return FlattenOnKey(PaintIcon(size, glyph, false), palette::kCalm);
}

} // namespace

void AddSmallBitmaps(AssetList& assets) {
    using namespace resources;
    assets.AddBitmap(kColorSwatchFrame, DrawSwatchFrame());
    assets.AddBitmap(kLinkNormal, OnBanner(kLinkSize, [](QPainter& p) { DrawGlobe(p, false); }));
    assets.AddBitmap(kLinkHighlighted,
                     OnBanner(kLinkSize, [](QPainter& p) { DrawGlobe(p, true); }));
    assets.AddBitmap(kRadioOff, OnBanner(kChoiceSize, [](QPainter& p) { DrawRadio(p, false); }));
    assets.AddBitmap(kRadioOn, OnBanner(kChoiceSize, [](QPainter& p) { DrawRadio(p, true); }));
    assets.AddBitmap(kCheckOff, OnBanner(kChoiceSize, [](QPainter& p) { DrawCheck(p, false); }));
    assets.AddBitmap(kCheckOn, OnBanner(kChoiceSize, [](QPainter& p) { DrawCheck(p, true); }));
}

} // namespace resgen
