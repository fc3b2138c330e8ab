/*
 * Holds the helpers every picture is drawn with. A picture starts as a NewCanvas, which is
 * premultiplied ARGB at a fixed resolution. It is painted through a painter opened by
 * BeginPainting, and it may then be turned into a keyed bitmap by FlattenOnKey or greyed by
 * Greyed. The drawing helpers save and restore the painter, so the caller's pen, brush, transform
 * and composition mode come back unchanged.
 */
#include "resources/generator/Canvas.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace resgen {

QImage NewCanvas(int w, int h, const QColor& fill) {
    // Premultiplied ARGB is Qt's native painting format, and the fill defaults to transparent.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    // Fixed, so that the encoded files never depend on the machine.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

void BeginPainting(QPainter& painter, QImage& image) {
    // Callers must call end() on the painter before they use or encode the image.
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
}

QPen RoundPen(const QColor& color, qreal width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QImage FlattenOnKey(const QImage& image, const QColor& matte) {
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    // Gives an opaque RGB32 image of the same size; the loop below overwrites every pixel of it.
    QImage out = NewCanvas(src.width(), src.height()).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            // Alpha 127 becomes magenta and alpha 128 is blended, so half-clear edge pixels drop
            // out instead of tinting.
            if (a < 128) {
                row[x] = palette::kKey.rgb();
                continue;
            }
            // src is unpremultiplied, so c is the true colour. Black (c=0) at a=128 over the
            // toolbar face (m=0xef=239) gives (0+239*127+127)/255 = 119.
            auto blend = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
            row[x] = qRgb(blend(qRed(in[x]), matte.red()), blend(qGreen(in[x]), matte.green()),
                          blend(qBlue(in[x]), matte.blue()));
        }
    }
    return out;
}

QImage Greyed(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int luma = qGray(row[x]);
            // Maps luma 0..255 onto 150..235: black becomes 150 and white becomes 235.
            const int g = 150 + luma * 85 / 255; // dark ink becomes mid grey, white stays light
            row[x] = qRgba(g, g, g, qAlpha(row[x]));
        }
    }
    // Converted back to the premultiplied format that NewCanvas uses.
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void DrawHighlightBackdrop(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setPen(QPen(palette::kOrange, 1));
    painter.setBrush(palette::kOrangeTint);
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels, so the rounded outline
    // stays inside box.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.restore();
}

QImage PaintIcon(int size, const std::function<void(QPainter&)>& glyph, bool highlighted) {
    QImage image = NewCanvas(size, size);
    QPainter p;
    BeginPainting(p, image);
    // The backdrop is drawn first so that the glyph lies on top of it.
    if (highlighted) DrawHighlightBackdrop(p, QRectF(0, 0, size, size));
    glyph(p);
    p.end();
    return image;
}

void DrawDisc(QPainter& painter, const QPointF& centre, qreal r, const DiscColors& colors) {
    painter.save();
    painter.setPen(QPen(colors.edge, 1));
    painter.setBrush(colors.face);
    // r - 0.5 keeps the 1-pixel edge inside radius r.
    painter.drawEllipse(centre, r - 0.5, r - 0.5);
    const qreal hub = r * 0.36;
    painter.setBrush(colors.hub);
    painter.drawEllipse(centre, hub, hub);
    // The hole radius is at least 1 pixel: r = 13 gives 1.82, while r = 5 would give 0.7 and is
    // raised to 1.
    const qreal hole = std::max(1.0, r * 0.14);
    if (colors.cutHole) {
        // Clear mode wipes the face and hub under the hole to full transparency. Source-over mode
        // is then restored to stroke the rim of the hole.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(centre, hole, hole);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(colors.edge, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, hole, hole);
    } else {
        painter.setBrush(colors.hole);
        painter.drawEllipse(centre, hole, hole);
    }
    painter.restore();
}

void DrawPen(QPainter& painter, const QPointF& tip, qreal length, qreal width, bool halo) {
    painter.save();
    painter.translate(tip);
    // With y pointing down, a -45 degree turn makes the +x axis point up and to the right from the
    // tip.
    painter.rotate(-45);
    // Along the x axis from the point: the nib, a ferrule, then the body.
    const qreal half = width / 2;
    const qreal nib = width * 1.15;
    const qreal ferrule = width * 0.55;
    QPainterPath nibPath;
    nibPath.moveTo(0, 0);
    nibPath.lineTo(nib, -half);
    nibPath.lineTo(nib, half);
    nibPath.closeSubpath();
    const QRectF ferruleRect(nib, -half, ferrule, width);
    // The body takes the rest of length: for length 38 and width 7, the nib is 8.05, the ferrule
    // 3.85 and the body 26.1.
    const QRectF body(nib + ferrule, -half, length - nib - ferrule, width);
    // The halo's 3-pixel white stroke reaches 1.5 pixels past the outline. It is drawn before the
    // pen itself, so it only shows around it.
    if (halo) {
        QPainterPath outline = nibPath;
        outline.addRect(ferruleRect);
        outline.addRoundedRect(body, 1.5, 1.5);
        painter.setPen(RoundPen(palette::kPaper, 3));
        painter.setBrush(palette::kPaper);
        // simplified() merges the overlapping nib, ferrule and body into one outline, so the halo
        // has no inner seams.
        painter.drawPath(outline.simplified());
    }
    painter.setPen(RoundPen(palette::kInk, 1));
    painter.setBrush(palette::kPaper);
    painter.drawPath(nibPath);
    painter.setBrush(palette::kInkSoft);
    painter.drawRect(ferruleRect);
    painter.setBrush(palette::kBlue);
    painter.drawRoundedRect(body, 1.5, 1.5);
    painter.restore();
}

QRectF Snapped(const QRectF& rect) {
    // Each edge is rounded on its own, so the size can change: left 1.4 and right 5.6 become 1 and
    // 6.
    return QRectF(QPointF(std::round(rect.left()), std::round(rect.top())),
                  QPointF(std::round(rect.right()), std::round(rect.bottom())));
}

void FillAndOutline(QPainter& painter, const QRectF& rect, const QColor& fill,
                    const QColor& outline) {
    painter.save();
    // An invalid QColor, such as QColor(), means no outline or no fill.
    painter.setPen(outline.isValid() ? QPen(outline, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    // Same half-pixel inset as the highlight backdrop, so the outline lies on the pixels just
    // inside rect.
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

} // namespace resgen
