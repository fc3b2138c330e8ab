#pragma once
// Which label of a sheet a page prints on, as the Options dialog offers it: the two sheet
// pictures (upper label meant, lower label meant), whether the user may choose, and the
// choice a sheet forces (a front and back cover sheet has one place for each).
#include "printing/catalogue/LabelTemplate.h"

enum class ForcedLabel { None, Upper, Lower };

struct LabelChoice {
    int upperPicture = 0;
    int lowerPicture = 0;
    ForcedLabel forced = ForcedLabel::None;
    bool buttonsEnabled = false; // only a forced choice disables them otherwise

    friend bool operator==(const LabelChoice&, const LabelChoice&) = default;
};

// The choice for a page of surface itemSide on the stock t.
LabelChoice LabelChoiceFor(int itemSide, const LabelTemplate& t);
