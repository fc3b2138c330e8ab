/*
 * Chooses the pair of sheet pictures and any forced label for a page, first by its surface and
 * then by the template's two label types and labels per page. Each helper returns with the buttons
 * disabled. LabelChoiceFor then enables them only for two-label sheets where nothing is forced.
 */
#include "printing/core/LabelChoice.h"

#include "model/CoverPage.h"
#include "resources/ResourceIds.h"

using namespace resources;

namespace {

// buttonsEnabled starts false and is set afterwards by LabelChoiceFor.
LabelChoice Pick(int upper, int lower, ForcedLabel forced = ForcedLabel::None) {
    return {upper, lower, forced, false};
}

// Example: a two-label back-over-front sheet forces a front cover page onto the lower label, while
// two front covers leave the choice open.
LabelChoice FrontCoverChoice(int t1, int t2, bool two) {
    if (two && t1 == FrontCover && t2 == FrontCover)
        return Pick(kDiagramTwoFrontsUpper, kDiagramTwoFrontsLower);
    if (two && t1 == BackCover && t2 == FrontCover)
        return Pick(kDiagramBackOverFrontUpper, kDiagramBackOverFrontLower, ForcedLabel::Lower);
    if (two && t1 == Disc && t2 == FrontCover)
        return Pick(kDiagramDiscOverFrontUpper, kDiagramDiscOverFrontLower, ForcedLabel::Lower);
    if (two && t1 == FrontCover && t2 == BackCover)
        return Pick(kDiagramFrontOverBackUpper, kDiagramFrontOverBackLower, ForcedLabel::Upper);
    return Pick(kDiagramTwoDiscsUpper, kDiagramTwoDiscsLower);
}

// Mirrors the front cover rules: on a back-over-front sheet the back cover is forced upper, and on
// a front-over-back sheet it is forced lower.
LabelChoice BackCoverChoice(int t1, int t2, bool two) {
    if (two && t1 == BackCover && t2 == BackCover)
        return Pick(kDiagramTwoBacksUpper, kDiagramTwoBacksLower);
    if (two && t1 == BackCover && t2 == FrontCover)
        return Pick(kDiagramBackOverFrontUpper, kDiagramBackOverFrontLower, ForcedLabel::Upper);
    if (two && t1 == FrontCover && t2 == BackCover)
        return Pick(kDiagramFrontOverBackUpper, kDiagramFrontOverBackLower, ForcedLabel::Lower);
    return Pick(kDiagramTwoDiscsUpper, kDiagramTwoDiscsLower);
}

LabelChoice DiscChoice(int t1, int t2, int lpp) {
    // With one label per page the disc always goes on the upper label, whatever the types.
    if (lpp == 1) return Pick(kDiagramOneDisc, kDiagramTwoDiscsLower, ForcedLabel::Upper);
    if (t1 == Disc && t2 == FrontCover)
        return Pick(kDiagramDiscOverFrontUpper, kDiagramDiscOverFrontLower, ForcedLabel::Upper);
    return Pick(kDiagramTwoDiscsUpper, kDiagramTwoDiscsLower);
}

} // namespace

LabelChoice LabelChoiceFor(int itemSide, const LabelTemplate& t) {
    const int lpp = t.labelsPerPage;
    const bool two = lpp > 1;
    LabelChoice choice;
    switch (itemSide) {
    case FrontCover: choice = FrontCoverChoice(t.type1, t.type2, two); break;
    case SlimlineCdInsert:
        choice = Pick(kDiagramSlimlineUpper, kDiagramTwoSlimlinesLower,
                      two ? ForcedLabel::None : ForcedLabel::Upper);
        break;
    case DvdCaseWrap:
    case SlimlineDvdCaseWrap:
        // A case wrap fills its sheet: the lower picture says there is no second label.
        choice = Pick(kDiagramDvdWrap, kDiagramDvdWrapNoLower);
        break;
    case Disc: choice = DiscChoice(t.type1, t.type2, lpp); break;
    default: choice = BackCoverChoice(t.type1, t.type2, two); break;
    }
    // Example: a sheet of two discs gives None and enabled buttons; a one-label sheet disables
    // them even when nothing is forced.
    choice.buttonsEnabled = two && choice.forced == ForcedLabel::None;
    return choice;
}
