#pragma once
// Alias: one further name of a codex entry, with how letter case counts when
// it is matched in the text.

#include <string>

#include "base/json_form.hpp"

namespace vorin {

enum class AliasCase { Auto, Sensitive, Insensitive };

constexpr auto json_form(JsonFormOf<AliasCase>) {
  return json_enum<AliasCase>("auto", "sensitive", "insensitive");
}

struct Alias {
  std::string text;
  AliasCase case_ = AliasCase::Auto;
  bool disabled = false;  // kept on the entry, not matched
  bool operator==(const Alias&) const = default;
};

constexpr auto json_form(JsonFormOf<Alias>) {
  return json_record("Alias", json_field("text", &Alias::text), json_field("case", &Alias::case_),
                     json_field("disabled", &Alias::disabled));
}

}  // namespace vorin
