#pragma once
// The drawing helpers and the one palette that every picture of the generator shares.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <functional>

namespace resgen {

namespace palette {
inline const QColor kInk{0x26, 0x32, 0x3f};       // outlines and dark glyphs
inline const QColor kInkSoft{0x5a, 0x67, 0x76};   // secondary strokes
inline const QColor kBlue{0x2f, 0x6d, 0xb5};      // the main colour
inline const QColor kBlueDark{0x22, 0x52, 0x8a};  // edges of blue areas
inline const QColor kBlueLight{0x9e, 0xc3, 0xec}; // details on blue
inline const QColor kBlueTint{0xe1, 0xec, 0xf8};  // light fills
inline const QColor kOrange{0xf0, 0x8c, 0x28};    // the accent
inline const QColor kOrangeTint{0xff, 0xe6, 0xcc};
inline const QColor kGreen{0x3c, 0x9d, 0x4e};
inline const QColor kGreenDark{0x2a, 0x74, 0x38};
inline const QColor kGrey{0x9a, 0xa6, 0xb2};
inline const QColor kGreyLight{0xd3, 0xda, 0xe2};
inline const QColor kPaper{0xff, 0xff, 0xff};
inline const QColor kCalm{0xf4, 0xf7, 0xfa};        // dialog backgrounds under the controls
inline const QColor kToolbarFace{0xef, 0xef, 0xef}; // what the toolbar images sit on
inline const QColor kKey{0xff, 0x00, 0xff};         // transparent in keyed bitmaps
} // namespace palette

// A w x h ARGB picture filled with fill (transparent by default).
QImage NewCanvas(int w, int h, const QColor& fill = Qt::transparent);

// A painter on image with antialiasing on.
void BeginPainting(QPainter& painter, QImage& image);

// A pen of the given colour and width with round caps and joins.
QPen RoundPen(const QColor& color, qreal width);

// The opaque 24-bit form of a picture drawn with alpha, for a bitmap whose transparent
// pixels are magenta: pixels at least half opaque are blended over matte (the colour the
// bitmap is expected to sit on, so that no pink fringe shows), all others become magenta.
QImage FlattenOnKey(const QImage& image, const QColor& matte);

// The greyed, lighter look of a picture for a disabled control (alpha kept).
QImage Greyed(const QImage& image);

// The rounded backdrop of a highlighted icon, filling box.
void DrawHighlightBackdrop(QPainter& painter, const QRectF& box);

// A size x size icon with alpha: glyph drawn on a clear ground, or on the highlight
// backdrop when highlighted.
QImage PaintIcon(int size, const std::function<void(QPainter&)>& glyph, bool highlighted);

// A disc label: outer edge of radius r about centre, a printable hub ring and the hole.
// Colours: the label face, its edge, and the hub; the hole is cut out (left transparent)
// when cutHole is set, otherwise painted in holeColor.
struct DiscColors {
    QColor face;
    QColor edge;
    QColor hub;
    QColor hole;
    bool cutHole = false;
};
void DrawDisc(QPainter& painter, const QPointF& centre, qreal r, const DiscColors& colors);

// A pen lying from its nib at tip up and to the right at 45 degrees, length pixels long
// and width pixels thick, with a light halo when halo is set (for cursors).
void DrawPen(QPainter& painter, const QPointF& tip, qreal length, qreal width, bool halo);

// A rectangle whose edges lie on whole pixels, for crisp one-pixel outlines.
QRectF Snapped(const QRectF& rect);

// A one-pixel outline just inside the whole-pixel rectangle rect, and its fill.
void FillAndOutline(QPainter& painter, const QRectF& rect, const QColor& fill,
                    const QColor& outline);

} // namespace resgen
