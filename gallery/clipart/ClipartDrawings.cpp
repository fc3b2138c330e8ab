/*
 * Draws the built-in clipart with QPainter. AllDrawings lists every picture as a category, a name,
 * a pixel width and height, a flag, and the function that paints it into a rectangle. Most
 * pictures first call Grid, so they are drawn in 100 x 100 grid units stretched over the
 * rectangle. Frames and backgrounds work in the rectangle's own pixels and measure from 0, so they
 * expect a rectangle whose top-left is at the origin. The drawing functions leave the painter's
 * transform, pen and brush changed, so a painter used for a second drawing starts from that
 * changed state.
 */
#include "gallery/clipart/ClipartDrawings.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace clipart {
namespace {

using std::numbers::pi;

// Drawing happens on a 100 x 100 grid stretched over the picture.
void Grid(QPainter& p, const QRectF& a) {
    // Translate comes before scale so grid (0, 0) lands on the rectangle's top-left and (100, 100)
    // on its bottom-right. For a 256 x 256 picture one unit is 2.56 pixels, and the scaled pen
    // turns Ink's default width 2 into about 5 pixels. Nothing here saves or restores the
    // transform.
    p.translate(a.topLeft());
    p.scale(a.width() / 100.0, a.height() / 100.0);
}

// An invalid QColor, as from QColor(), turns the brush or the pen off. This is how callers ask for
// outline-only or fill-only shapes. The pen has round caps and joins, so thick polylines such as
// Tick end in round tips.
void Ink(QPainter& p, const QColor& fill, const QColor& line = Qt::black, double width = 2) {
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    p.setPen(line.isValid() ? QPen(line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                            : QPen(Qt::NoPen));
}

// Gives 2 * points vertices, each pi / points apart, starting at angle turn. Since y grows
// downward, the default -pi / 2 puts the first outer tip straight up. With points 5 the vertices
// are 36 degrees apart.
QPolygonF StarShape(QPointF c, double outer, double inner, int points, double turn = -pi / 2) {
    QPolygonF poly;
    for (int i = 0; i < points * 2; ++i) {
        // Even vertices sit on the outer radius and odd ones on the inner, so tips and notches
        // alternate.
        const double r = i % 2 ? inner : outer;
        const double t = turn + i * pi / points;
        poly << QPointF(c.x() + r * std::cos(t), c.y() + r * std::sin(t));
    }
    return poly;
}

// Two cubic curves, mirrored about the vertical through c, run from the tip at c.y + s round the
// left lobe to the dip at c.y - 0.5 s, then back to the tip. A cubic stays inside its control
// points, so the heart stays within 1.6 s sideways and 1.3 s above c.
QPainterPath HeartShape(QPointF c, double s) {
    QPainterPath path(QPointF(c.x(), c.y() + s));
    path.cubicTo(c.x() - 1.6 * s, c.y() - 0.1 * s, c.x() - 0.9 * s, c.y() - 1.3 * s, c.x(),
                 c.y() - 0.5 * s);
    path.cubicTo(c.x() + 0.9 * s, c.y() - 1.3 * s, c.x() + 1.6 * s, c.y() - 0.1 * s, c.x(),
                 c.y() + s);
    return path;
}

// The white ball has a 1.5-wide outline. The pupil is half the radius, shifted right by 0.2 r and
// down by 0.1 r, and has no outline. The pen is left off afterwards, so every caller sets Ink
// again before drawing more.
void Eye(QPainter& p, QPointF c, double r) {
    Ink(p, Qt::white, Qt::black, 1.5);
    p.drawEllipse(c, r, r);
    Ink(p, Qt::black, QColor());
    p.drawEllipse(c + QPointF(r * 0.2, r * 0.1), r * 0.5, r * 0.5);
}

// The head ellipse is tilted by -20 degrees inside save/restore, so only the head turns. The stem
// is drawn unrotated, 7 units right of the head centre, from 2 units above it to stem units above
// it.
void Note(QPainter& p, QPointF head, double stem) {
    Ink(p, Qt::black, Qt::black, 3);
    p.save();
    p.translate(head);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 8, 5.5);
    p.restore();
    p.drawLine(head + QPointF(7, -2), head + QPointF(7, -stem));
}

// --- Animals ----------------------------------------------------------------------------------

void Cat(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(245, 160, 60));
    // The ears come first, so the head ellipse drawn next covers their lower parts.
    p.drawPolygon(QPolygonF({{18, 40}, {22, 8}, {42, 28}}));
    p.drawPolygon(QPolygonF({{82, 40}, {78, 8}, {58, 28}}));
    p.drawEllipse(QRectF(12, 22, 76, 66));
    Eye(p, {36, 50}, 7);
    Eye(p, {64, 50}, 7);
    Ink(p, QColor(230, 90, 120));
    p.drawPolygon(QPolygonF({{45, 62}, {55, 62}, {50, 68}}));
    Ink(p, QColor(), Qt::black, 1.5);
    // s = -1 and s = 1 mirror each whisker pair about x = 50.
    for (int s : {-1, 1}) {
        p.drawLine(QPointF(50 + s * 10, 66), QPointF(50 + s * 38, 60));
        p.drawLine(QPointF(50 + s * 10, 69), QPointF(50 + s * 38, 72));
    }
}

void Dog(QPainter& p, const QRectF& a) {
    Grid(p, a);
    // The ears come before the head so the head overlaps their inner edges.
    Ink(p, QColor(150, 95, 50));
    p.drawEllipse(QRectF(6, 20, 22, 50));
    p.drawEllipse(QRectF(72, 20, 22, 50));
    Ink(p, QColor(210, 160, 100));
    p.drawEllipse(QRectF(18, 14, 64, 74));
    Ink(p, QColor(240, 220, 190));
    p.drawEllipse(QRectF(32, 54, 36, 30));
    Eye(p, {38, 44}, 6);
    Eye(p, {62, 44}, 6);
    Ink(p, Qt::black);
    p.drawEllipse(QRectF(43, 56, 14, 10));
    Ink(p, QColor(), Qt::black, 2);
    // Angles are in sixteenths of a degree and a positive span runs counter-clockwise. Starting at
    // 200 and spanning 140 degrees covers 200 to 340, the lower side of the ellipse, which makes a
    // smile.
    p.drawArc(QRectF(40, 62, 20, 14), 200 * 16, 140 * 16);
}

void Fish(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(60, 150, 230));
    // The tail comes first so the body covers its joint.
    p.drawPolygon(QPolygonF({{70, 50}, {96, 28}, {96, 72}}));
    Ink(p, QColor(90, 190, 250));
    p.drawEllipse(QRectF(6, 26, 72, 48));
    Eye(p, {24, 45}, 5);
    Ink(p, QColor(), QColor(30, 90, 160), 2);
    // Each scale is the right-hand arc of its ellipse, from -60 to +60 degrees around 3 o'clock.
    for (double x : {40.0, 50.0, 60.0})
        p.drawArc(QRectF(x - 6, 36, 12, 28), -60 * 16, 120 * 16);
}

void Bird(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(230, 60, 50));
    p.drawEllipse(QRectF(20, 34, 56, 46));
    p.drawEllipse(QRectF(52, 18, 32, 32));
    Ink(p, QColor(250, 190, 40));
    p.drawPolygon(QPolygonF({{82, 30}, {96, 36}, {82, 40}}));
    Ink(p, QColor(180, 40, 40));
    p.drawPolygon(QPolygonF({{24, 50}, {4, 40}, {10, 64}}));
    p.drawEllipse(QRectF(34, 46, 28, 18));
    Eye(p, {70, 32}, 4);
    Ink(p, QColor(), QColor(250, 160, 40), 3);
    p.drawLine(QPointF(42, 80), QPointF(40, 94));
    p.drawLine(QPointF(54, 80), QPointF(56, 94));
}

