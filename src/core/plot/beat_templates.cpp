/*
 * Holds the beat sheets as constant tables and turns one into a fresh `BeatDef` list when it is
 * asked for by id. Both functions walk the same table of templates, so an id that is listed can
 * also be found.
 */
#include "core/plot/beat_templates.hpp"

#include <span>

namespace vorin {

namespace {

struct TemplateBeat {
  std::string_view id;
  // Positions lie on a scale of 0 to 100, the range that `beat_positions_ok` accepts.
  double at;
  double end;  // below 0: a point beat
};

constexpr TemplateBeat kThreeAct[] = {
    {"setup", 0, 25},        {"inciting-incident", 12, -1}, {"plot-point-1", 25, -1}, {"midpoint", 50, -1},
    {"plot-point-2", 75, -1}, {"climax", 88, -1},            {"resolution", 95, 100}};

// The listed order is kept and is not sorted by position: `b-story` at 22 stands before
// `fun-and-games` at 20.
constexpr TemplateBeat kSaveTheCat[] = {
    {"opening-image", 0, 1},      {"theme-stated", 5, -1},      {"setup", 1, 10},
    {"catalyst", 10, -1},         {"debate", 10, 20},           {"break-into-two", 20, -1},
    {"b-story", 22, -1},          {"fun-and-games", 20, 50},    {"midpoint", 50, -1},
    {"bad-guys-close-in", 50, 75}, {"all-is-lost", 75, -1},      {"dark-night-of-the-soul", 75, 80},
    {"break-into-three", 80, -1}, {"finale", 80, 99},           {"final-image", 99, 100}};

constexpr TemplateBeat kHerosJourney[] = {
    {"ordinary-world", 0, 10},         {"call-to-adventure", 10, -1},      {"refusal-of-the-call", 15, -1},
    {"meeting-the-mentor", 20, -1},    {"crossing-the-threshold", 25, -1}, {"tests-allies-enemies", 25, 45},
    {"approach", 45, -1},              {"ordeal", 50, -1},                 {"reward", 60, -1},
    {"road-back", 75, -1},             {"resurrection", 90, -1},           {"return-with-the-elixir", 95, 100}};

constexpr TemplateBeat kSevenPoint[] = {{"hook", 0, -1},        {"plot-turn-1", 15, -1}, {"pinch-1", 35, -1},
                                        {"midpoint", 50, -1},   {"pinch-2", 65, -1},     {"plot-turn-2", 85, -1},
                                        {"resolution", 98, -1}};

struct Template {
  std::string_view id;
  // A view of one of the constant arrays above, which live as long as the program.
  std::span<const TemplateBeat> beats;
};

constexpr Template kTemplates[] = {{"three-act", kThreeAct},
                                   {"save-the-cat", kSaveTheCat},
                                   {"heros-journey", kHerosJourney},
                                   {"seven-point", kSevenPoint}};

}  // namespace

std::vector<std::string_view> beat_template_ids() {
  std::vector<std::string_view> ids;
  for (const Template& t : kTemplates) ids.push_back(t.id);
  return ids;
}

std::optional<std::vector<BeatDef>> find_beat_template(std::string_view id) {
  for (const Template& t : kTemplates) {
    if (t.id != id) continue;
    std::vector<BeatDef> beats;
    for (const TemplateBeat& b : t.beats) {
      BeatDef beat{std::string(b.id), std::nullopt, b.at, std::nullopt};
      // The table's -1 becomes an absent end, while an end of 0 would be kept as a real one.
      // `midpoint` gives 50 with no end; `setup` of the three-act sheet gives 0 to 25.
      if (b.end >= 0) beat.end = b.end;
      beats.push_back(std::move(beat));
    }
    return beats;
  }
  // "custom" is not in the table, so callers have to deal with it before they look here.
  return std::nullopt;
}

}  // namespace vorin
