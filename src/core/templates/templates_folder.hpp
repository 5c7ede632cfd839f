#pragma once
// The project's templates: the "templates" folder, listing, lookup by id and
// making the folder with the built-in templates. Callers hold the project lock.

#include <optional>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/templates/project_template.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// Whether "templates" exists as a folder.
Result<bool> templates_folder_entry(const ProjectFiles& files);

// Makes "templates" with the four built-in templates in the project's
// language, unless it exists as a folder.
Status ensure_templates_folder(ProjectFiles& files, std::string_view lang);

// The template file at `path`; none when it is missing or not a readable template.
Result<std::optional<ProjectTemplate>> read_template_entry(const ProjectFiles& files, std::string_view path);

// The templates of the folder, or the built-in ones while there is no folder;
// sorted by what they make, then title (lower-cased, then as written), then id.
Result<std::vector<ProjectTemplate>> read_templates(const ProjectFiles& files, std::string_view lang);
Result<std::vector<TemplateInfo>> templates_folder_list(const ProjectFiles& files, std::string_view lang);

// A built-in template ("builtin:place") or a template file ("templates/x.md",
// or the file whose path reads the same in NFC, as listed ids are); anything
// else, a missing or an unreadable file is `not_found` "template <id>".
Result<ProjectTemplate> template_by_id(const ProjectFiles& files, std::string_view lang, std::string_view id);

}  // namespace vorin