void Butterfly(QPainter& p, const QRectF& a) {
    Grid(p, a);
    for (int s : {-1, 1}) {
        Ink(p, QColor(160, 80, 220));
        // The wings are symmetric about x = 50. The upper ones span 4..46 and 54..96, and the
        // lower ones 12..44 and 56..88.
        p.drawEllipse(QRectF(50 + (s < 0 ? -46 : 4), 10, 42, 44));
        Ink(p, QColor(240, 120, 200));
        p.drawEllipse(QRectF(50 + (s < 0 ? -38 : 6), 52, 32, 36));
        Ink(p, Qt::white, QColor());
        p.drawEllipse(QPointF(50 + s * 26, 30), 7, 7);
    }
    Ink(p, QColor(60, 40, 30));
    p.drawEllipse(QRectF(45, 20, 10, 66));
    Ink(p, QColor(), QColor(60, 40, 30), 2);
    p.drawLine(QPointF(48, 22), QPointF(38, 6));
    p.drawLine(QPointF(52, 22), QPointF(62, 6));
}

void Owl(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(140, 100, 70));
    p.drawPolygon(QPolygonF({{20, 20}, {28, 4}, {40, 18}}));
    p.drawPolygon(QPolygonF({{80, 20}, {72, 4}, {60, 18}}));
    // The ear triangles come before the body, which covers their bases.
    p.drawEllipse(QRectF(16, 12, 68, 84));
    Ink(p, QColor(225, 200, 160));
    p.drawEllipse(QRectF(30, 50, 40, 40));
    Eye(p, {36, 34}, 12);
    Eye(p, {64, 34}, 12);
    Ink(p, QColor(250, 170, 40));
    p.drawPolygon(QPolygonF({{45, 44}, {55, 44}, {50, 54}}));
}

void Mouse(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(170, 170, 180));
    p.drawEllipse(QRectF(6, 10, 36, 36));
    p.drawEllipse(QRectF(58, 10, 36, 36));
    // The inner ears have no outline and sit 7 units inside the outer ones. The head drawn next
    // then overlaps both.
    Ink(p, QColor(245, 180, 190), QColor());
    p.drawEllipse(QRectF(13, 17, 22, 22));
    p.drawEllipse(QRectF(65, 17, 22, 22));
    Ink(p, QColor(190, 190, 200));
    p.drawEllipse(QRectF(20, 28, 60, 60));
    Eye(p, {38, 52}, 5);
    Eye(p, {62, 52}, 5);
    Ink(p, QColor(230, 90, 120));
    p.drawEllipse(QPointF(50, 68), 5, 4);
}

void Bear(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(120, 80, 50));
    p.drawEllipse(QRectF(10, 8, 28, 28));
    p.drawEllipse(QRectF(62, 8, 28, 28));
    p.drawEllipse(QRectF(12, 18, 76, 74));
    Ink(p, QColor(200, 160, 120));
    p.drawEllipse(QRectF(34, 54, 32, 28));
    Eye(p, {36, 46}, 6);
    Eye(p, {64, 46}, 6);
    Ink(p, Qt::black);
    p.drawEllipse(QPointF(50, 61), 6, 4);
}

void Penguin(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(30, 30, 40));
    p.drawEllipse(QRectF(22, 6, 56, 90));
    Ink(p, Qt::white, QColor());
    // The belly has no outline, so it blends into the body's edge.
    p.drawEllipse(QRectF(32, 30, 36, 60));
    Eye(p, {42, 22}, 5);
    Eye(p, {58, 22}, 5);
    Ink(p, QColor(250, 160, 30));
    p.drawPolygon(QPolygonF({{44, 30}, {56, 30}, {50, 38}}));
    p.drawEllipse(QRectF(30, 90, 16, 8));
    p.drawEllipse(QRectF(54, 90, 16, 8));
}

void Ladybird(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, Qt::black);
    // The head comes before the body so the body's edge covers it.
    p.drawEllipse(QRectF(36, 6, 28, 24));
    Ink(p, QColor(220, 30, 30));
    p.drawEllipse(QRectF(14, 20, 72, 74));
    Ink(p, QColor(), Qt::black, 2);
    p.drawLine(QPointF(50, 22), QPointF(50, 94));
    Ink(p, Qt::black, QColor());
    for (QPointF c : {QPointF(32, 40), QPointF(68, 40), QPointF(28, 66), QPointF(72, 66),
                      QPointF(40, 84), QPointF(60, 84)})
        p.drawEllipse(c, 6, 6);
}

// --- Music ------------------------------------------------------------------------------------

void EighthNote(QPainter& p, const QRectF& a) {
    Grid(p, a);
    // The head is at (38, 78) with stem 74, so the stem runs at x = 45 up to y = 4. That top point
    // is where the flag starts.
    Note(p, {38, 78}, 74);
    Ink(p, QColor(), Qt::black, 3);
    QPainterPath flag(QPointF(45, 4));
    flag.cubicTo(52, 24, 74, 28, 66, 54);
    p.drawPath(flag);
}

void BeamedNotes(QPainter& p, const QRectF& a) {
    Grid(p, a);
    // The stems end at (29, 12) and (73, 2). The beam polygon spans x 27..75 and slopes to join
    // both stem tops.
    Note(p, {22, 82}, 70);
    Note(p, {66, 72}, 70);
    Ink(p, Qt::black, QColor());
    p.drawPolygon(QPolygonF({{27, 10}, {75, 0}, {75, 10}, {27, 20}}));
}

void Guitar(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(110, 70, 40));
    // The neck and head come first, and the body ellipses drawn next cover the neck's lower end.
    p.drawRect(QRectF(46, 4, 8, 50));
    p.drawRect(QRectF(42, 0, 16, 10));
    Ink(p, QColor(215, 130, 50));
    p.drawEllipse(QRectF(28, 40, 44, 34));
    p.drawEllipse(QRectF(22, 60, 56, 40));
    Ink(p, QColor(60, 30, 10));
    p.drawEllipse(QPointF(50, 70), 8, 8);
    // The strings are thin and light and are drawn last, so they cross the whole guitar.
    Ink(p, QColor(), QColor(230, 230, 230), 0.8);
    for (double x : {47.5, 50.0, 52.5})
        p.drawLine(QPointF(x, 6), QPointF(x, 90));
}

void Drum(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(200, 40, 40));
    p.drawRect(QRectF(14, 40, 72, 40));
    Ink(p, QColor(240, 240, 235));
    p.drawEllipse(QRectF(14, 30, 72, 20));
    p.drawEllipse(QRectF(14, 70, 72, 20));
    Ink(p, QColor(200, 40, 40), QColor());
    // This repaints the body, without outline, over the heads' parts inside y 41..80. Of the
    // bottom head only the rim below y 80 stays, and of the top head only the part above y 41.
    p.drawRect(QRectF(15, 41, 70, 39));
    Ink(p, QColor(), QColor(250, 210, 60), 2);
    // The four slanted lines start 18 apart, from x 16 to 70. Each slants 18 right to end on the
    // next one's start column.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(16 + i * 18, 44), QPointF(34 + i * 18, 80));
    Ink(p, QColor(), QColor(120, 80, 40), 4);
    p.drawLine(QPointF(30, 34), QPointF(8, 6));
    p.drawLine(QPointF(70, 34), QPointF(92, 6));
}

void Record(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(25, 25, 25));
    p.drawEllipse(QRectF(4, 4, 92, 92));
    Ink(p, QColor(), QColor(80, 80, 80), 1);
    // The grooves have radii 20, 25, 30, 35 and 40: five circles between the label and the edge.
    for (double r = 20; r < 44; r += 5)
        p.drawEllipse(QPointF(50, 50), r, r);
    Ink(p, QColor(240, 80, 60), QColor());
    p.drawEllipse(QPointF(50, 50), 16, 16);
    Ink(p, Qt::white, QColor());
    p.drawEllipse(QPointF(50, 50), 2.5, 2.5);
}

