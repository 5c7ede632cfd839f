#pragma once
// The four built-in codex templates (character, place, item, lore), in
// English and in Indonesian.

#include <string>
#include <string_view>

#include "core/binder/codex_kind.hpp"

namespace vorin {

// The project language "id" (exactly) gives the Indonesian texts; any other the English ones.
bool is_indonesian(std::string_view lang);

// The template file's text; empty for the custom kind, which has none.
std::string builtin_template_text(std::string_view lang, CodexKind kind);

}  // namespace vorin
