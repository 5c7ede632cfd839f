#pragma once
// Reading a template from its text: what it is for, its title, fields,
// headings and the keys its front matter writes.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/binder/codex_kind.hpp"
#include "core/templates/project_template.hpp"

namespace vorin {

inline constexpr std::string_view kTemplatesFolder = "templates";
inline constexpr std::string_view kBuiltinTemplatePrefix = "builtin:";

// The template, or why the text is none (a front matter that does not read, a
// body that is not UTF-8). `name` is the title used when the front matter has none.
Result<ProjectTemplate, std::string> read_template_file(std::string id, bool builtin, std::string_view name,
                                                        std::string_view bytes);

// The built-in template of a built-in kind in the project's language.
ProjectTemplate builtin_template(std::string_view lang, CodexKind kind);

// "templates/" and a file name ending in ".md" that does not begin with "."
// and holds no "/" or "\".
bool is_template_path(std::string_view id);

// Headings of levels 1 to 6 outside fenced blocks, closing "#" runs removed.
std::vector<std::string> template_headings(std::string_view body);

// The top-level keys written in a front-matter text, in order.
std::vector<std::string> template_front_matter_keys(std::string_view yaml);

}  // namespace vorin
