// The toolbar strips: twelve 24 x 24 images side by side, in the order of the toolbar's
// buttons, magenta where the toolbar shows through. The toolbar takes the colour of the
// strip's bottom-left pixel as transparent, so every image keeps its corners clear.
#include "resources/ResourceIds.h"
#include "resources/generator/Canvas.h"
#include "resources/generator/Families.h"

#include <QPainterPath>
#include <QtMath>

#include <array>
#include <cmath>
#include <functional>

namespace resgen {
namespace {

using resources::kToolbarImageWidth;
using resources::ToolbarImage;

// Painters returns exactly kCount painters. A longer list does not compile, and a shorter one
// leaves empty std::function entries that throw std::bad_function_call when DrawStrip calls them.
constexpr int kCount = static_cast<int>(ToolbarImage::Count);

// A sheet of paper with its top-right corner folded.
void DrawPage(QPainter& p, const QRectF& r) {
    // A 5-pixel corner is cut diagonally from the top-right of the page's outline.
    const qreal fold = 5;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(RoundPen(palette::kInk, 1));
    p.setBrush(palette::kPaper);
    p.drawPath(page);
    // The path is left open. Filling treats it as closed, which paints the grey triangle, while
    // the pen strokes only its two inner edges. The diagonal edge is already part of the page's
    // outline.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(palette::kGreyLight);
    p.drawPath(corner);
}

void DrawTextLines(QPainter& p, qreal left, qreal right, qreal top, int count) {
    p.setPen(QPen(palette::kGrey, 1));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + 3 * i), QPointF(right, top + 3 * i));
}

void DrawNew(QPainter& p) {
    // The orange badge with its white plus is drawn after the page, so it overlaps the page's
    // lower-right corner.
    DrawPage(p, QRectF(4.5, 2.5, 13, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kOrange);
    p.drawEllipse(QPointF(17.5, 17.5), 5, 5);
    p.setPen(RoundPen(palette::kPaper, 1.6));
    p.drawLine(QPointF(17.5, 15), QPointF(17.5, 20));
    p.drawLine(QPointF(15, 17.5), QPointF(20, 17.5));
}

void DrawOpen(QPainter& p) {
    p.setPen(RoundPen(palette::kInk, 1));
    p.setBrush(palette::kOrange.darker(110));
    QPainterPath back;
    back.moveTo(2.5, 19.5);
    back.lineTo(2.5, 5.5);
    back.lineTo(8.5, 5.5);
    back.lineTo(10.5, 7.5);
    back.lineTo(18.5, 7.5);
    back.lineTo(18.5, 19.5);
    back.closeSubpath();
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(2.5, 19.5);
    front.lineTo(6.5, 10.5);
    front.lineTo(22.5, 10.5);
    front.lineTo(18.5, 19.5);
    front.closeSubpath();
    p.setBrush(palette::kOrange);
    p.drawPath(front);
}

void DrawSave(QPainter& p) {
    p.setPen(RoundPen(palette::kBlueDark, 1));
    p.setBrush(palette::kBlue);
    // The layers are drawn in order: the blue body, the tinted strip along the top with its dark
    // slot, and then the white label with two text lines at y 15 and 18.
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kBlueTint);
    p.drawRect(QRectF(7, 4, 9, 5));
    p.setBrush(palette::kBlueDark);
    p.drawRect(QRectF(12.5, 5, 2, 3));
    p.setBrush(palette::kPaper);
    p.drawRect(QRectF(6.5, 12.5, 11, 7.5));
    DrawTextLines(p, 8, 16, 15, 2);
}

void DrawPrint(QPainter& p) {
    p.setPen(RoundPen(palette::kInk, 1));
    p.setBrush(palette::kPaper);
    p.drawRect(QRectF(6.5, 2.5, 11, 8));
    p.setBrush(palette::kInkSoft);
    p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kGreen);
    p.drawEllipse(QPointF(18.5, 11.5), 1.2, 1.2);
    p.setPen(RoundPen(palette::kInk, 1));
    p.setBrush(palette::kPaper);
    p.drawRect(QRectF(6.5, 14.5, 11, 7));
    DrawTextLines(p, 8.5, 15.5, 17, 2);
}

void DrawCut(QPainter& p) {
    // The two blades are mirror images about x = 12. The orange rings and then the pivot dot are
    // drawn after them, so both lie over the blades.
    p.setPen(RoundPen(palette::kInkSoft, 2));
    p.drawLine(QPointF(9, 14), QPointF(16.5, 2.5));
    p.drawLine(QPointF(15, 14), QPointF(7.5, 2.5));
    p.setPen(RoundPen(palette::kOrange, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(7.5, 17.5), 3.5, 3.5);
    p.drawEllipse(QPointF(16.5, 17.5), 3.5, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kInk);
    p.drawEllipse(QPointF(12, 11.5), 1.2, 1.2);
}

void DrawCopy(QPainter& p) {
    DrawPage(p, QRectF(3.5, 2.5, 11, 14));
    DrawPage(p, QRectF(9.5, 7.5, 11, 14));
    DrawTextLines(p, 11.5, 18, 13, 3);
}

void DrawPaste(QPainter& p) {
    p.setPen(RoundPen(palette::kInk, 1));
    p.setBrush(palette::kOrange);
    p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 1.5, 1.5);
    p.setBrush(palette::kInkSoft);
    p.drawRoundedRect(QRectF(7.5, 2.5, 6, 4), 1, 1);
    DrawPage(p, QRectF(10.5, 9.5, 10, 12));
    DrawTextLines(p, 12.5, 18, 14.5, 2);
}

