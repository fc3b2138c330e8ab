// The tools bar's icons: 32 x 32 with alpha, one glyph per tool, and for the tools a
// highlighted twin (shown while hovered or chosen) that puts the same glyph on an orange
// backdrop. The indicators and the track button are 16 x 16.
#include "resources/ResourceIds.h"
#include "resources/generator/Canvas.h"
#include "resources/generator/Families.h"

#include <QPainterPath>

#include <functional>

namespace resgen {
namespace {

// Each tool icon and its highlighted twin are 32 x 32.
constexpr int kToolSize = 32;
// Used for the two indicator lamps and the track button.
constexpr int kSmallSize = 16;

// The common look of the shape tools: a light fill inside a blue outline.
void ShapeStyle(QPainter& p) {
    // Leaves the pen and brush set on the painter, so the shape call that follows in each tool
    // uses them.
    p.setPen(RoundPen(palette::kBlue, 2));
    p.setBrush(palette::kBlueTint);
}

void DrawSelect(QPainter& p) {
    // The arrow's tip is at (10, 5). closeSubpath joins (23.5, 18.5) back to the tip, and that
    // segment forms the arrow's right edge.
    QPainterPath arrow;
    arrow.moveTo(10, 5);
    arrow.lineTo(10, 24);
    arrow.lineTo(14.5, 19.8);
    arrow.lineTo(17.8, 27);
    arrow.lineTo(21, 25.5);
    arrow.lineTo(17.8, 18.5);
    arrow.lineTo(23.5, 18.5);
    arrow.closeSubpath();
    p.setPen(RoundPen(palette::kInk, 1.5));
    p.setBrush(palette::kPaper);
    p.drawPath(arrow);
}

void DrawLine(QPainter& p) {
    p.setPen(RoundPen(palette::kBlue, 2.5));
    // The line is drawn first so the two square handles lie over its ends. Each handle is 5 pixels
    // wide, e.g. 5.5 + 2.5 = 8, so the squares are centred on the line's ends (8, 24) and (24, 8).
    p.drawLine(QPointF(8, 24), QPointF(24, 8));
    p.setPen(QPen(palette::kInk, 1));
    p.setBrush(palette::kPaper);
    p.drawRect(QRectF(5.5, 21.5, 5, 5));
    p.drawRect(QRectF(21.5, 5.5, 5, 5));
}

void DrawCircle(QPainter& p) {
    ShapeStyle(p);
    p.drawEllipse(QPointF(16, 16), 10, 10);
}

void DrawEllipse(QPainter& p) {
    ShapeStyle(p);
    // Centred in the icon: 4 + 24 / 2 = 16 across and 9 + 14 / 2 = 16 down.
    p.drawEllipse(QRectF(4, 9, 24, 14));
}

void DrawRectangle(QPainter& p) {
    ShapeStyle(p);
    // Also centred: 6 + 10 = 16 across and 8 + 8 = 16 down.
    p.drawRect(QRectF(6, 8, 20, 16));
}

void DrawTriangle(QPainter& p) {
    ShapeStyle(p);
    QPolygonF triangle;
    triangle << QPointF(16, 6) << QPointF(27, 25) << QPointF(5, 25);
    p.drawPolygon(triangle);
}

void DrawPenTool(QPainter& p) {
    QPainterPath squiggle;
    squiggle.moveTo(4, 27);
    squiggle.cubicTo(8, 23, 11, 30, 15, 26);
    p.setPen(RoundPen(palette::kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(squiggle);
    // The squiggle is drawn first, so the pen lies over its end.
    DrawPen(p, QPointF(9, 23), 22, 6, false);
}

void DrawPictureTool(QPainter& p) {
    p.setPen(QPen(palette::kInk, 1));
    p.setBrush(palette::kPaper);
    // The layers are drawn in order: the white frame, the tinted sky inset 1.5 pixels, the orange
    // sun, and then the blue hills, which cover the lower part of the sky.
    p.drawRect(QRectF(4.5, 6.5, 23, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kBlueTint);
    p.drawRect(QRectF(6, 8, 20, 16));
    p.setBrush(palette::kOrange);
    p.drawEllipse(QPointF(21, 12.5), 2.5, 2.5);
    QPolygonF hills;
    hills << QPointF(6, 24) << QPointF(12, 14) << QPointF(17, 20) << QPointF(20, 17)
          << QPointF(26, 24);
    p.setBrush(palette::kBlue);
    p.drawPolygon(hills);
}

// A capital letter T from two bars.
void DrawTextTool(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kInk);
    p.drawRect(QRectF(7, 6, 18, 4));
    p.drawRect(QRectF(14, 10, 4, 16));
    p.setBrush(palette::kBlue);
    p.drawRect(QRectF(6, 27, 20, 2));
}

// "Aa": a capital A from its outline and a small single-storey a.
void DrawFontTool(QPainter& p) {
    QPainterPath a;
    a.setFillRule(Qt::OddEvenFill);
    a.moveTo(9.5, 5);
    a.lineTo(13.5, 5);
    a.lineTo(20, 25);
    a.lineTo(16.2, 25);
    a.lineTo(14.9, 20.5);
    a.lineTo(8.1, 20.5);
    a.lineTo(6.8, 25);
    a.lineTo(3, 25);
    a.closeSubpath();
    a.moveTo(11.5, 10);
    a.lineTo(13.9, 17.3);
    a.lineTo(9.1, 17.3);
    a.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kInk);
    p.drawPath(a);
    p.setPen(RoundPen(palette::kBlue, 2.2));
    p.setBrush(Qt::NoBrush);
    // The small a's bowl reaches x = 23.5 + 3.6 = 27.1. The stem at x 27.3 therefore runs down its
    // right side.
    p.drawEllipse(QPointF(23.5, 20.5), 3.6, 4);
    p.drawLine(QPointF(27.3, 16), QPointF(27.3, 25));
}

// An indicator lamp: green and lit when on, a grey hollow when off.
void DrawIndicator(QPainter& p, bool on) {
    const QPointF c(8, 8);
    if (on) {
        p.setPen(QPen(palette::kGreenDark, 1));
        p.setBrush(palette::kGreen);
        p.drawEllipse(c, 6, 6);
        p.setPen(Qt::NoPen);
        // A half-transparent white spot up and to the left of centre gives the lit lamp its shine.
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(QPointF(6.2, 6.2), 1.8, 1.8);
    } else {
        p.setPen(QPen(palette::kGrey, 1.2));
        p.setBrush(palette::kGreyLight);
        p.drawEllipse(c, 5.5, 5.5);
    }
}

// A short track list with a pen writing its last row.
void DrawEditTracks(QPainter& p) {
    // The rows lie at y 3, 7 and 11. Their lines all start at x 4.5 and end at these x values, so
    // each row is shorter than the one above it.
    const qreal ends[] = {12.5, 10.5, 6.5};
    for (int row = 0; row < 3; ++row) {
        const qreal y = 3 + row * 4;
        p.setPen(Qt::NoPen);
        p.setBrush(palette::kBlue);
        p.drawEllipse(QPointF(2, y), 1.2, 1.2);
        p.setPen(RoundPen(palette::kInk, 1.2));
        p.drawLine(QPointF(4.5, y), QPointF(ends[row], y));
    }
    DrawPen(p, QPointF(8.5, 13.5), 9, 3, false);
}

// Pairs a tool's two resource ids with the glyph both are drawn from.
struct ToolIcon {
    int normal;
    int highlighted;
    std::function<void(QPainter&)> glyph;
};

} // namespace

void AddToolIcons(AssetList& assets) {
    using namespace resources;
    const ToolIcon tools[] = {
        {kIconSelect, kIconSelectHighlighted, DrawSelect},
        {kIconLine, kIconLineHighlighted, DrawLine},
        {kIconCircle, kIconCircleHighlighted, DrawCircle},
        {kIconEllipse, kIconEllipseHighlighted, DrawEllipse},
        {kIconRectangle, kIconRectangleHighlighted, DrawRectangle},
        {kIconTriangle, kIconTriangleHighlighted, DrawTriangle},
        {kIconPen, kIconPenHighlighted, DrawPenTool},
        {kIconPicture, kIconPictureHighlighted, DrawPictureTool},
        {kIconText, kIconTextHighlighted, DrawTextTool},
    };
    for (const ToolIcon& tool : tools) {
        assets.AddIcon(tool.normal, PaintIcon(kToolSize, tool.glyph, false));
        assets.AddIcon(tool.highlighted, PaintIcon(kToolSize, tool.glyph, true));
    }
    // The font icon, the indicators and the track button get only a normal picture, with no
    // highlighted twin.
    assets.AddIcon(kIconFont, PaintIcon(kToolSize, DrawFontTool, false));
    assets.AddIcon(kIconIndicatorOff,
                   PaintIcon(
                       kSmallSize, [](QPainter& p) { DrawIndicator(p, false); }, false));
    assets.AddIcon(kIconIndicatorOn,
                   PaintIcon(
                       kSmallSize, [](QPainter& p) { DrawIndicator(p, true); }, false));
    assets.AddIcon(kIconEditTracks, PaintIcon(kSmallSize, DrawEditTracks, false));
}

} // namespace resgen
