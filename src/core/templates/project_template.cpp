/*
 * Copies a template into its listing view, in TemplateInfo's member order.
 */
#include "core/templates/project_template.hpp"

namespace vorin {

TemplateInfo template_info_of(const ProjectTemplate& t) {
  return TemplateInfo{t.id, t.title, t.for_, t.custom_kind, t.builtin, t.fields, t.headings};
}

}  // namespace vorin
