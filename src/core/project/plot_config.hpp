#pragma once
// The plot settings of a book as the front end sees them: plot lines, the
// chosen beat-sheet structure, the plot board's columns and custom beats.

#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"

namespace vorin {

struct PlotlineDef {
  std::string id;
  std::optional<std::string> name;
  std::optional<std::string> color;  // one of the plot line inks
  bool operator==(const PlotlineDef&) const = default;
};

constexpr auto json_form(JsonFormOf<PlotlineDef>) {
  return json_record("PlotlineDef", json_field("id", &PlotlineDef::id), json_field("name", &PlotlineDef::name),
                     json_field("color", &PlotlineDef::color).omit_when_absent());
}

// Positions are percentages of the book.
struct BeatDef {
  std::string id;
  std::optional<std::string> name;
  double at = 0;
  std::optional<double> end;
  bool operator==(const BeatDef&) const = default;
};

constexpr auto json_form(JsonFormOf<BeatDef>) {
  return json_record("BeatDef", json_field("id", &BeatDef::id), json_field("name", &BeatDef::name),
                     json_field("at", &BeatDef::at), json_field("end", &BeatDef::end));
}

struct PlotColumn {
  std::string id;
  std::optional<std::string> title;
  std::string parent;  // a manuscript folder's id
  std::optional<std::string> after;
  bool operator==(const PlotColumn&) const = default;
};

constexpr auto json_form(JsonFormOf<PlotColumn>) {
  return json_record("PlotColumn", json_field("id", &PlotColumn::id), json_field("title", &PlotColumn::title),
                     json_field("parent", &PlotColumn::parent), json_field("after", &PlotColumn::after));
}

struct PlotStructure {
  std::string template_;  // a beat-sheet template id, or "custom"
  std::vector<BeatDef> beats;
  bool operator==(const PlotStructure&) const = default;
};

constexpr auto json_form(JsonFormOf<PlotStructure>) {
  return json_record("PlotStructure", json_field("template", &PlotStructure::template_),
                     json_field("beats", &PlotStructure::beats));
}

struct PlotConfig {
  std::optional<PlotStructure> structure;
  std::vector<PlotColumn> columns;
  std::optional<std::vector<BeatDef>> custom_beats;  // kept while another structure, or none, is chosen
  bool operator==(const PlotConfig&) const = default;
};

constexpr auto json_form(JsonFormOf<PlotConfig>) {
  return json_record("PlotConfig", json_field("structure", &PlotConfig::structure),
                     json_field("columns", &PlotConfig::columns),
                     json_field("custom_beats", &PlotConfig::custom_beats).omit_when_absent());
}

// The argument of `book_set`: each text absent (kept), null (removed) or set.
struct BookPatch {
  std::optional<std::optional<std::string>> logline;
  std::optional<std::optional<std::string>> synopsis;
};

constexpr auto json_form(JsonFormOf<BookPatch>) {
  return json_record("BookPatch", json_field("logline", &BookPatch::logline),
                     json_field("synopsis", &BookPatch::synopsis));
}

}  // namespace vorin
