/*
 * Maps each label type to its ordered pages (surface and default template id), then builds those
 * pages from the context's templates.
 */
#include "model/ProjectPages.h"

std::vector<PagePlan> PagesOfLabelType(std::int32_t labelType) {
    switch (labelType) {
    case StandardCd: return {{Disc, 1}, {BackCover, 2}, {FrontCover, 2}};
    case SlimlineCd: return {{Disc, 1}, {SlimlineCdInsert, 3}};
    case StandardDvd: return {{Disc, 1}, {DvdCaseWrap, 4}};
    case SlimlineDvd: return {{Disc, 1}, {SlimlineDvdCaseWrap, 5}};
    // An unknown type yields no plans, so MakePagesForLabelType returns an empty list.
    default: return {};
    }
}

PageList MakePagesForLabelType(std::int32_t labelType, const LabelContext& context) {
    PageList pages;
    for (const PagePlan& plan : PagesOfLabelType(labelType))
        pages.push_back(std::make_unique<CoverPage>(
            plan.side, context.TemplateById(plan.templateId), labelType));
    return pages;
}
