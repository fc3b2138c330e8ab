/*
 * Answers CatalogueLabelContext's template lookups from the caller-owned catalogue.
 */
#include "model/LabelContext.h"

#include "printing/catalogue/LabelTemplateCatalogue.h"

LabelTemplate CatalogueLabelContext::TemplateById(std::int32_t id) const {
    return catalogue_.FindById(id);
}