void CompactDisc(QPainter& p, const QRectF& a) {
    Grid(p, a);
    // The conical gradient turns around the centre starting at 30 degrees. The colour at 0 equals
    // the colour at 1, so there is no seam where the sweep closes.
    QConicalGradient shine(50, 50, 30);
    shine.setColorAt(0, QColor(200, 220, 255));
    shine.setColorAt(0.25, QColor(255, 210, 240));
    shine.setColorAt(0.5, QColor(210, 255, 220));
    shine.setColorAt(0.75, QColor(250, 250, 200));
    shine.setColorAt(1, QColor(200, 220, 255));
    p.setBrush(shine);
    p.setPen(QPen(QColor(120, 120, 140), 1.5));
    QPainterPath ring;
    // The two circles form one path with the default odd-even fill, so the small inner circle
    // stays a hole and shows what lies beneath.
    ring.addEllipse(QPointF(50, 50), 46, 46);
    ring.addEllipse(QPointF(50, 50), 7, 7);
    p.drawPath(ring);
    Ink(p, QColor(), QColor(160, 160, 170), 1);
    p.drawEllipse(QPointF(50, 50), 15, 15);
}

void Speaker(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(60, 60, 70));
    p.drawRoundedRect(QRectF(20, 4, 60, 92), 6, 6);
    Ink(p, QColor(30, 30, 30), QColor(150, 150, 160), 2);
    p.drawEllipse(QPointF(50, 26), 12, 12);
    p.drawEllipse(QPointF(50, 66), 22, 22);
    Ink(p, QColor(90, 90, 100), QColor());
    p.drawEllipse(QPointF(50, 66), 7, 7);
}

void Microphone(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(), QColor(70, 70, 80), 4);
    // The stand's arc starts at 180 and spans 180, so it is the lower half. The capsule drawn
    // after covers the arc's top ends.
    p.drawArc(QRectF(26, 20, 48, 52), 180 * 16, 180 * 16);
    p.drawLine(QPointF(50, 72), QPointF(50, 88));
    p.drawLine(QPointF(34, 90), QPointF(66, 90));
    Ink(p, QColor(170, 170, 185));
    p.drawRoundedRect(QRectF(36, 4, 28, 56), 14, 14);
    Ink(p, QColor(), QColor(110, 110, 120), 1);
    // The grille lines are at y 12, 18, 24 and 30, all within the capsule's rounded top half.
    for (double y = 12; y < 36; y += 6)
        p.drawLine(QPointF(38, y), QPointF(62, y));
}

void Headphones(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(), QColor(40, 40, 50), 6);
    // Starting at 0 and spanning 180 draws the upper half as the headband. The ear cups drawn next
    // cover its ends.
    p.drawArc(QRectF(14, 10, 72, 80), 0, 180 * 16);
    Ink(p, QColor(50, 120, 220));
    p.drawRoundedRect(QRectF(6, 46, 20, 38), 6, 6);
    p.drawRoundedRect(QRectF(74, 46, 20, 38), 6, 6);
}

void Clef(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(), QColor(120, 120, 120), 1.2);
    // Five staff lines at y 30..70, 10 apart, run across the whole width under the clef.
    for (double y = 30; y <= 70; y += 10)
        p.drawLine(QPointF(0, y), QPointF(100, y));
    Ink(p, QColor(), Qt::black, 4);
    QPainterPath s(QPointF(52, 96));
    s.cubicTo(40, 96, 40, 84, 50, 84);
    s.lineTo(52, 4);
    s.cubicTo(66, 14, 64, 30, 40, 48);
    s.cubicTo(20, 64, 36, 80, 52, 74);
    s.cubicTo(68, 68, 62, 50, 48, 54);
    p.drawPath(s);
}

// --- Nature -----------------------------------------------------------------------------------

void Sun(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(250, 200, 30), QColor(240, 150, 20), 2);
    // A 12-point star with outer radius 48 gives the rays. The disc of radius 26 drawn next covers
    // the inner notches at radius 30.
    p.drawPolygon(StarShape({50, 50}, 48, 30, 12));
    Ink(p, QColor(255, 230, 60), QColor(240, 150, 20), 2);
    p.drawEllipse(QPointF(50, 50), 26, 26);
}

void Moon(QPainter& p, const QRectF& a) {
    Grid(p, a);
    QPainterPath full;
    full.addEllipse(QPointF(46, 50), 42, 42);
    QPainterPath bite;
    bite.addEllipse(QPointF(66, 40), 36, 36);
    Ink(p, QColor(250, 235, 150), QColor(200, 170, 60));
    // Subtracting the offset circle leaves a crescent. Only the left side of the full disc is
    // outside the bite.
    p.drawPath(full.subtracted(bite));
}

void Star(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(255, 215, 0), QColor(200, 150, 0), 2.5);
    // The centre is at y 54, not 50. An upward 5-point star reaches 46 above it, to y 8, but only
    // about 37 below, to y 91, so the star sits roughly centred.
    p.drawPolygon(StarShape({50, 54}, 46, 19, 5));
}

void Cloud(QPainter& p, const QRectF& a) {
    Grid(p, a);
    QPainterPath c;
    c.addEllipse(QRectF(8, 40, 40, 36));
    c.addEllipse(QRectF(28, 20, 46, 46));
    c.addEllipse(QRectF(56, 38, 38, 38));
    c.addRect(QRectF(26, 56, 50, 20));
    Ink(p, QColor(245, 248, 255), QColor(140, 160, 200), 2);
    // simplified() merges the overlapping circles and rectangle into one outline. Otherwise each
    // part's border would show inside the cloud, and odd-even fill would leave the overlaps empty.
    p.drawPath(c.simplified());
}

void Tree(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(120, 80, 40));
    // The trunk comes first so the crown circles cover its top.
    p.drawRect(QRectF(42, 62, 16, 34));
    Ink(p, QColor(60, 160, 70), QColor(30, 100, 40));
    p.drawEllipse(QRectF(14, 24, 40, 40));
    p.drawEllipse(QRectF(46, 24, 40, 40));
    p.drawEllipse(QRectF(26, 2, 48, 48));
}

void Flower(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(), QColor(60, 150, 60), 4);
    p.drawLine(QPointF(50, 50), QPointF(50, 98));
    Ink(p, QColor(80, 180, 80), QColor(40, 120, 40), 1.5);
    p.drawEllipse(QRectF(52, 70, 22, 10));
    Ink(p, QColor(240, 100, 160), QColor(180, 50, 110), 1.5);
    for (int i = 0; i < 6; ++i) {
        const double t = i * pi / 3;
        // Six petals of radius 13 are spaced 60 degrees apart, 20 units from (50, 36). The centre
        // disc drawn next covers their inner overlap.
        p.drawEllipse(QPointF(50 + 20 * std::cos(t), 36 + 20 * std::sin(t)), 13, 13);
    }
    Ink(p, QColor(255, 210, 50), QColor(200, 150, 0), 1.5);
    p.drawEllipse(QPointF(50, 36), 12, 12);
}

void Leaf(QPainter& p, const QRectF& a) {
    Grid(p, a);
    QPainterPath leaf(QPointF(10, 90));
    // The second curve ends at the start point, so the path closes itself without closeSubpath.
    leaf.cubicTo(10, 30, 50, 6, 92, 8);
    leaf.cubicTo(90, 50, 70, 90, 10, 90);
    Ink(p, QColor(110, 190, 60), QColor(50, 120, 30));
    p.drawPath(leaf);
    Ink(p, QColor(), QColor(50, 120, 30), 2);
    p.drawLine(QPointF(10, 90), QPointF(80, 20));
}

