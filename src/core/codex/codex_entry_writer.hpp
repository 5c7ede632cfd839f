#pragma once
// Writing an entry's front matter: the whole block in the codex key order, and
// the single lines the in-place editor puts into an existing file.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/codex/alias.hpp"
#include "core/codex/family_link.hpp"
#include "core/binder/codex_kind.hpp"
#include "core/documents/doc_meta.hpp"

namespace vorin {

// "---", the YAML of the front matter in the codex key order, "---", each
// line ended by "\n". The id is written empty when the document has none and
// the title falls back to `fallback_title`. The caller appends the body.
std::string render_codex_entry(const DocMeta& front_matter, CodexKind kind, std::string_view fallback_title);

// The YAML text of the block (without fences) from prepared values.
std::string codex_meta_to_yaml(const DocMeta& front_matter, CodexKind kind, std::string_view title);

// "meta:" and the custom fields two spaces deeper, in key order; empty for no fields.
std::string render_meta_block(const PlainMap& meta);

// One line ("aliases: [Bob, { text: Robert, case: sensitive }]"), however
// long; none for an empty list.
// The alias list as its line writes it: the text alone for an enabled alias of
// the "auto" case, else a mapping of `text`, `case` (when not "auto") and
// `disabled` (when set).
nlohmann::ordered_json alias_list_json(const std::vector<Alias>& aliases);

std::optional<std::string> render_alias_list(const std::vector<Alias>& aliases);
std::optional<std::string> render_family_links(const std::vector<FamilyLink>& links);

// "portrait_focus: [0.5, 0.25]".
std::string format_focus_pair(std::pair<float, float> focus);
// Two decimals without trailing zeros or point: 0.5, 1, 0.25; "0" for "-0".
std::string short_float_text(float value);

// The stored value of an extra key in block form without its final line
// break, or none when the document does not hold the key.
std::optional<std::string> front_matter_line(const DocMeta& front_matter, std::string_view key);

}  // namespace vorin
