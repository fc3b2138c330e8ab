// The page buttons' icons, 32 x 32 with alpha: the disc, the back cover with its spines,
// the front cover, a DVD case and a slimline case, each with a highlighted twin.
#include "resources/ResourceIds.h"
#include "resources/generator/Canvas.h"
#include "resources/generator/Families.h"

#include <functional>

namespace resgen {
namespace {

// Each page icon and its highlighted twin are square, 32 pixels a side.
constexpr int kSize = 32;

// Centred at (16, 16) with radius 13, which leaves 3 pixels between the disc and each edge.
void DrawDiscPage(QPainter& p) {
    DrawDisc(p, QPointF(16, 16), 13,
             {palette::kBlue, palette::kBlueDark, palette::kBlueTint, QColor(), true});
}

void DrawBackCoverPage(QPainter& p) {
    // The cover spans x 2 to 30 and y 6 to 27. The two blue spines run just inside its left and
    // right edges, at x 3 to 6 and x 26 to 29.
    const QRectF cover(2, 6, 28, 21);
    FillAndOutline(p, cover, palette::kPaper, palette::kInk);
    p.fillRect(QRectF(3, 7, 3, 19), palette::kBlue);
    p.fillRect(QRectF(26, 7, 3, 19), palette::kBlue);
    p.setPen(RoundPen(palette::kGrey, 1.2));
    // Four grey rows sit at y 11, 14.5, 18 and 21.5. The last row stops at x 16.5 instead of 22.5,
    // so it reads as the short end of a paragraph.
    for (int row = 0; row < 4; ++row) {
        const qreal y = 11 + row * 3.5;
        p.drawLine(QPointF(9.5, y), QPointF(row == 3 ? 16.5 : 22.5, y));
    }
}

void DrawFrontCoverPage(QPainter& p) {
    const QRectF cover(4, 4, 24, 24);
    FillAndOutline(p, cover, palette::kBlue, palette::kBlueDark);
    p.setPen(QPen(palette::kBlueLight, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 17.5), 6.5, 6.5);
    // The white bar is drawn after the ring, so it sits above the ring near the top of the cover.
    p.fillRect(QRectF(8, 7, 16, 2), palette::kPaper);
}

void DrawDvdCasePage(QPainter& p) {
    p.setPen(QPen(palette::kInk, 1));
    p.setBrush(palette::kInkSoft);
    p.drawRoundedRect(QRectF(7.5, 1.5, 18, 29), 2, 2);
    p.fillRect(QRectF(11, 3, 13, 26), palette::kBlue);
    p.setPen(QPen(palette::kBlueLight, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(17.5, 17), 4.5, 4.5);
    p.fillRect(QRectF(13, 6, 9, 2), palette::kPaper);
}

void DrawSlimlineCasePage(QPainter& p) {
    p.setPen(QPen(palette::kInk, 1));
    p.setBrush(palette::kBlueTint);
    p.drawRect(QRectF(3.5, 4.5, 25, 21));
    DrawDisc(p, QPointF(17, 15), 8.5,
             {palette::kBlue, palette::kBlueDark, palette::kBlueTint, palette::kBlueTint});
    p.setBrush(palette::kInkSoft);
    p.drawRect(QRectF(3.5, 4.5, 3, 21));
    // The thin side of the case, seen below its front.
    p.setBrush(palette::kGreyLight);
    p.drawRect(QRectF(3.5, 25.5, 25, 2));
}

// Pairs the two resource ids of one page button with the glyph they share.
struct PageIcon {
    int normal;
    int highlighted;
    std::function<void(QPainter&)> glyph;
};

} // namespace

void AddPageIcons(AssetList& assets) {
    using namespace resources;
    const PageIcon pages[] = {
        {kIconPageDisc, kIconPageDiscHighlighted, DrawDiscPage},
        {kIconPageBackCover, kIconPageBackCoverHighlighted, DrawBackCoverPage},
        {kIconPageFrontCover, kIconPageFrontCoverHighlighted, DrawFrontCoverPage},
        {kIconPageDvdCase, kIconPageDvdCaseHighlighted, DrawDvdCasePage},
        {kIconPageSlimlineCase, kIconPageSlimlineCaseHighlighted, DrawSlimlineCasePage},
    };
    // Each glyph is painted twice. PaintIcon's last argument chooses the highlighted look, so both
    // twins always show the same drawing.
    for (const PageIcon& page : pages) {
        assets.AddIcon(page.normal, PaintIcon(kSize, page.glyph, false));
        assets.AddIcon(page.highlighted, PaintIcon(kSize, page.glyph, true));
    }
}

} // namespace resgen