void Mountains(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(110, 120, 140), QColor(70, 80, 100));
    p.drawPolygon(QPolygonF({{2, 90}, {36, 24}, {70, 90}}));
    Ink(p, QColor(90, 100, 120), QColor(70, 80, 100));
    // The taller right peak comes second and overlaps the left one. The snow polygon shares its
    // apex (68, 14).
    p.drawPolygon(QPolygonF({{36, 90}, {68, 14}, {98, 90}}));
    Ink(p, Qt::white, QColor());
    p.drawPolygon(QPolygonF({{68, 14}, {58, 38}, {64, 34}, {70, 40}, {76, 32}}));
}

void Rainbow(QPainter& p, const QRectF& a) {
    Grid(p, a);
    const QColor bands[] = {{230, 40, 40}, {245, 140, 30}, {250, 220, 40},
                            {60, 180, 70}, {50, 120, 220}, {130, 60, 190}};
    double r = 46;
    for (const QColor& c : bands) {
        Ink(p, QColor(), c, 6);
        // All bands share the centre (50, 80) and draw the upper half. The radius falls by 6 each
        // time (46, 40, 34, 28, 22, 16), and the pen is 6 wide, so the bands touch without gaps.
        p.drawArc(QRectF(50 - r, 80 - r, 2 * r, 2 * r), 0, 180 * 16);
        r -= 6;
    }
}

void Snowflake(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(), QColor(80, 150, 220), 4);
    for (int i = 0; i < 6; ++i) {
        // Each arm rotates inside save/restore, so every rotation starts again from the grid
        // transform rather than adding to the one before.
        p.save();
        p.translate(50, 50);
        p.rotate(i * 60);
        p.drawLine(QPointF(0, 0), QPointF(0, -44));
        p.drawLine(QPointF(0, -28), QPointF(-10, -38));
        p.drawLine(QPointF(0, -28), QPointF(10, -38));
        p.restore();
    }
}

// --- Celebrations -----------------------------------------------------------------------------

void Gift(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(60, 120, 220));
    p.drawRect(QRectF(12, 40, 76, 56));
    // The lid comes after the box and is 4 units wider on each side, so it overhangs.
    p.drawRect(QRectF(8, 28, 84, 14));
    Ink(p, QColor(240, 60, 60));
    p.drawRect(QRectF(44, 28, 12, 68));
    p.drawEllipse(QRectF(24, 8, 24, 20));
    p.drawEllipse(QRectF(52, 8, 24, 20));
}

void Balloons(QPainter& p, const QRectF& a) {
    Grid(p, a);
    const struct {
        QPointF c;
        QColor color;
    } balloons[] = {
        {{30, 30}, {240, 70, 70}}, {{66, 24}, {60, 140, 230}}, {{50, 44}, {250, 200, 40}}};
    for (const auto& b : balloons) {
        Ink(p, QColor(), QColor(90, 90, 90), 1);
        // Each string runs from the balloon's bottom point (its vertical radius is 20) to the
        // shared knot at (50, 96). It is drawn before its balloon, which covers the string's top
        // end.
        p.drawLine(b.c + QPointF(0, 20), QPointF(50, 96));
        Ink(p, b.color, b.color.darker(140), 1.5);
        p.drawEllipse(b.c, 16, 20);
    }
}

void Heart(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(230, 30, 60), QColor(160, 10, 40), 2);
    // The heart with s = 40 at (50, 52) has its tip at y 92 and its top dip at y 32.
    p.drawPath(HeartShape({50, 52}, 40));
}

void Candle(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(250, 240, 210), QColor(180, 160, 120));
    p.drawRect(QRectF(38, 36, 24, 60));
    Ink(p, QColor(), Qt::black, 2);
    p.drawLine(QPointF(50, 36), QPointF(50, 28));
    QPainterPath flame(QPointF(50, 4));
    flame.cubicTo(64, 20, 60, 30, 50, 30);
    flame.cubicTo(40, 30, 36, 20, 50, 4);
    Ink(p, QColor(255, 170, 30), QColor(230, 90, 20), 1.5);
    p.drawPath(flame);
}

void FirTree(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(120, 80, 40));
    p.drawRect(QRectF(44, 82, 12, 16));
    Ink(p, QColor(40, 140, 60), QColor(20, 90, 40));
    // The star tops the triangle at its apex (50, 10). The ball colours and positions are paired
    // by index.
    p.drawPolygon(QPolygonF({{50, 10}, {86, 84}, {14, 84}}));
    Ink(p, QColor(255, 215, 0), QColor(200, 150, 0), 1);
    p.drawPolygon(StarShape({50, 12}, 10, 4, 5));
    const QColor balls[] = {{230, 40, 40}, {60, 120, 230}, {250, 200, 40}, {230, 40, 40}};
    const QPointF at[] = {{40, 50}, {60, 62}, {34, 72}, {66, 78}};
    for (int i = 0; i < 4; ++i) {
        Ink(p, balls[i], QColor());
        p.drawEllipse(at[i], 4, 4);
    }
}

void Pumpkin(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(90, 130, 40));
    p.drawRect(QRectF(46, 8, 8, 16));
    Ink(p, QColor(245, 140, 30), QColor(190, 90, 10));
    p.drawEllipse(QRectF(6, 20, 48, 72));
    p.drawEllipse(QRectF(46, 20, 48, 72));
    // The middle lobe comes last so it overlaps both side lobes.
    p.drawEllipse(QRectF(28, 18, 44, 76));
    Ink(p, QColor(60, 30, 0), QColor());
    p.drawPolygon(QPolygonF({{30, 44}, {40, 44}, {35, 54}}));
    p.drawPolygon(QPolygonF({{60, 44}, {70, 44}, {65, 54}}));
    p.drawPolygon(
        QPolygonF({{26, 66}, {74, 66}, {66, 78}, {58, 72}, {50, 78}, {42, 72}, {34, 78}}));
}

void Cake(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(240, 190, 210), QColor(180, 110, 140));
    p.drawRect(QRectF(12, 54, 76, 40));
    Ink(p, QColor(255, 245, 250), QColor(180, 110, 140));
    p.drawRect(QRectF(20, 30, 60, 26));
    // Each candle is 5 units wide, centred on x, with its flame ellipse 1 unit above the candle
    // top.
    for (double x : {32.0, 50.0, 68.0}) {
        Ink(p, QColor(120, 180, 240), QColor());
        p.drawRect(QRectF(x - 2.5, 14, 5, 16));
        Ink(p, QColor(255, 180, 40), QColor());
        p.drawEllipse(QPointF(x, 9), 3, 5);
    }
}

void PartyHat(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(130, 70, 210), QColor(80, 30, 150));
    p.drawPolygon(QPolygonF({{50, 8}, {80, 92}, {20, 92}}));
    Ink(p, QColor(250, 210, 50), QColor());
    for (QPointF c : {QPointF(46, 40), QPointF(56, 60), QPointF(38, 76), QPointF(62, 82)})
        p.drawEllipse(c, 4, 4);
    Ink(p, QColor(240, 70, 90), QColor());
    // An 8-point star of radius 10 at the cone's apex (50, 8) forms the pom-pom.
    p.drawPolygon(StarShape({50, 8}, 10, 5, 8));
}

void Bell(QPainter& p, const QRectF& a) {
    Grid(p, a);
    QPainterPath bell(QPointF(14, 78));
    bell.cubicTo(26, 70, 24, 20, 50, 16);
    bell.cubicTo(76, 20, 74, 70, 86, 78);
    // closeSubpath adds the straight bottom rim from (86, 78) back to (14, 78).
    bell.closeSubpath();
    Ink(p, QColor(250, 200, 50), QColor(190, 140, 20));
    p.drawPath(bell);
    p.drawEllipse(QPointF(50, 86), 8, 8);
    Ink(p, QColor(220, 40, 40), QColor());
    p.drawEllipse(QPointF(50, 14), 6, 6);
}

