#pragma once
// Saving a document as a template: its front matter without the keys that
// belong to the document itself, a new head with the title and what the
// template makes, and its body unchanged.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/binder/codex_kind.hpp"
#include "core/templates/project_template.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// The codex kind a document's template is for: by its path, else by the kind
// tag the binder holds for it; none for a plain document.
std::optional<CodexKindRef> template_kind_of_document(std::string_view path, std::string_view kind_tag);

// The template text made from a document text, or none when the result would
// not read back as a document.
std::optional<std::string> template_text_from_document(std::string_view doc_text, std::string_view title,
                                                       const std::optional<CodexKindRef>& kind);

// Reads the document at `doc_path` (missing: `not_found` with `doc_id`),
// makes its template (`invalid` "<path>: its frontmatter can't be copied"
// when that does not read back), makes the templates folder when needed and
// writes the template under a free name from the title. Answers the listing.
// `title` must already be checked.
Result<std::vector<TemplateInfo>> save_document_as_template(ProjectFiles& files, std::string_view lang,
                                                            std::string_view doc_id, std::string_view doc_path,
                                                            const std::optional<CodexKindRef>& kind,
                                                            std::string_view title);

}  // namespace vorin
