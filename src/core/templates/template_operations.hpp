#pragma once
// The template operations on the open project.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/project/open_project.hpp"
#include "core/templates/project_template.hpp"

namespace vorin {

// The caller holds the project lock.
Result<std::vector<TemplateInfo>> templates_list_locked(ProjectState& state);
Result<std::vector<TemplateInfo>> templates_list(OpenProject& project);
// Today by the project's clock, "%Y-%m-%d".
std::string template_date_text(ProjectState& state);

// The type tag the binder gives a document: its own "type", else the
// "default_type" of the nearest folder above it that has one.
std::optional<std::string> node_doc_type(const NodeStore& store, std::string_view id);

// Saves the document `from` as a template titled `title` and answers the
// listing. Takes the project lock; the project's events are handed on after
// it is released, on every path.
Result<std::vector<TemplateInfo>> template_save(OpenProject& project, std::string_view from,
                                                std::string_view title);

}  // namespace vorin
