/*
 * Finds a template's fields by id; an unlisted id gets the first entry, Filter.
 */
#include "shell/lumet_templates.h"

namespace chart {

const TemplateFields& template_fields(TemplateId id) {
    for (const auto& fields : kTemplates)
        if (fields.id == id) return fields;
    return kTemplates.front();
}

} // namespace chart
