#pragma once
// The pages each kind of project consists of, made from the catalogue's default templates.
#include "model/CoverPage.h"
#include "model/LabelContext.h"

#include <cstdint>
#include <vector>

// One page of a label type: its surface and the id of its default template.
struct PagePlan {
    std::int32_t side;
    std::int32_t templateId;
};

// The pages of a label type in order; none for a type outside 0 to 3.
std::vector<PagePlan> PagesOfLabelType(std::int32_t labelType);

// New pages for a label type, each made from a copy of its default template as the
// context gives it (the empty template for an id the context does not know).
PageList MakePagesForLabelType(std::int32_t labelType, const LabelContext& context);