void Fireworks(QPainter& p, const QRectF& a) {
    Grid(p, a);
    const struct {
        QPointF c;
        double r;
        QColor color;
    } bursts[] = {{{34, 36}, 28, {240, 70, 90}}, {{70, 62}, 24, {70, 170, 240}}};
    for (const auto& b : bursts) {
        Ink(p, QColor(), b.color, 2.5);
        for (int i = 0; i < 12; ++i) {
            const double t = i * pi / 6;
            // Twelve spokes, 30 degrees apart, run from 0.3 r to r, so each burst has an empty
            // centre.
            p.drawLine(b.c + QPointF(std::cos(t), std::sin(t)) * b.r * 0.3,
                       b.c + QPointF(std::cos(t), std::sin(t)) * b.r);
        }
    }
}

// --- Symbols ----------------------------------------------------------------------------------

void Tick(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(), QColor(40, 170, 70), 14);
    // A pen 14 units wide with round caps and joins draws the tick as one stroke.
    p.drawPolyline(QPolygonF({{12, 54}, {38, 80}, {88, 20}}));
}

void Cross(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(), QColor(220, 40, 40), 14);
    p.drawLine(QPointF(18, 18), QPointF(82, 82));
    p.drawLine(QPointF(82, 18), QPointF(18, 82));
}

void ArrowRight(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(50, 120, 220), QColor(20, 70, 160));
    p.drawPolygon(QPolygonF({{6, 36}, {56, 36}, {56, 14}, {94, 50}, {56, 86}, {56, 64}, {6, 64}}));
}

void PlayButton(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(40, 160, 90), QColor(20, 110, 60));
    p.drawEllipse(QPointF(50, 50), 46, 46);
    Ink(p, Qt::white, QColor());
    p.drawPolygon(QPolygonF({{38, 28}, {74, 50}, {38, 72}}));
}

void PauseButton(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(240, 150, 30), QColor(180, 100, 10));
    p.drawEllipse(QPointF(50, 50), 46, 46);
    Ink(p, Qt::white, QColor());
    p.drawRect(QRectF(32, 28, 12, 44));
    p.drawRect(QRectF(56, 28, 12, 44));
}

void Lightning(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(255, 220, 40), QColor(200, 150, 0), 2);
    p.drawPolygon(QPolygonF({{58, 2}, {20, 56}, {46, 56}, {36, 98}, {80, 38}, {54, 38}}));
}

void Question(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(60, 110, 200), QColor());
    p.drawEllipse(QPointF(50, 50), 46, 46);
    Ink(p, QColor(), Qt::white, 10);
    // The ellipse's bottom point is (50, 50). The arc starts there at -90 and spans 270
    // counter-clockwise through the right, top and left, ending at 9 o'clock. The stem then
    // continues straight down from that bottom point.
    p.drawArc(QRectF(32, 18, 36, 32), -90 * 16, 270 * 16);
    p.drawLine(QPointF(50, 50), QPointF(50, 60));
    Ink(p, Qt::white, QColor());
    p.drawEllipse(QPointF(50, 76), 6, 6);
}

void Exclamation(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(250, 200, 30), QColor(60, 60, 60), 3);
    p.drawPolygon(QPolygonF({{50, 6}, {96, 90}, {4, 90}}));
    Ink(p, QColor(40, 40, 40), QColor());
    p.drawRect(QRectF(45, 32, 10, 34));
    p.drawEllipse(QPointF(50, 77), 6, 6);
}

void Recycle(QPainter& p, const QRectF& a) {
    Grid(p, a);
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(50, 54);
        p.rotate(i * 120);
        Ink(p, QColor(), QColor(40, 150, 70), 8);
        // The arc runs from 100 to 180 degrees on radius 34, ending at (-34, 0). The triangle
        // drawn next is the arrowhead next to that end. Save/restore also brings back the pen and
        // brush, so Ink is set inside the loop each time.
        p.drawArc(QRectF(-34, -34, 68, 68), 100 * 16, 80 * 16);
        Ink(p, QColor(40, 150, 70), QColor());
        p.drawPolygon(QPolygonF({{-38, -10}, {-24, -10}, {-31, 2}}));
        p.restore();
    }
}

void Smiley(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(255, 220, 50), QColor(200, 150, 0), 2.5);
    p.drawEllipse(QPointF(50, 50), 45, 45);
    Ink(p, Qt::black, QColor());
    p.drawEllipse(QPointF(35, 38), 5, 8);
    p.drawEllipse(QPointF(65, 38), 5, 8);
    Ink(p, QColor(), Qt::black, 5);
    p.drawArc(QRectF(24, 30, 52, 46), 200 * 16, 140 * 16);
}

// --- Sports -----------------------------------------------------------------------------------

void Football(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, Qt::white, Qt::black, 2.5);
    p.drawEllipse(QPointF(50, 50), 45, 45);
    Ink(p, Qt::black, QColor());
    QPolygonF pentagon;
    for (int i = 0; i < 5; ++i) {
        // The pentagon's vertices are 72 degrees apart, starting straight up. The five outer
        // patches use the same angles at radius 38.
        const double t = -pi / 2 + i * 2 * pi / 5;
        pentagon << QPointF(50 + 14 * std::cos(t), 50 + 14 * std::sin(t));
    }
    p.drawPolygon(pentagon);
    for (int i = 0; i < 5; ++i) {
        const double t = -pi / 2 + i * 2 * pi / 5;
        p.drawEllipse(QPointF(50 + 38 * std::cos(t), 50 + 38 * std::sin(t)), 8, 8);
    }
}

void Basketball(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(235, 120, 40), QColor(60, 30, 10), 2.5);
    p.drawEllipse(QPointF(50, 50), 45, 45);
    Ink(p, QColor(), QColor(60, 30, 10), 2.5);
    p.drawLine(QPointF(5, 50), QPointF(95, 50));
    p.drawLine(QPointF(50, 5), QPointF(50, 95));
    // The arc rectangles reach outside the grid, but only their 120-degree sides facing the ball's
    // centre are drawn. For the left one, at -60 and +60 degrees from centre (8, 50), the ends are
    // (22, about 19) and (22, about 81), both inside the ball.
    p.drawArc(QRectF(-20, 14, 56, 72), -60 * 16, 120 * 16);
    p.drawArc(QRectF(64, 14, 56, 72), 120 * 16, 120 * 16);
}

void TennisBall(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(210, 230, 60), QColor(150, 170, 30), 2);
    p.drawEllipse(QPointF(50, 50), 45, 45);
    Ink(p, QColor(), Qt::white, 4);
    // These seams use the same scheme as the basketball's: the facing sides of two ellipses
    // centred outside the ball at x 0 and x 100.
    p.drawArc(QRectF(-30, 10, 60, 80), -60 * 16, 120 * 16);
    p.drawArc(QRectF(70, 10, 60, 80), 120 * 16, 120 * 16);
}

void Trophy(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(), QColor(210, 160, 20), 5);
    // The left handle is the left half (90 to 270) and the right handle the right half (-90 to
    // 90). Both come before the cup so it covers their inner ends.
    p.drawArc(QRectF(8, 14, 28, 30), 90 * 16, 180 * 16);
    p.drawArc(QRectF(64, 14, 28, 30), -90 * 16, 180 * 16);
    Ink(p, QColor(250, 200, 40), QColor(190, 140, 10));
    QPainterPath cup(QPointF(22, 8));
    cup.lineTo(78, 8);
    cup.cubicTo(78, 50, 60, 58, 50, 58);
    // The second curve ends at the start point (22, 8), which closes the cup outline.
    cup.cubicTo(40, 58, 22, 50, 22, 8);
    p.drawPath(cup);
    p.drawRect(QRectF(44, 58, 12, 18));
    Ink(p, QColor(120, 80, 40));
    p.drawRect(QRectF(28, 76, 44, 18));
}

