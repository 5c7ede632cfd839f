/*
 * Holds the data a finished writing task hands back, as plain records that can be compared and
 * converted to JSON. Small item records are gathered into one result record per kind of task, and
 * AiTaskResult is the variant that carries exactly one of them. Beside each record stands a
 * json_form overload that ties its members to JSON names, so a member added to a record must be
 * added there as well.
 */
#pragma once
// What a writing task gives back: proposed synopses, notes or edits for
// documents, an answer with its citations, or codex ideas.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_form.hpp"
#include "core/ai/ai_place_item.hpp"
#include "core/binder/codex_kind.hpp"

namespace vorin {

// A proposed synopsis beside the one it would replace. `current` and `base_hash` are optional, so
// code that reads them must handle their absence.
struct AiSynopsisItem {
  std::string id;
  std::string text;
  std::optional<std::string> current;    // the scene's synopsis now
  std::optional<std::string> base_hash;  // the content hash the proposal rests on
  bool operator==(const AiSynopsisItem&) const = default;
};

// The quoted names are the JSON keys and are independent of the C++ names: renaming a member is
// harmless to stored or sent data, but changing a string is not.
constexpr auto json_form(JsonFormOf<AiSynopsisItem>) {
  return json_record("AiSynopsisItem", json_field("id", &AiSynopsisItem::id), json_field("text", &AiSynopsisItem::text),
                     json_field("current", &AiSynopsisItem::current),
                     json_field("base_hash", &AiSynopsisItem::base_hash));
}

// The items of one document. They share a single `base_hash`, so they all rest on the same state
// of its text.
struct AiDocItems {
  std::string doc;
  std::string base_hash;
  std::vector<AiPlaceItem> items;
  bool operator==(const AiDocItems&) const = default;
};

constexpr auto json_form(JsonFormOf<AiDocItems>) {
  return json_record("AiDocItems", json_field("doc", &AiDocItems::doc), json_field("base_hash", &AiDocItems::base_hash),
                     json_field("items", &AiDocItems::items));
}

// parse_codex_candidates fills `name` with the candidate's own spelling and `of` with a resolved
// entry id, not with the name the model wrote. `of` stays empty when the idea belongs to no entry.
struct AiCodexIdea {
  std::string name;
  CodexKind kind = CodexKind::Character;
  std::optional<std::string> of;  // the id of the entry this one belongs to
  bool operator==(const AiCodexIdea&) const = default;
};

constexpr auto json_form(JsonFormOf<AiCodexIdea>) {
  return json_record("AiCodexIdea", json_field("name", &AiCodexIdea::name), json_field("kind", &AiCodexIdea::kind),
                     json_field("of", &AiCodexIdea::of));
}

// A citation in an answer; `start` and `end` (UTF-16 positions in the scene's
// text) are null when the quote was not found.
struct AiCite {
  std::string doc;
  // Optional because 0 is a valid position, so it could not also stand for a missing one.
  std::optional<std::uint32_t> start;
  std::optional<std::uint32_t> end;
  std::string quote;  // trimmed; empty when the cite had none
  bool found = false;
  bool operator==(const AiCite&) const = default;
};

constexpr auto json_form(JsonFormOf<AiCite>) {
  return json_record("AiCite", json_field("doc", &AiCite::doc), json_field("start", &AiCite::start),
                     json_field("end", &AiCite::end), json_field("quote", &AiCite::quote),
                     json_field("found", &AiCite::found));
}

struct AiSynopsisResult {
  std::vector<AiSynopsisItem> items;
  bool operator==(const AiSynopsisResult&) const = default;
};
// The record name is written as if nested in AiTaskResult and differs from the C++ type name; the
// other result records follow the same pattern.
constexpr auto json_form(JsonFormOf<AiSynopsisResult>) {
  return json_record("AiTaskResult::Synopsis", json_field("items", &AiSynopsisResult::items));
}

// Notes can span several documents, each with its own hash and items.
struct AiNotesResult {
  std::vector<AiDocItems> docs;
  bool operator==(const AiNotesResult&) const = default;
};
constexpr auto json_form(JsonFormOf<AiNotesResult>) {
  return json_record("AiTaskResult::Notes", json_field("docs", &AiNotesResult::docs));
}

// Has the same three members as AiDocItems but directly in the result, because an edits result
// concerns exactly one document.
struct AiEditsResult {
  std::string doc;
  std::string base_hash;
  std::vector<AiPlaceItem> items;
  bool operator==(const AiEditsResult&) const = default;
};
constexpr auto json_form(JsonFormOf<AiEditsResult>) {
  return json_record("AiTaskResult::Edits", json_field("doc", &AiEditsResult::doc),
                     json_field("base_hash", &AiEditsResult::base_hash), json_field("items", &AiEditsResult::items));
}

// `text` is the answer itself, and its citations are kept apart in `cites`, including those whose
// quote was not found.
struct AiAnswerResult {
  std::string text;
  std::vector<AiCite> cites;
  bool operator==(const AiAnswerResult&) const = default;
};
constexpr auto json_form(JsonFormOf<AiAnswerResult>) {
  return json_record("AiTaskResult::Answer", json_field("text", &AiAnswerResult::text),
                     json_field("cites", &AiAnswerResult::cites));
}

struct AiCodexResult {
  std::vector<AiCodexIdea> ideas;
  bool operator==(const AiCodexResult&) const = default;
};
constexpr auto json_form(JsonFormOf<AiCodexResult>) {
  return json_record("AiTaskResult::Codex", json_field("ideas", &AiCodexResult::ideas));
}

using AiTaskResult = std::variant<AiSynopsisResult, AiNotesResult, AiEditsResult, AiAnswerResult, AiCodexResult>;

// The tags are listed in the order of the variant's alternatives: "synopsis" for AiSynopsisResult,
// "notes" for AiNotesResult and so on to "codex". Reordering or inserting an alternative means
// changing this list in the same way.
constexpr auto json_form(JsonFormOf<AiTaskResult>) {
  return json_tagged<AiTaskResult>("AiTaskResult", "synopsis", "notes", "edits", "answer", "codex");
}

}  // namespace vorin
