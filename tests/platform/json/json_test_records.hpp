/*
 * Plain value types for the JSON tests, each paired with a constexpr json_form overload that takes
 * a JsonFormOf tag and returns a description of the type's JSON shape. Each overload sits in the
 * namespace of its type, where argument-dependent lookup through the tag can find it. The forms
 * build on one another: PackState holds Note and Change values, and a Note holds a Phase, so
 * writing one PackState passes through several of them. The defaulted equality lets whole values
 * be compared.
 */
#pragma once
// Small records covering every kind of field declaration, for the JSON tests.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/json_form.hpp"

namespace vorin::json_test {

enum class Phase { draft, revised, final, legacy };
// The names follow the order of the enumerators, so a new enumerator needs its name at the same
// position.
constexpr auto json_form(JsonFormOf<Phase>) {
  return json_enum<Phase>("draft", "revised", "final", "legacy").write_only(Phase::legacy);
}

enum class Side { left, right };
constexpr auto json_form(JsonFormOf<Side>) { return json_enum<Side>("left", "right"); }

struct Note {
  std::string title;
  std::uint32_t words = 0;
  std::optional<std::string> label;
  bool pinned = false;
  std::vector<std::string> tags;
  Phase phase = Phase::draft;
  bool operator==(const Note&) const = default;
};
// A pinned that is false and an empty tags drop their keys. label has no such rule, so an absent
// label is written as null. or_default leaves writing alone: a draft phase still appears.
constexpr auto json_form(JsonFormOf<Note>) {
  return json_record("Note", json_field("title", &Note::title), json_field("words", &Note::words),
                     json_field("label", &Note::label), json_field("pinned", &Note::pinned).omit_when_false(),
                     json_field("tags", &Note::tags).omit_when_empty(),
                     json_field("phase", &Note::phase).or_default());
}

struct NotePatch {
  // The outer optional says whether the patch names the key at all, the inner one whether it sets
  // a text or null. An engaged outer with an empty inner writes {"label":null}.
  std::optional<std::optional<std::string>> label;
  std::optional<std::uint32_t> target;
  bool operator==(const NotePatch&) const = default;
};
// label needs no omit rule, since its empty outer optional already drops the key. target is a
// single optional and would be written as null without omit_when_absent.
constexpr auto json_form(JsonFormOf<NotePatch>) {
  return json_record("NotePatch", json_field("label", &NotePatch::label),
                     json_field("target", &NotePatch::target).omit_when_absent());
}

// Has no form of its own: as a Change it carries no fields and is written as {"kind":"busy"}.
struct Busy {
  bool operator==(const Busy&) const = default;
};
struct Moved {
  std::string from;
  std::string to;
  bool operator==(const Moved&) const = default;
};
constexpr auto json_form(JsonFormOf<Moved>) {
  return json_record("Change::Moved", json_field("from", &Moved::from), json_field("to", &Moved::to));
}
struct Renamed {
  std::string name;
  std::optional<Side> side;
  bool operator==(const Renamed&) const = default;
};
constexpr auto json_form(JsonFormOf<Renamed>) {
  return json_record("Renamed", json_field("name", &Renamed::name),
                     json_field("side", &Renamed::side).omit_when_absent());
}
using Change = std::variant<Busy, Moved, Renamed>;
// The tags pair with the variant's alternatives by position, so both lists must change together.
constexpr auto json_form(JsonFormOf<Change>) { return json_tagged<Change>("Change", "busy", "moved", "renamed"); }

struct Settings {
  std::string theme;
  nlohmann::json rest;
  bool operator==(const Settings&) const = default;
};
// Kept keys are written after theme and sorted. A kept key that is also called theme is left out
// in favour of the declared field.
constexpr auto json_form(JsonFormOf<Settings>) {
  return json_record("Settings", json_field("theme", &Settings::theme).or_default(),
                     json_kept_keys(&Settings::rest));
}

struct Synset {
  std::string pos;
  std::vector<std::string> words;
  std::optional<std::string> note;
  bool operator==(const Synset&) const = default;
};
// As a tuple the record is an array, so the field order is the format. An absent note is written
// as null, as in ["n",["w"],null].
constexpr auto json_form(JsonFormOf<Synset>) {
  return json_record("Synset", json_field("pos", &Synset::pos), json_field("words", &Synset::words),
                     json_field("note", &Synset::note))
      .as_tuple();
}

struct Window {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  bool operator==(const Window&) const = default;
};
constexpr auto json_form(JsonFormOf<Window>) {
  return json_record("Window", json_field("width", &Window::width), json_field("height", &Window::height))
      .rejecting_unknown_keys();
}

struct Empty {
  bool operator==(const Empty&) const = default;
};
// With no field to deduce the record type from, it is named explicitly.
constexpr auto json_form(JsonFormOf<Empty>) { return json_record<Empty>("Empty"); }

struct PackState {
  std::map<std::string, Note> installed;
  // The map sorts by enumerator value, but the keys are written sorted by name: draft, final,
  // revised.
  std::map<Phase, std::uint32_t> counts;
  std::vector<Change> changes;
  std::pair<std::string, std::string> pair;
  double ratio = 0;
  std::int64_t offset = 0;
  nlohmann::json extra;
  bool operator==(const PackState&) const = default;
};
// installed is the one field without or_default.
constexpr auto json_form(JsonFormOf<PackState>) {
  return json_record("PackState", json_field("installed", &PackState::installed),
                     json_field("counts", &PackState::counts).or_default(),
                     json_field("changes", &PackState::changes).or_default(),
                     json_field("pair", &PackState::pair).or_default(),
                     json_field("ratio", &PackState::ratio).or_default(),
                     json_field("offset", &PackState::offset).or_default(),
                     json_field("extra", &PackState::extra).or_default());
}

}  // namespace vorin::json_test