void Medal(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(50, 100, 210), QColor());
    p.drawPolygon(QPolygonF({{26, 0}, {44, 0}, {60, 46}, {44, 50}}));
    Ink(p, QColor(220, 40, 50), QColor());
    // The red ribbon comes second and crosses over the blue one. The disc drawn after covers both
    // lower ends.
    p.drawPolygon(QPolygonF({{74, 0}, {56, 0}, {40, 46}, {56, 50}}));
    Ink(p, QColor(250, 200, 40), QColor(190, 140, 10), 2.5);
    p.drawEllipse(QPointF(50, 68), 28, 28);
    Ink(p, QColor(255, 230, 120), QColor(190, 140, 10), 1.5);
    p.drawPolygon(StarShape({50, 69}, 16, 7, 5));
}

void Racket(QPainter& p, const QRectF& a) {
    Grid(p, a);
    // After Grid, the translate is in grid units, so the racket turns about the grid centre. A
    // negative angle turns it counter-clockwise on screen.
    p.translate(50, 50);
    p.rotate(-35);
    Ink(p, QColor(60, 60, 70));
    p.drawRoundedRect(QRectF(-5, 8, 10, 44), 3, 3);
    Ink(p, QColor(), QColor(200, 40, 40), 5);
    p.drawEllipse(QRectF(-24, -50, 48, 60));
    Ink(p, QColor(), QColor(200, 200, 200), 1);
    // Seven vertical strings at x -18..18 and eight horizontal ones at y -42..2, 6 apart, stay
    // inside the head ellipse of -24..24 by -50..10.
    for (double x = -18; x <= 18; x += 6)
        p.drawLine(QPointF(x, -44), QPointF(x, 4));
    for (double y = -42; y <= 2; y += 6)
        p.drawLine(QPointF(-20, y), QPointF(20, y));
}

void Whistle(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(180, 185, 195), QColor(90, 90, 100), 2);
    p.drawRect(QRectF(50, 36, 44, 18));
    p.drawEllipse(QPointF(40, 58), 28, 28);
    Ink(p, QColor(60, 60, 70), QColor());
    p.drawEllipse(QPointF(40, 58), 8, 8);
    Ink(p, QColor(), QColor(220, 40, 40), 3);
    // The cord is an arc from 30 degrees spanning 160, the upper part of a circle above and left
    // of the whistle.
    p.drawArc(QRectF(4, 6, 40, 40), 30 * 16, 160 * 16);
}

void Bicycle(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(), QColor(40, 40, 40), 4);
    p.drawEllipse(QPointF(24, 66), 20, 20);
    p.drawEllipse(QPointF(76, 66), 20, 20);
    Ink(p, QColor(), QColor(30, 120, 210), 4);
    // The frame's polylines meet at the rear hub (24, 66), the pedal (50, 66) and the seat post
    // top (44, 36).
    p.drawPolyline(QPolygonF({{24, 66}, {44, 36}, {70, 36}, {76, 66}}));
    p.drawPolyline(QPolygonF({{24, 66}, {50, 66}, {44, 36}}));
    p.drawLine(QPointF(50, 66), QPointF(70, 36));
    Ink(p, QColor(), QColor(40, 40, 40), 4);
    p.drawLine(QPointF(38, 28), QPointF(50, 28));
    p.drawLine(QPointF(68, 36), QPointF(64, 22));
    p.drawLine(QPointF(58, 22), QPointF(70, 22));
}

void Flag(QPainter& p, const QRectF& a) {
    Grid(p, a);
    Ink(p, QColor(), QColor(70, 70, 70), 4);
    p.drawLine(QPointF(16, 6), QPointF(16, 96));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col) {
            // Checks of 12 x 10 units alternate by the parity of row + col, which gives 6 x 4
            // squares. The outline drawn after covers their outer edges.
            Ink(p, (row + col) % 2 ? Qt::black : Qt::white, QColor());
            p.drawRect(QRectF(18 + col * 12, 8 + row * 10, 12, 10));
        }
    Ink(p, QColor(), QColor(60, 60, 60), 1.5);
    p.drawRect(QRectF(18, 8, 72, 40));
}

// --- Frames (wide, transparent inside) --------------------------------------------------------

void SimpleFrame(QPainter& p, const QRectF& a, const QColor& color, double width, double round) {
    // The pen is centred on the path, so a frame inset by its own width covers width / 2 to 3
    // width / 2 from the edge. The corner radius is in pixels, since frames do not call Grid.
    Ink(p, QColor(), color, width);
    p.drawRoundedRect(a.adjusted(width, width, -width, -width), round, round);
}

void FrameClassic(QPainter& p, const QRectF& a) {
    SimpleFrame(p, a, QColor(120, 80, 40), 16, 0);
    // The outer brown band covers 8..24 pixels from the edge. The gold line is inset 16 and then 4
    // more, so it lies at 20 and covers 18..22, inside the brown band.
    SimpleFrame(p, a.adjusted(16, 16, -16, -16), QColor(220, 180, 90), 4, 0);
}

void FrameRounded(QPainter& p, const QRectF& a) {
    SimpleFrame(p, a, QColor(40, 110, 200), 10, 40);
}

void FrameDouble(QPainter& p, const QRectF& a) {
    SimpleFrame(p, a, Qt::black, 4, 0);
    // The outer line covers 2..6 pixels from the edge. The inner one lies at 16 and covers 15..17.
    SimpleFrame(p, a.adjusted(14, 14, -14, -14), Qt::black, 2, 0);
}

void FrameOval(QPainter& p, const QRectF& a) {
    Ink(p, QColor(), QColor(170, 60, 140), 12);
    p.drawEllipse(a.adjusted(12, 12, -12, -12));
}

