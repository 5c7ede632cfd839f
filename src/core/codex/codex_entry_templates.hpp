#pragma once
// A new codex entry from a template: which template a kind's entry starts
// from (one named by the request, the kind's own in the templates folder, or
// the built-in one while the project has no templates folder), what the
// templates folder needs afterwards, and the new entry's front matter.

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/codex/codex_entry_records.hpp"
#include "core/names/generated_name.hpp"

#include "core/templates/template_read.hpp"

namespace vorin {

struct ProjectState;

// What the templates folder needs once the entry is made.
enum class TemplatesUpkeep { None, WriteBuiltins, WriteBuiltinLore };

struct TemplateChoice {
  std::optional<ProjectTemplate> chosen;
  TemplatesUpkeep upkeep = TemplatesUpkeep::None;
};

// `ref` names a template; "" asks for none.
Result<TemplateChoice> choose_template(ProjectState& state, const CodexKindRef& kind,
                                       const std::optional<std::string>& ref);

Status keep_templates_folder(ProjectState& state, TemplatesUpkeep upkeep);

// The front matter of a new entry (without its "---" lines): its own keys,
// then what it takes over from the template `from`, if any.
std::string new_entry_yaml(const std::string& id, const std::string& title, const CodexKindRef& kind,
                           const std::vector<Alias>& aliases, const ProjectTemplate* from,
                           const std::optional<GeneratedName>& name, const std::vector<FamilyLink>& family);

}  // namespace vorin
