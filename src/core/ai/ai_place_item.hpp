#pragma once
// AiPlaceItem: one suggestion for a document, tagged on "kind": a note for
// the writer (about the `anchor` words, or at position `at` when it has none)
// or an edit replacing `old` by `new`, with its reason.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "base/json_form.hpp"

namespace vorin {

struct AiPlaceNote {
  std::optional<std::string> anchor;
  std::string text;
  std::optional<std::uint32_t> at;  // UTF-16 position
  bool operator==(const AiPlaceNote&) const = default;
};

constexpr auto json_form(JsonFormOf<AiPlaceNote>) {
  return json_record("AiPlaceItem::Note", json_field("anchor", &AiPlaceNote::anchor),
                     json_field("text", &AiPlaceNote::text), json_field("at", &AiPlaceNote::at));
}

struct AiPlaceEdit {
  std::string old_text;
  std::string new_text;
  std::string why;
  bool operator==(const AiPlaceEdit&) const = default;
};

constexpr auto json_form(JsonFormOf<AiPlaceEdit>) {
  return json_record("AiPlaceItem::Edit", json_field("old", &AiPlaceEdit::old_text),
                     json_field("new", &AiPlaceEdit::new_text), json_field("why", &AiPlaceEdit::why));
}

using AiPlaceItem = std::variant<AiPlaceNote, AiPlaceEdit>;

constexpr auto json_form(JsonFormOf<AiPlaceItem>) { return json_tagged<AiPlaceItem>("AiPlaceItem", "note", "edit"); }

}  // namespace vorin
