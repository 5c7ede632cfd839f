#pragma once
// A character entry made from a generated name: its aliases and the `name`
// line of its front matter.

#include <string>
#include <string_view>
#include <vector>

#include "core/codex/alias.hpp"
#include "core/codex/entry_name.hpp"
#include "core/names/generated_name.hpp"

namespace vorin {

// The given and single parts, then the family parts (patronyms left out),
// trimmed; a part becomes an alias when it differs from the title, has more
// than one character and is not already among the aliases.
std::vector<Alias> aliases_from_name(const GeneratedName& name, std::string_view title);

// The culture and the parts of each kind joined with single spaces; `native`
// only when every part has one, joined without spaces when all of it is CJK
// ideographs, kana or Hangul.
EntryName entry_name_of(const GeneratedName& name);

// "name: { culture: ja, given: Kōji, family: Satō, native: 佐藤浩二 }", one line.
std::string render_entry_name(const EntryName& name);

}  // namespace vorin
