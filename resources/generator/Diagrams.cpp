// Label diagrams: an A4 sheet of label stock, drawn to scale, with the label that is meant
// filled in blue and any other label of the sheet outlined; beside the sheet the meant
// label's kind is drawn large, joined to it by a thin leader. A dashed outline marks a
// label that some sheets of the kind carry and others do not; a crossed circle in place of
// the large label says that the sheet has no label there.
#include "resources/ResourceIds.h"
#include "resources/generator/Canvas.h"
#include "resources/generator/Families.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace resgen {
namespace {

// The whole diagram is 105 x 65 pixels.
constexpr int kWidth = 105;
constexpr int kHeight = 65;
// At 0.2 pixels per millimetre, the 210 x 297 mm sheet becomes 42 x 59.4 pixels.
constexpr qreal kPixelsPerMm = 0.2;
// The sheet's top-left corner in pixels, so the sheet spans x from 6 to 48.
const QPointF kSheetOrigin(6, 3);
const QSizeF kSheetMm(210, 297);
// The area right of the sheet where the large copy of the meant label goes.
const QRectF kBadgeArea(56, 4, 45, 57);

enum class Kind { Disc, FrontCover, BackCover, Slimline, DvdWrap };
// Meant is filled blue, Other is outlined in grey, and Maybe is a dashed grey outline.
enum class Look { Meant, Other, Maybe };

struct Label {
    Kind kind;
    QRectF mm; // on the sheet, in millimetres from its top-left corner
    Look look;
};

// Where the labels of the usual sheets lie, in millimetres.
Label UpperDisc(Look look) {
    // 46.5 + 117 + 46.5 = 210, so the disc is centred across the sheet.
    return {Kind::Disc, {46.5, 18, 117, 117}, look};
}
Label LowerDisc(Look look) {
    return {Kind::Disc, {46.5, 160, 117, 117}, look};
}
Label UpperFront(Look look) {
    return {Kind::FrontCover, {44.5, 16, 121, 121}, look};
}
Label LowerFront(Look look) {
    return {Kind::FrontCover, {44.5, 160, 121, 121}, look};
}
Label UpperBack(Look look) {
    return {Kind::BackCover, {29.5, 18, 151, 118}, look};
}
Label LowerBack(Look look) {
    return {Kind::BackCover, {29.5, 160, 151, 118}, look};
}
Label UpperSlimline(Look look) {
    // 7.5 + 195 + 7.5 = 210; the slimline label is centred across the sheet as well.
    return {Kind::Slimline, {7.5, 20, 195, 121}, look};
}
Label LowerSlimline(Look look) {
    return {Kind::Slimline, {7.5, 156, 195, 121}, look};
}
Label Wrap(Look look) {
    return {Kind::DvdWrap, {13.5, 11.5, 183, 274}, look};
}

struct Diagram {
    int id;
    std::vector<Label> labels;
    // When set, labels is ignored and a tray with one disc is drawn instead.
    bool printableDisc = false; // a disc in the printer's tray instead of a sheet
};

QRectF ToPixels(const QRectF& mm) {
    // UpperDisc at (46.5, 18) mm becomes (6 + 9.3, 3 + 3.6) = (15.3, 6.6) pixels, with a size of
    // 23.4 pixels.
    return QRectF(kSheetOrigin + mm.topLeft() * kPixelsPerMm, mm.size() * kPixelsPerMm);
}

struct LabelColors {
    QColor fill;
    QColor edge;
    QColor detail;
};

LabelColors ColorsFor(Look look) {
    switch (look) {
    case Look::Meant: return {palette::kBlue, palette::kBlueDark, palette::kBlueLight};
    case Look::Other: return {palette::kPaper, palette::kGrey, palette::kGreyLight};
    // Maybe falls through to the return below, which also covers any value outside the
    // enumeration.
    case Look::Maybe: break;
    }
    return {palette::kPaper, palette::kGreyLight, palette::kGreyLight};
}

// The fold lines of a cover, as fractions of its width (vertical folds) or height.
void DrawFolds(QPainter& p, const QRectF& r, const std::vector<qreal>& at, bool vertical) {
    for (qreal f : at) {
        if (vertical) {
            const qreal x = r.left() + r.width() * f;
            // Each fold stops one pixel short at both ends so it stays inside the label's outline.
            p.drawLine(QPointF(x, r.top() + 1), QPointF(x, r.bottom() - 1));
        } else {
            const qreal y = r.top() + r.height() * f;
            p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
        }
    }
}

// The details that tell the kinds apart: spines, folds, track lines, a disc motif.
void DrawCoverDetails(QPainter& p, Kind kind, const QRectF& r, const QColor& color) {
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case Kind::FrontCover:
        // The disc motif is drawn only on covers wider than 20 pixels.
        if (r.width() > 20) {
            const qreal m = r.width() * 0.28;
            p.drawEllipse(r.center(), m, m);
        }
        break;
    case Kind::BackCover: {
        DrawFolds(p, r, {6.5 / 151, 1 - 6.5 / 151}, true);
        // rows is never below 2, so rows - 1 never divides by zero. Four rows sit at 0.3, 0.43,
        // 0.57 and 0.7 of the height; two rows sit at 0.3 and 0.7.
        const int rows = r.height() > 20 ? 4 : 2;
        for (int i = 0; i < rows; ++i) {
            const qreal y = r.top() + r.height() * (0.3 + 0.4 * i / (rows - 1));
            p.drawLine(QPointF(r.left() + r.width() * 0.25, y),
                       QPointF(r.left() + r.width() * 0.7, y));
        }
        break;
    }
    // Two vertical folds, at 68 mm and 73 mm of the 195 mm width.
    case Kind::Slimline: DrawFolds(p, r, {68.0 / 195, 73.0 / 195}, true); break;
    // Two horizontal folds, at 130 mm and 144 mm of the 274 mm height.
    case Kind::DvdWrap: DrawFolds(p, r, {130.0 / 274, 144.0 / 274}, false); break;
    case Kind::Disc: break;
    }
}

