#pragma once
// CodexPattern: one text the mention matcher searches for, with the entry that
// owns it and how letter case counts.

#include <string>

#include "base/json_form.hpp"
#include "core/codex/alias.hpp"

namespace vorin {

struct CodexPattern {
  std::string entry_id;
  std::string text;  // normalised (see normalize_pattern_text)
  AliasCase case_ = AliasCase::Auto;
  bool operator==(const CodexPattern&) const = default;
};

constexpr auto json_form(JsonFormOf<CodexPattern>) {
  return json_record("CodexPattern", json_field("entry_id", &CodexPattern::entry_id),
                     json_field("text", &CodexPattern::text), json_field("case", &CodexPattern::case_));
}

// The order of cases when patterns are sorted and clashes decided: sensitive,
// auto, insensitive.
int alias_case_rank(AliasCase case_);

}  // namespace vorin