void FrameDotted(QPainter& p, const QRectF& a) {
    // The dot pattern scales with the pen width. Round caps make each dot round.
    p.setPen(QPen(QColor(230, 60, 60), 10, Qt::DotLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawRect(a.adjusted(10, 10, -10, -10));
}

void FrameStars(QPainter& p, const QRectF& a) {
    Ink(p, QColor(255, 210, 0), QColor(200, 150, 0), 1.5);
    const double step = 40;
    // The stars are 40 apart starting at 20, measured from 0 rather than a.left(). For a width of
    // 480 that is x 20, 60, ..., 460: 12 stars on top and 12 on the bottom.
    for (double x = step / 2; x < a.width(); x += step) {
        p.drawPolygon(StarShape({x, 18}, 14, 6, 5));
        p.drawPolygon(StarShape({x, a.height() - 18}, 14, 6, 5));
    }
    // The sides start one step further down and stop a step early to leave the corners to the top
    // and bottom rows. For a height of 360, y = 60, 100, ..., 300 gives 7 stars per side.
    for (double y = step / 2 + step; y < a.height() - step; y += step) {
        p.drawPolygon(StarShape({18, y}, 14, 6, 5));
        p.drawPolygon(StarShape({a.width() - 18, y}, 14, 6, 5));
    }
}

void FrameHearts(QPainter& p, const QRectF& a) {
    Ink(p, QColor(230, 40, 80), QColor());
    const double step = 36;
    // Hearts are 36 apart: for a width of 480, x = 18, 54, ..., 450 gives 13 per row. For a height
    // of 360 the sides get 8 each, from y 54 to 306.
    for (double x = step / 2; x < a.width(); x += step) {
        p.drawPath(HeartShape({x, 18}, 10));
        p.drawPath(HeartShape({x, a.height() - 18}, 10));
    }
    for (double y = step / 2 + step; y < a.height() - step; y += step) {
        p.drawPath(HeartShape({18, y}, 10));
        p.drawPath(HeartShape({a.width() - 18, y}, 10));
    }
}

void FrameCorners(QPainter& p, const QRectF& a) {
    Ink(p, QColor(), QColor(30, 30, 30), 6);
    const double l = 60, m = 12;
    const QPointF corners[] = {
        {m, m}, {a.width() - m, m}, {m, a.height() - m}, {a.width() - m, a.height() - m}};
    for (const QPointF& c : corners) {
        // The sign comes from which half of the picture the corner is in. This makes both 60-pixel
        // arms of every L point inward from a corner inset by 12.
        const double sx = c.x() < a.width() / 2 ? 1 : -1;
        const double sy = c.y() < a.height() / 2 ? 1 : -1;
        p.drawPolyline(QPolygonF({c + QPointF(0, sy * l), c, c + QPointF(sx * l, 0)}));
    }
}

void FrameFilmStrip(QPainter& p, const QRectF& a) {
    Ink(p, QColor(25, 25, 25), QColor());
    p.drawRect(QRectF(0, 0, a.width(), 36));
    p.drawRect(QRectF(0, a.height() - 36, a.width(), 36));
    Ink(p, Qt::white, QColor());
    // A hole is placed only while it fits entirely: for a width of 480, x = 8, 34, ..., 450 gives
    // 18 holes per strip. Each hole is 14 high, with 11 pixels of black above and below it in the
    // 36-pixel strip.
    for (double x = 8; x + 14 < a.width(); x += 26) {
        p.drawRoundedRect(QRectF(x, 11, 14, 14), 2, 2);
        p.drawRoundedRect(QRectF(x, a.height() - 25, 14, 14), 2, 2);
    }
}

void FrameLeaves(QPainter& p, const QRectF& a) {
    Ink(p, QColor(), QColor(60, 140, 60), 3);
    p.drawRect(a.adjusted(16, 16, -16, -16));
    Ink(p, QColor(100, 180, 70), QColor(50, 120, 40), 1);
    // save/restore around each leaf makes the rotation apply to that leaf only.
    auto leafAt = [&p](QPointF c, double angle) {
        p.save();
        p.translate(c);
        p.rotate(angle);
        p.drawEllipse(QRectF(-10, -4, 20, 8));
        p.restore();
    };
    // The leaves run along the rectangle line drawn 16 pixels in. They tilt +30 on top and -30 on
    // the bottom, and the sides tilt +60 and -60.
    for (double x = 24; x < a.width() - 16; x += 28) {
        leafAt({x, 16}, 30);
        leafAt({x, a.height() - 16}, -30);
    }
    for (double y = 44; y < a.height() - 30; y += 28) {
        leafAt({16, y}, 60);
        leafAt({a.width() - 16, y}, -60);
    }
}

// --- Backgrounds (opaque, JPEG) ---------------------------------------------------------------

void LinearBackground(QPainter& p, const QRectF& a, const QColor& from, const QColor& to,
                      bool vertical) {
    // The gradient runs from top to bottom when vertical, otherwise from left to right, and fills
    // the whole picture.
    QLinearGradient g(a.topLeft(), vertical ? a.bottomLeft() : a.topRight());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(a, g);
}

void SkyBackground(QPainter& p, const QRectF& a) {
    LinearBackground(p, a, QColor(60, 130, 220), QColor(200, 230, 255), true);
}

void SunsetBackground(QPainter& p, const QRectF& a) {
    QLinearGradient g(a.topLeft(), a.bottomLeft());
    g.setColorAt(0, QColor(60, 40, 120));
    g.setColorAt(0.5, QColor(240, 110, 70));
    g.setColorAt(1, QColor(255, 210, 120));
    p.fillRect(a, g);
}

void OceanBackground(QPainter& p, const QRectF& a) {
    LinearBackground(p, a, QColor(20, 120, 160), QColor(10, 40, 90), true);
    Ink(p, QColor(), QColor(255, 255, 255, 90), 3);
    for (double y = 30; y < a.height(); y += 40) {
        QPainterPath wave(QPointF(0, y));
        for (double x = 0; x < a.width(); x += 40)
            wave.quadTo(x + 20, y - 10, x + 40, y);
        p.drawPath(wave);
    }
}

void StarryNight(QPainter& p, const QRectF& a) {
    LinearBackground(p, a, QColor(5, 10, 40), QColor(30, 40, 90), true);
    Ink(p, QColor(255, 255, 230), QColor());
    for (int i = 0; i < 120; ++i) {
        // A fixed scatter: the same picture at every build.
        const double x = std::fmod(i * 97.31, a.width());
        const double y = std::fmod(i * 57.77 + i * i * 0.37, a.height());
        // The radii cycle 0.8, 1.4, 2.0 with i % 3, so the stars come in three sizes.
        p.drawEllipse(QPointF(x, y), 0.8 + (i % 3) * 0.6, 0.8 + (i % 3) * 0.6);
    }
}

void MeadowBackground(QPainter& p, const QRectF& a) {
    LinearBackground(p, a, QColor(150, 210, 250), QColor(230, 245, 255), true);
    Ink(p, QColor(90, 170, 70), QColor());
    QPainterPath hills(QPointF(0, a.height() * 0.6));
    // The hill edge runs from 60% of the height on the left to 55% on the right. The two lineTo
    // calls close it along the bottom corners.
    hills.cubicTo(a.width() * 0.3, a.height() * 0.45, a.width() * 0.6, a.height() * 0.75, a.width(),
                  a.height() * 0.55);
    hills.lineTo(a.width(), a.height());
    hills.lineTo(0, a.height());
    p.drawPath(hills);
}

void StripesBackground(QPainter& p, const QRectF& a) {
    p.fillRect(a, QColor(250, 245, 230));
    Ink(p, QColor(240, 200, 120), QColor());
    // The stripes are parallelograms 24 wide slanting by the full height, one every 48, which
    // leaves 24-pixel gaps. Starting at -height puts the first stripe's top edge at x 0, so the
    // top-left corner is covered too.
    for (double x = -a.height(); x < a.width(); x += 48)
        p.drawPolygon(QPolygonF({{x, a.height()},
                                 {x + 24, a.height()},
                                 {x + 24 + a.height(), 0},
                                 {x + a.height(), 0}}));
}

void DotsBackground(QPainter& p, const QRectF& a) {
    p.fillRect(a, QColor(230, 240, 255));
    Ink(p, QColor(120, 160, 230), QColor());
    // The row index is y / 40: y 20 gives 0, y 60 gives 1, y 100 gives 2. Odd rows start 20
    // further right, which staggers the dots.
    for (double y = 20; y < a.height(); y += 40)
        for (double x = (static_cast<int>(y) / 40 % 2) * 20 + 20; x < a.width(); x += 40)
            p.drawEllipse(QPointF(x, y), 8, 8);
}

void CheckerBackground(QPainter& p, const QRectF& a) {
    // The squares are 40 pixels and a row or column is started while its start is inside the
    // picture. For 640 x 480 that gives exactly 16 x 12 squares.
    for (int row = 0; row * 40 < a.height(); ++row)
        for (int col = 0; col * 40 < a.width(); ++col)
            p.fillRect(QRectF(col * 40, row * 40, 40, 40),
                       (row + col) % 2 ? QColor(60, 60, 70) : QColor(210, 210, 220));
}

void RaysBackground(QPainter& p, const QRectF& a) {
    p.fillRect(a, QColor(255, 200, 60));
    Ink(p, QColor(255, 230, 120), QColor());
    const QPointF c = a.center();
    // r = width + height is longer than the half-diagonal: for 640 x 480 it is 1120 against 400,
    // so every wedge reaches past the corners.
    const double r = a.width() + a.height();
    // Even i only: 8 lighter wedges of 22.5 degrees each, alternating with 8 gaps that keep the
    // base colour.
    for (int i = 0; i < 16; i += 2) {
        const double t0 = i * pi / 8, t1 = (i + 1) * pi / 8;
        p.drawPolygon(QPolygonF({c, c + QPointF(std::cos(t0), std::sin(t0)) * r,
                                 c + QPointF(std::cos(t1), std::sin(t1)) * r}));
    }
}

void CloudsBackground(QPainter& p, const QRectF& a) {
    LinearBackground(p, a, QColor(110, 170, 240), QColor(170, 210, 250), false);
    Ink(p, QColor(255, 255, 255, 220), QColor());
    // The puff positions are fixed pixels chosen for a 640 x 480 picture. Groups of three
    // overlapping ellipses form three clouds.
    const QPointF puffs[] = {{100, 90},  {140, 80},  {180, 95},  {420, 200}, {460, 185},
                             {500, 205}, {250, 340}, {290, 330}, {330, 345}};
    for (const QPointF& c : puffs)
        p.drawEllipse(c, 40, 26);
}

// Pixel sizes: 256 x 256 for square icons, 480 x 360 for frames, 640 x 480 for backgrounds.
constexpr int kIcon = 256;
constexpr int kFrameW = 480, kFrameH = 360;
constexpr int kBackW = 640, kBackH = 480;

} // namespace

// Builds the table once, on the first call, as a function-local static. Every call returns the
// same vector. Entries are grouped by category in the order shown, and the fifth field is true
// only for the Backgrounds entries.
const std::vector<Drawing>& AllDrawings() {
    static const std::vector<Drawing> all = {
        {"Animals", "cat", kIcon, kIcon, false, Cat},
        {"Animals", "dog", kIcon, kIcon, false, Dog},
        {"Animals", "fish", 320, 200, false, Fish},
        {"Animals", "bird", kIcon, kIcon, false, Bird},
        {"Animals", "butterfly", kIcon, kIcon, false, Butterfly},
        {"Animals", "owl", 200, 260, false, Owl},
        {"Animals", "mouse", kIcon, kIcon, false, Mouse},
        {"Animals", "bear", kIcon, kIcon, false, Bear},
        {"Animals", "penguin", 200, 280, false, Penguin},
        {"Animals", "ladybird", kIcon, kIcon, false, Ladybird},
        {"Music", "eighth note", 200, 280, false, EighthNote},
        {"Music", "beamed notes", kIcon, kIcon, false, BeamedNotes},
        {"Music", "guitar", 180, 320, false, Guitar},
        {"Music", "drum", kIcon, kIcon, false, Drum},
        {"Music", "record", kIcon, kIcon, false, Record},
        {"Music", "compact disc", kIcon, kIcon, false, CompactDisc},
        {"Music", "speaker", 200, 280, false, Speaker},
        {"Music", "microphone", 200, 280, false, Microphone},
        {"Music", "headphones", kIcon, kIcon, false, Headphones},
        {"Music", "treble clef", 320, 240, false, Clef},
        {"Nature", "sun", kIcon, kIcon, false, Sun},
        {"Nature", "moon", kIcon, kIcon, false, Moon},
        {"Nature", "star", kIcon, kIcon, false, Star},
        {"Nature", "cloud", 320, 220, false, Cloud},
        {"Nature", "tree", 220, 280, false, Tree},
        {"Nature", "flower", 200, 300, false, Flower},
        {"Nature", "leaf", kIcon, kIcon, false, Leaf},
        {"Nature", "mountains", 360, 240, false, Mountains},
        {"Nature", "rainbow", 360, 220, false, Rainbow},
        {"Nature", "snowflake", kIcon, kIcon, false, Snowflake},
        {"Celebrations", "gift", kIcon, kIcon, false, Gift},
        {"Celebrations", "balloons", 220, 300, false, Balloons},
        {"Celebrations", "heart", kIcon, kIcon, false, Heart},
        {"Celebrations", "candle", 160, 300, false, Candle},
        {"Celebrations", "fir tree", 220, 300, false, FirTree},
        {"Celebrations", "pumpkin", 300, 240, false, Pumpkin},
        {"Celebrations", "cake", kIcon, kIcon, false, Cake},
        {"Celebrations", "party hat", 200, 260, false, PartyHat},
        {"Celebrations", "bell", kIcon, kIcon, false, Bell},
        {"Celebrations", "fireworks", kIcon, kIcon, false, Fireworks},
        {"Symbols", "tick", kIcon, kIcon, false, Tick},
        {"Symbols", "cross", kIcon, kIcon, false, Cross},
        {"Symbols", "arrow", 320, 220, false, ArrowRight},
        {"Symbols", "play", kIcon, kIcon, false, PlayButton},
        {"Symbols", "pause", kIcon, kIcon, false, PauseButton},
        {"Symbols", "lightning", 180, 300, false, Lightning},
        {"Symbols", "question", kIcon, kIcon, false, Question},
        {"Symbols", "warning", kIcon, kIcon, false, Exclamation},
        {"Symbols", "recycle", kIcon, kIcon, false, Recycle},
        {"Symbols", "smiley", kIcon, kIcon, false, Smiley},
        {"Sports", "football", kIcon, kIcon, false, Football},
        {"Sports", "basketball", kIcon, kIcon, false, Basketball},
        {"Sports", "tennis ball", kIcon, kIcon, false, TennisBall},
        {"Sports", "trophy", 240, 280, false, Trophy},
        {"Sports", "medal", 200, 280, false, Medal},
        {"Sports", "racket", kIcon, kIcon, false, Racket},
        {"Sports", "whistle", kIcon, kIcon, false, Whistle},
        {"Sports", "bicycle", 320, 220, false, Bicycle},
        {"Sports", "finish flag", kIcon, kIcon, false, Flag},
        {"Frames", "classic", kFrameW, kFrameH, false, FrameClassic},
        {"Frames", "rounded", kFrameW, kFrameH, false, FrameRounded},
        {"Frames", "double line", kFrameW, kFrameH, false, FrameDouble},
        {"Frames", "oval", kFrameW, kFrameH, false, FrameOval},
        {"Frames", "dotted", kFrameW, kFrameH, false, FrameDotted},
        {"Frames", "stars", kFrameW, kFrameH, false, FrameStars},
        {"Frames", "hearts", kFrameW, kFrameH, false, FrameHearts},
        {"Frames", "corners", kFrameW, kFrameH, false, FrameCorners},
        {"Frames", "film strip", kFrameW, kFrameH, false, FrameFilmStrip},
        {"Frames", "leaves", kFrameW, kFrameH, false, FrameLeaves},
        {"Backgrounds", "sky", kBackW, kBackH, true, SkyBackground},
        {"Backgrounds", "sunset", kBackW, kBackH, true, SunsetBackground},
        {"Backgrounds", "ocean", kBackW, kBackH, true, OceanBackground},
        {"Backgrounds", "starry night", kBackW, kBackH, true, StarryNight},
        {"Backgrounds", "meadow", kBackW, kBackH, true, MeadowBackground},
        {"Backgrounds", "stripes", kBackW, kBackH, true, StripesBackground},
        {"Backgrounds", "dots", kBackW, kBackH, true, DotsBackground},
        {"Backgrounds", "checks", kBackW, kBackH, true, CheckerBackground},
        {"Backgrounds", "rays", kBackW, kBackH, true, RaysBackground},
        {"Backgrounds", "clouds", kBackW, kBackH, true, CloudsBackground},
    };
    // The reference stays valid for the rest of the program, since the vector is static and never
    // changed.
    return all;
}

} // namespace clipart