void DrawLabel(QPainter& p, Kind kind, const QRectF& r, Look look) {
    const LabelColors c = ColorsFor(look);
    p.save();
    if (kind == Kind::Disc) {
        // The radius comes from the shorter side, so the disc fits in a non-square rect.
        const qreal radius = std::min(r.width(), r.height()) / 2;
        if (look == Look::Maybe) {
            p.setPen(QPen(c.edge, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r.center(), radius - 0.5, radius - 0.5);
        } else {
            // cutHole is left false, so the hole is painted in paper white.
            DrawDisc(p, r.center(), radius, {c.fill, c.edge, c.detail, palette::kPaper});
        }
    } else {
        // Only covers are snapped, to keep their 1-pixel edges crisp; discs are drawn at their
        // exact size.
        const QRectF box = Snapped(r);
        if (look == Look::Maybe) {
            p.setPen(QPen(c.edge, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            FillAndOutline(p, box, c.fill, c.edge);
            // The details are inset by one pixel so they do not cover the outline.
            DrawCoverDetails(p, kind, box.adjusted(1, 1, -1, -1), c.detail);
        }
    }
    p.restore();
}

QSizeF KindSizeMm(Kind kind) {
    switch (kind) {
    case Kind::Disc: return {117, 117};
    case Kind::FrontCover: return {121, 121};
    case Kind::BackCover: return {151, 118};
    case Kind::Slimline: return {195, 121};
    case Kind::DvdWrap: return {183, 274};
    }
    // None of the listed kinds reaches this line; it would give an empty size.
    return {};
}

// The meant label's kind drawn as large as the badge area allows, centred in it.
QRectF BadgeRect(Kind kind) {
    const QSizeF mm = KindSizeMm(kind);
    // The scale is capped by the badge's width, its height and a 44-pixel width. A Disc gets
    // 44/117, so 44 x 44 pixels. A DvdWrap is limited by height: 57/274 gives 38.07 x 57.
    const qreal scale = std::min(
        {kBadgeArea.width() / mm.width(), kBadgeArea.height() / mm.height(), 44.0 / mm.width()});
    const QSizeF size = mm * scale;
    QRectF r(QPointF(), size);
    // The badge area's centre is (78.5, 32.5).
    r.moveCenter(kBadgeArea.center());
    return r;
}

void DrawLeader(QPainter& p, const QRectF& from, const QRectF& to) {
    // The leader runs from the middle of the label's right side to the middle of the badge's left
    // side, so it slopes when their centres differ in height.
    const QPointF a(from.right() + 1, from.center().y());
    const QPointF b(to.left() - 2, to.center().y());
    p.save();
    QColor line = palette::kBlue;
    // Alpha 110 of 255 makes a faint line; the dot at its start stays opaque.
    line.setAlpha(110);
    p.setPen(QPen(line, 1));
    p.drawLine(a, b);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kBlue);
    p.drawEllipse(a, 1.5, 1.5);
    p.restore();
}

void DrawNoLabelSign(QPainter& p) {
    const QPointF c = kBadgeArea.center();
    const qreal r = 11;
    p.save();
    p.setPen(RoundPen(palette::kGrey, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    // The bar runs from lower left to upper right. At 0.7r on each axis, its ends lie near the
    // circle.
    p.drawLine(c + QPointF(-r * 0.7, r * 0.7), c + QPointF(r * 0.7, -r * 0.7));
    p.restore();
}

void DrawSheet(QPainter& p) {
    const QRectF sheet = Snapped(QRectF(kSheetOrigin, kSheetMm * kPixelsPerMm));
    // A shadow: the same rect moved one pixel down and right, with no outline. It is drawn first
    // so the sheet covers all but its edge.
    FillAndOutline(p, sheet.translated(1, 1), palette::kGreyLight, QColor());
    FillAndOutline(p, sheet, palette::kPaper, palette::kGrey);
}

// A disc lying in the printer's disc tray; returns where the disc is drawn.
QRectF DrawPrintableDiscTray(QPainter& p) {
    // The tray takes the same place and size as the sheet.
    const QRectF tray = Snapped(QRectF(kSheetOrigin, kSheetMm * kPixelsPerMm));
    // The disc sits 8 pixels above the tray's centre, in a grey well 2 pixels wider than it.
    const QPointF centre = tray.center() - QPointF(0, 8);
    p.save();
    p.setPen(QPen(palette::kInkSoft, 1));
    p.setBrush(palette::kGreyLight);
    p.drawRoundedRect(tray.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kGrey);
    p.drawEllipse(centre, 15, 15);
    p.restore();
    const QRectF disc(centre - QPointF(13, 13), QSizeF(26, 26));
    DrawLabel(p, Kind::Disc, disc, Look::Meant);
    return disc;
}

QImage DrawDiagram(const Diagram& diagram) {
    QImage image = NewCanvas(kWidth, kHeight, palette::kCalm);
    QPainter p;
    BeginPainting(p, image);
    // A thin frame around the whole picture, with no fill.
    FillAndOutline(p, QRectF(0, 0, kWidth, kHeight), QColor(), palette::kGreyLight);
    struct Meant {
        Kind kind;
        QRectF pixels;
    };
    std::optional<Meant> meant;
    if (diagram.printableDisc) {
        // In the printable-disc case the disc in the tray is the meant label.
        meant = Meant{Kind::Disc, DrawPrintableDiscTray(p)};
    } else {
        DrawSheet(p);
        for (const Label& label : diagram.labels) {
            DrawLabel(p, label.kind, ToPixels(label.mm), label.look);
            // If several labels were Meant the last would win, but each list below has at most
            // one. A list with none gets the no-label sign.
            if (label.look == Look::Meant) meant = Meant{label.kind, ToPixels(label.mm)};
        }
    }
    if (meant) {
        const QRectF badge = BadgeRect(meant->kind);
        DrawLeader(p, meant->pixels, badge);
        DrawLabel(p, meant->kind, badge, Look::Meant);
    } else {
        DrawNoLabelSign(p);
    }
    p.end();
    return image;
}

std::vector<Diagram> AllDiagrams() {
    using namespace resources;
    // M, O and D give the Look of each label in the table.
    const Look M = Look::Meant, O = Look::Other, D = Look::Maybe;
    // Each entry gives the id, the labels in drawing order, and optionally the printable-disc
    // flag.
    return {
        {kDiagramTwoDiscsLower, {UpperDisc(O), LowerDisc(M)}},
        {kDiagramTwoDiscsUpper, {UpperDisc(M), LowerDisc(O)}},
        {kDiagramPrintableDisc, {}, true},
        {kDiagramBackOverFrontUpper, {UpperBack(M), LowerFront(D)}},
        {kDiagramBackOverFrontLower, {UpperBack(O), LowerFront(M)}},
        {kDiagramCoverNoLower, {UpperFront(O)}},
        {kDiagramDvdWrap, {Wrap(M)}},
        {kDiagramDvdWrapNoLower, {Wrap(O)}},
        {kDiagramSlimlineNoLower, {UpperSlimline(O)}},
        {kDiagramSlimlineUpper, {UpperSlimline(M), LowerSlimline(D)}},
        {kDiagramDiscOverFrontUpper, {UpperDisc(M), LowerFront(O)}},
        {kDiagramDiscOverFrontLower, {UpperDisc(O), LowerFront(M)}},
        {kDiagramTwoFrontsUpper, {UpperFront(M), LowerFront(D)}},
        {kDiagramTwoFrontsLower, {UpperFront(O), LowerFront(M)}},
        {kDiagramTwoSlimlinesLower, {UpperSlimline(O), LowerSlimline(M)}},
        {kDiagramOneDisc, {UpperDisc(M)}},
        {kDiagramOneDiscNoLower, {UpperDisc(O)}},
        {kDiagramTwoBacksUpper, {UpperBack(M), LowerBack(O)}},
        {kDiagramTwoBacksLower, {UpperBack(O), LowerBack(M)}},
        {kDiagramFrontOverBackUpper, {UpperFront(M), LowerBack(O)}},
        {kDiagramFrontOverBackLower, {UpperFront(O), LowerBack(M)}},
    };
}

} // namespace

void AddDiagrams(AssetList& assets) {
    // Each of the 21 diagrams is stored compressed under ZLIBIMAGE/<id>; a repeated id would add a
    // second file at the same path.
    for (const Diagram& diagram : AllDiagrams())
        assets.AddZlibImage(diagram.id, DrawDiagram(diagram));
}

} // namespace resgen
