#pragma once
// One suggestion of the assistant for a document: a note for the writer (at a
// passage, or at a position when it has no passage) or an edit replacing a
// passage, with its reason.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "base/json_form.hpp"

namespace vorin {

struct AiNote {
  std::optional<std::string> anchor;
  std::string text;
  std::optional<std::uint32_t> at;  // UTF-16 position, used without an anchor
  bool operator==(const AiNote&) const = default;
};

constexpr auto json_form(JsonFormOf<AiNote>) {
  return json_record("AiPlaceItem::Note", json_field("anchor", &AiNote::anchor), json_field("text", &AiNote::text),
                     json_field("at", &AiNote::at));
}

struct AiEdit {
  std::string old_text;
  std::string new_text;
  std::string why;
  bool operator==(const AiEdit&) const = default;
};

constexpr auto json_form(JsonFormOf<AiEdit>) {
  return json_record("AiPlaceItem::Edit", json_field("old", &AiEdit::old_text), json_field("new", &AiEdit::new_text),
                     json_field("why", &AiEdit::why));
}

using AiPlaceItem = std::variant<AiNote, AiEdit>;

constexpr auto json_form(JsonFormOf<AiPlaceItem>) { return json_tagged<AiPlaceItem>("AiPlaceItem", "note", "edit"); }

}  // namespace vorin
