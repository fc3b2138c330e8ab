// The program's own cursors, 32 x 32 with alpha. Their hot spots are in
// resources/ResourceIds.h; each picture is drawn around its hot spot.
#include "resources/ResourceIds.h"
#include "resources/generator/Canvas.h"
#include "resources/generator/Families.h"

#include <QPainterPath>

namespace resgen {
namespace {

constexpr int kSize = 32;

QPoint HotSpotOf(int id) {
    for (const resources::CursorHotSpotEntry& entry : resources::kCursorHotSpots) {
        if (entry.id == id) return {entry.x, entry.y};
    }
    return {};
}

// A pen held at 45 degrees with its nib on the hot spot.
QImage DrawPenCursor() {
    QImage image = NewCanvas(kSize, kSize);
    QPainter p;
    BeginPainting(p, image);
    const QPoint hot = HotSpotOf(resources::kCursorPen);
    DrawPen(p, QPointF(hot) + QPointF(0.5, 0.5), 38, 7, true);
    p.end();
    return image;
}

// A hand pointing up, the tip of its index finger on the hot spot.
QImage DrawHandCursor() {
    QImage image = NewCanvas(kSize, kSize);
    QPainter p;
    BeginPainting(p, image);
    const QPointF tip = QPointF(HotSpotOf(resources::kCursorHand)) + QPointF(0.5, -0.5);
    p.translate(tip - QPointF(11.5, 1.5));
    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill); // overlapping parts add up instead of cancelling
    hand.addRoundedRect(QRectF(9, 1.5, 5, 16), 2.5, 2.5);    // index finger
    hand.addRoundedRect(QRectF(13.5, 9, 4.5, 9), 2.2, 2.2);  // middle
    hand.addRoundedRect(QRectF(17.5, 10, 4.5, 8), 2.2, 2.2); // ring
    hand.addRoundedRect(QRectF(21.5, 11.5, 4, 7), 2, 2);     // little
    hand.addRoundedRect(QRectF(9, 14, 16.5, 12), 4, 4);      // palm
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-4, -2.2, 11, 4.6), 2.3, 2.3);
    QTransform turn;
    turn.translate(8, 18.5);
    turn.rotate(40);
    hand = hand.united(turn.map(thumb)).simplified();
    p.setPen(RoundPen(palette::kPaper, 3));
    p.setBrush(palette::kPaper);
    p.drawPath(hand);
    p.setPen(RoundPen(palette::kInk, 1.1));
    p.drawPath(hand);
    p.setPen(RoundPen(palette::kGrey, 1));
    p.drawLine(QPointF(13.5, 14), QPointF(13.5, 17));
    p.drawLine(QPointF(17.5, 14), QPointF(17.5, 17));
    p.drawLine(QPointF(21.5, 14.5), QPointF(21.5, 17.5));
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kBlue);
    p.drawRoundedRect(QRectF(10, 25.5, 14.5, 4.5), 1.5, 1.5); // cuff
    p.end();
    return image;
}

} // namespace

void AddCursors(AssetList& assets) {
    assets.AddCursor(resources::kCursorPen, DrawPenCursor());
    assets.AddCursor(resources::kCursorHand, DrawHandCursor());
}

} // namespace resgen