// A magnifying glass with a plus or a minus in its lens.
void DrawZoom(QPainter& p, bool in) {
    // The thick handle is drawn before the lens, so the lens covers the handle's inner end.
    p.setPen(RoundPen(palette::kInk, 3.5));
    p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
    p.setPen(RoundPen(palette::kInk, 1.6));
    p.setBrush(palette::kBlueTint);
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.setPen(RoundPen(palette::kBlue, 2));
    // The horizontal bar is always drawn. The vertical bar that turns it into a plus is added only
    // when zooming in.
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    if (in) p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
}

// Two thirds of a circle ending in an arrowhead, open at the bottom.
void DrawRotate(QPainter& p, bool clockwise) {
    // save and restore keep the mirroring from reaching the images drawn after this one.
    p.save();
    if (!clockwise) {
        // This transform maps x to 24 - x, which flips the picture within its own cell, because
        // DrawStrip has already moved the origin to that cell.
        p.translate(kToolbarImageWidth, 0);
        p.scale(-1, 1);
    }
    const QPointF c(12, 12.5);
    const qreal r = 7;
    // With y growing downward, cos and sin of a growing angle move clockwise. The arc covers 385 -
    // 150 = 235 degrees, about two thirds of a turn. The gap from 25 to 150 degrees, where sin is
    // positive, lies below the centre.
    const qreal start = 150, end = 385; // degrees, growing clockwise on screen
    auto at = [&](qreal degrees) {
        const qreal a = qDegreesToRadians(degrees);
        return c + QPointF(std::cos(a), std::sin(a)) * r;
    };
    QPainterPath arc;
    arc.moveTo(at(start));
    // 235 is a multiple of 5, so after 47 steps the last point lands exactly on the end angle.
    for (qreal d = start + 5; d <= end; d += 5)
        arc.lineTo(at(d));
    p.setPen(RoundPen(palette::kBlue, 2.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    const qreal a = qDegreesToRadians(end);
    const QPointF tip = at(end);
    // Here (-sin, cos) is the derivative of (cos, sin), the tangent in the direction of growing
    // angle. The arrowhead's tip is pushed 4.5 pixels ahead along it, and its base corners sit 4
    // pixels either side of the arc and 0.5 pixels behind the arc's end.
    const QPointF along(-std::sin(a), std::cos(a)); // the direction of travel
    const QPointF out(std::cos(a), std::sin(a));
    QPolygonF head;
    head << tip + along * 4.5 << tip + out * 4 - along * 0.5 << tip - out * 4 - along * 0.5;
    p.setPen(RoundPen(palette::kBlue, 1));
    p.setBrush(palette::kBlue);
    p.drawPolygon(head);
    p.restore();
}

void DrawAbout(QPainter& p) {
    p.setPen(RoundPen(palette::kBlueDark, 1));
    p.setBrush(palette::kBlue);
    // A blue disc with a white dot above a rounded white bar, both centred on x = 12.
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kPaper);
    p.drawEllipse(QPointF(12, 7.5), 1.6, 1.6);
    p.drawRoundedRect(QRectF(10.6, 10.5, 2.8, 7.5), 1, 1);
}

// An entry's place in this list is its slot in the strip: entry i is drawn at x = 24 × i.
std::array<std::function<void(QPainter&)>, kCount> Painters() {
    return {DrawNew,
            DrawOpen,
            DrawSave,
            DrawPrint,
            DrawCut,
            DrawCopy,
            DrawPaste,
            [](QPainter& p) { DrawZoom(p, true); },
            [](QPainter& p) { DrawZoom(p, false); },
            [](QPainter& p) { DrawRotate(p, true); },
            [](QPainter& p) { DrawRotate(p, false); },
            DrawAbout};
}

QImage DrawStrip() {
    // The strip is one image high and kCount images wide.
    QImage strip = NewCanvas(kToolbarImageWidth * kCount, kToolbarImageWidth);
    QPainter p;
    BeginPainting(p, strip);
    int i = 0;
    for (const auto& paint : Painters()) {
        p.save();
        // Each picture is drawn in its own 24-pixel cell, so the Print picture (entry 3) has its
        // origin at x = 72. The clip stops strokes that overflow the cell from bleeding into
        // neighbouring images. restore resets the transform, the clip, the pen and the brush
        // before the next entry.
        p.translate(i++ * kToolbarImageWidth, 0);
        p.setClipRect(0, 0, kToolbarImageWidth, kToolbarImageWidth);
        paint(p);
        p.restore();
    }
    // Painting is ended before the image is returned.
    p.end();
    return strip;
}

} // namespace

void AddToolbarStrips(AssetList& assets) {
    const QImage strip = DrawStrip();
    // Both strips come from the same drawing. The disabled strip is greyed before it is flattened,
    // so both get the same toolbar face colour behind them.
    assets.AddBitmap(resources::kToolbarImages, FlattenOnKey(strip, palette::kToolbarFace));
    assets.AddBitmap(resources::kToolbarDisabledImages,
                     FlattenOnKey(Greyed(strip), palette::kToolbarFace));
}

} // namespace resgen
