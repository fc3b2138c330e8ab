// The application icon: a labelled disc with a pen on a blue tile. It is described once as
// a few plain shapes on a 256-unit square, then painted at every size and written as SVG,
// so the bitmaps and the scalable icon always agree.
#include "resources/ResourceIds.h"
#include "resources/generator/Canvas.h"
#include "resources/generator/Families.h"

#include <QPolygonF>
#include <QTextStream>
#include <QtMath>

#include <cmath>
#include <vector>

namespace resgen {
namespace {

constexpr qreal kUnits = 256;

struct Shape {
    enum class Kind { RoundedRect, Circle, Polygon };
    Kind kind = Kind::Circle;
    QRectF box;       // RoundedRect; for Circle the square around it
    qreal radius = 0; // corner radius of RoundedRect
    QPolygonF points; // Polygon
    QColor fill;
    QColor stroke; // invalid: none
    qreal strokeWidth = 0;
};

constexpr qreal kOutline = 5; // stroke width of outlined shapes, in units

Shape RoundedRect(const QRectF& box, qreal radius, const QColor& fill, const QColor& stroke) {
    Shape s;
    s.kind = Shape::Kind::RoundedRect;
    s.box = box;
    s.radius = radius;
    s.fill = fill;
    s.stroke = stroke;
    s.strokeWidth = kOutline;
    return s;
}

Shape Circle(QPointF centre, qreal r, const QColor& fill) {
    Shape s;
    s.kind = Shape::Kind::Circle;
    s.box = QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
    s.fill = fill;
    return s;
}

// A polygon, outlined when stroke is given.
Shape Polygon(const QPolygonF& points, const QColor& fill, const QColor& stroke = QColor()) {
    Shape s;
    s.kind = Shape::Kind::Polygon;
    s.points = points;
    s.fill = fill;
    s.stroke = stroke;
    s.strokeWidth = stroke.isValid() ? kOutline : 0;
    return s;
}

// A rectangle of the given length and width lying along the direction of angleDegrees
// (screen coordinates, clockwise), starting at from.
QPolygonF Bar(QPointF from, qreal angleDegrees, qreal length, qreal width) {
    const qreal a = qDegreesToRadians(angleDegrees);
    const QPointF along(std::cos(a), std::sin(a));
    const QPointF across(-along.y() * width / 2, along.x() * width / 2);
    const QPointF to = from + along * length;
    return QPolygonF({from + across, to + across, to - across, from - across});
}

// A ring segment between radii inner and outer from angle from to angle to (degrees,
// growing clockwise on screen), as a polygon of short steps.
QPolygonF RingSegment(QPointF centre, qreal inner, qreal outer, qreal from, qreal to) {
    QPolygonF points;
    auto at = [&](qreal r, qreal degrees) {
        const qreal a = qDegreesToRadians(degrees);
        return centre + QPointF(std::cos(a), std::sin(a)) * r;
    };
    const int steps = 24;
    for (int i = 0; i <= steps; ++i)
        points << at(outer, from + (to - from) * i / steps);
    for (int i = steps; i >= 0; --i)
        points << at(inner, from + (to - from) * i / steps);
    return points;
}

std::vector<Shape> IconShapes() {
    const QColor silver(0xdc, 0xe6, 0xf1);
    const QPointF disc(112, 120);
    const QPointF nib(152, 160); // where the pen touches the label
    const qreal penAngle = -45;  // up and to the right
    const qreal a = qDegreesToRadians(penAngle);
    const QPointF along(std::cos(a), std::sin(a));
    const QPointF across(-along.y(), along.x());
    const QPolygonF nibShape({nib, nib + along * 26 + across * 11, nib + along * 26 - across * 11});
    return {
        RoundedRect(QRectF(16, 16, 224, 224), 44, palette::kBlue, palette::kBlueDark),
        Circle(disc, 88, silver),
        Circle(disc, 82, palette::kPaper),
        Polygon(RingSegment(disc, 48, 70, 195, 335), palette::kOrange),
        Polygon(RingSegment(disc, 56, 70, 95, 165), palette::kBlueLight),
        Circle(disc, 30, silver),
        Circle(disc, 13, palette::kBlue),
        Polygon(nibShape, palette::kPaper, palette::kInk),
        Polygon(Bar(nib + along * 26, penAngle, 12, 22), palette::kInkSoft, palette::kInk),
        Polygon(Bar(nib + along * 38, penAngle, 54, 22), palette::kInk, palette::kInk),
    };
}

QImage Paint(const std::vector<Shape>& shapes, int size) {
    QImage image = NewCanvas(size, size);
    QPainter p;
    BeginPainting(p, image);
    p.scale(size / kUnits, size / kUnits);
    for (const Shape& s : shapes) {
        p.setPen(s.stroke.isValid() ? RoundPen(s.stroke, s.strokeWidth) : QPen(Qt::NoPen));
        p.setBrush(s.fill);
        switch (s.kind) {
        case Shape::Kind::RoundedRect: p.drawRoundedRect(s.box, s.radius, s.radius); break;
        case Shape::Kind::Circle: p.drawEllipse(s.box); break;
        case Shape::Kind::Polygon: p.drawPolygon(s.points); break;
        }
    }
    p.end();
    return image;
}

QByteArray Svg(const std::vector<Shape>& shapes) {
    QByteArray svg;
    QTextStream out(&svg);
    auto num = [](qreal v) { return QString::number(std::round(v * 100) / 100, 'g', 8); };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n";
    for (const Shape& s : shapes) {
        QString style = QStringLiteral("fill=\"%1\"").arg(s.fill.name());
        if (s.stroke.isValid()) {
            style += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"round\"")
                         .arg(s.stroke.name(), num(s.strokeWidth));
        }
        switch (s.kind) {
        case Shape::Kind::RoundedRect:
            out << "  <rect x=\"" << num(s.box.x()) << "\" y=\"" << num(s.box.y()) << "\" width=\""
                << num(s.box.width()) << "\" height=\"" << num(s.box.height()) << "\" rx=\""
                << num(s.radius) << "\" " << style << "/>\n";
            break;
        case Shape::Kind::Circle:
            out << "  <circle cx=\"" << num(s.box.center().x()) << "\" cy=\""
                << num(s.box.center().y()) << "\" r=\"" << num(s.box.width() / 2) << "\" " << style
                << "/>\n";
            break;
        case Shape::Kind::Polygon: {
            QStringList points;
            for (const QPointF& pt : s.points)
                points << num(pt.x()) + ',' + num(pt.y());
            out << "  <polygon points=\"" << points.join(' ') << "\" " << style << "/>\n";
            break;
        }
        }
    }
    out << "</svg>\n";
    out.flush();
    return svg;
}

} // namespace

void AddAppIcon(AssetList& assets) {
    const std::vector<Shape> shapes = IconShapes();
    for (int size : resources::kAppIconSizes) {
        const QImage image = Paint(shapes, size);
        const QByteArray png = EncodePng(image);
        assets.AddFile(QStringLiteral("appicon/%1.png").arg(size), png, true);
        assets.AddFile(QStringLiteral("desktop/hicolor/%1x%1/apps/vellumark.png").arg(size), png,
                       false);
        if (size == 32) assets.AddIcon(resources::kAppIcon, image);
    }
    assets.AddFile(QStringLiteral("desktop/hicolor/scalable/apps/vellumark.svg"), Svg(shapes),
                   false);
}

} // namespace resgen
