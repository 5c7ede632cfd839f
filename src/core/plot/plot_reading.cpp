/*
 * Reads the plot settings out of a parsed project file and forgives what it can: a value that
 * breaks the rules is left out, in many cases with a log line, and the rest is still used, so a
 * slip made by hand does not stop the project from opening. The smaller readers and checks also
 * serve the plot operations, which refuse bad requests and compare old items through them. A rule
 * changed here therefore changes what can be saved and what counts as unchanged.
 */
#include "core/plot/plot_reading.hpp"

#include <algorithm>
#include <cmath>

#include "base/log_line.hpp"
#include "core/plot/beat_templates.hpp"
#include "core/values/json_scalar_text.hpp"
#include "platform/unicode/trim.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

constexpr std::string_view kPlotlineInks[] = {"ai", "fuji", "koke", "kaki", "kuchiba", "seiji", "nezumi"};

// Null when the value is no mapping or lacks the key. The pointer leads into `object` and lives no
// longer than it does.
const PlainValue* member(const PlainValue& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

const PlainValue* kept(const ProjectConfig& config, std::string_view key) {
  auto it = config.kept.find(std::string(key));
  return it == config.kept.end() ? nullptr : &it->second;
}

std::optional<std::string> scalar_text(const PlainValue* value) {
  if (value == nullptr) return std::nullopt;
  return json_scalar_to_string(*value);
}

std::optional<std::string> trimmed_text(const PlainValue* value) {
  auto text = scalar_text(value);
  if (!text) return std::nullopt;
  std::string_view t = trim_white_space(*text);
  if (t.empty()) return std::nullopt;
  return std::string(t);
}

bool blank(std::string_view text) { return trim_white_space(text).empty(); }

std::optional<double> number(const PlainValue* value) {
  // A quoted number is text and gives none: `at: "25"` is not a position.
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

}  // namespace

std::size_t plot_char_count(std::string_view text) {
  std::size_t count = 0;
  // Counts the bytes that start a character in UTF-8 and skips the continuation bytes, whose top
  // bits are 10. "é" is C3 A9: C3 counts, A9 does not, so the result is 1. A letter with a
  // separate combining accent counts as 2.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::span<const std::string_view> plotline_inks() { return kPlotlineInks; }

std::optional<std::string> read_text_setting(const ProjectConfig& config, std::string_view key) {
  const PlainValue* value = kept(config, key);
  // An empty entry such as `logline:` is null and passes in silence; a number or a list is logged
  // and ignored.
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) {
    log_line("vorin.yaml: `" + std::string(key) + "` is not text, ignored");
    return std::nullopt;
  }
  const auto& text = value->get_ref<const std::string&>();
  if (blank(text)) return std::nullopt;
  // Returned as stored, with outer spaces; the blank test above does not trim it.
  return text;
}

std::optional<std::string> one_line_text(const PlainValue* value) {
  auto text = scalar_text(value);
  if (!text || blank(*text)) return std::nullopt;
  // Text without a break is returned as it is, untrimmed.
  if (text->find_first_of("\r\n") == std::string::npos) return text;
  std::string out;
  std::string_view rest = *text;
  // Joins the trimmed lines with one space and drops empty ones. "Red\r\n  thread" is cut at \r
  // into "Red", then at \n into an empty piece, and ends with "thread", giving "Red thread".
  while (true) {
    std::size_t cut = rest.find_first_of("\r\n");
    std::string_view piece = trim_white_space(rest.substr(0, cut));
    if (!piece.empty()) {
      if (!out.empty()) out += ' ';
      out += piece;
    }
    if (cut == std::string_view::npos) break;
    rest = rest.substr(cut + 1);
  }
  return out;
}

std::optional<std::string> read_plotline_color(const PlainValue* value) {
  auto text = scalar_text(value);
  // No color given is normal and is not logged, unlike an unknown one.
  if (!text) return std::nullopt;
  std::string color(trim_white_space(*text));
  for (std::string_view ink : kPlotlineInks)
    if (ink == color) return color;
  log_line("vorin.yaml: plotline color `" + color + "` is not one of the plotline inks, ignored");
  return std::nullopt;
}

std::vector<PlotlineDef> read_plotlines(const ProjectConfig& config) {
  std::vector<PlotlineDef> plotlines;
  const PlainValue* list = kept(config, "plotlines");
  if (list == nullptr || !list->is_array()) return plotlines;
  for (const PlainValue& item : *list) {
    PlotlineDef def;
    std::optional<std::string> id;
    if (item.is_object()) {
      id = trimmed_text(member(item, "id"));
      def.name = one_line_text(member(item, "name"));
      def.color = read_plotline_color(member(item, "color"));
    } else {
      // A bare value is the id itself, with no name or color.
      id = trimmed_text(&item);
    }
    if (!id) {
      log_line("vorin.yaml: a plotline without an `id` was skipped");
      continue;
    }
    if (plot_char_count(*id) > 64 || id->find_first_of("\r\n") != std::string::npos) {
      log_line("vorin.yaml: a plotline id over 64 chars or with a line break was skipped");
      continue;
    }
    // The first of two equal ids wins, and the file's order is kept.
    if (std::any_of(plotlines.begin(), plotlines.end(), [&](const PlotlineDef& p) { return p.id == *id; })) {
      log_line("vorin.yaml: plotline `" + *id + "` is listed twice; the first one is kept");
      continue;
    }
    def.id = std::move(*id);
    plotlines.push_back(std::move(def));
  }
  return plotlines;
}

bool is_valid_beat_id(std::string_view id) {
  // Bytes can be counted here, since the rule allows ASCII alone. `plot-point-1` passes; `-hook`
  // and `Hook` fail on the first character.
  if (id.empty() || id.size() > 40) return false;
  auto lower_or_digit = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  if (!lower_or_digit(id[0])) return false;
  return std::all_of(id.begin(), id.end(), [&](char c) { return lower_or_digit(c) || c == '-'; });
}

bool beat_positions_ok(double at, std::optional<double> end) {
  // Written as a negated test so that NaN, for which both comparisons are false, is refused.
  // Below, an end equal to `at` is allowed.
  if (!(at >= 0 && at <= 100)) return false;
  return !end || (*end >= at && *end <= 100);
}

std::optional<BeatDef> check_custom_beat(const PlainValue& item) {
  if (!item.is_object()) return std::nullopt;
  auto id = trimmed_text(member(item, "id"));
  if (!id || !is_valid_beat_id(*id)) return std::nullopt;
  auto name = scalar_text(member(item, "name"));
  if (!name || blank(*name)) return std::nullopt;
  auto at = number(member(item, "at"));
  if (!at) return std::nullopt;
  std::optional<double> end;
  // An absent or null end means a point beat, but one that is not a number rejects the whole beat
  // and does not turn it into a point.
  if (const PlainValue* e = member(item, "end"); e != nullptr && !e->is_null()) {
    end = number(e);
    if (!end) return std::nullopt;
  }
  if (!beat_positions_ok(*at, end)) return std::nullopt;
  return BeatDef{std::move(*id), std::move(*name), *at, end};
}

std::vector<BeatDef> check_custom_beats(const PlainValue* beats) {
  std::vector<BeatDef> kept_beats;
  if (beats == nullptr || !beats->is_array()) return kept_beats;
  for (const PlainValue& item : *beats) {
    auto beat = check_custom_beat(item);
    // A repeated id is skipped with the same message as a broken beat.
    if (beat && std::none_of(kept_beats.begin(), kept_beats.end(),
                             [&](const BeatDef& b) { return b.id == beat->id; })) {
      kept_beats.push_back(std::move(*beat));
      continue;
    }
    log_line("vorin.yaml: a custom beat that breaks the rules was skipped");
  }
  return kept_beats;
}

std::vector<PlotColumn> read_plot_columns(const PlainValue& plot) {
  std::vector<PlotColumn> columns;
  const PlainValue* list = member(plot, "columns");
  if (list == nullptr || !list->is_array()) return columns;
  for (const PlainValue& item : *list) {
    auto id = trimmed_text(member(item, "id"));
    auto parent = trimmed_text(member(item, "parent"));
    // An item that is no mapping has neither id nor parent and ends here too, as does a repeated
    // id. Whether the parent exists is not checked.
    if (!id || !parent ||
        std::any_of(columns.begin(), columns.end(), [&](const PlotColumn& c) { return c.id == *id; })) {
      log_line("vorin.yaml: a plot column without an id or parent was skipped");
      continue;
    }
    PlotColumn column{std::move(*id), std::nullopt, std::move(*parent), trimmed_text(member(item, "after"))};
    // A blank title counts as none; another keeps its outer spaces.
    if (auto title = scalar_text(member(item, "title")); title && !blank(*title)) column.title = std::move(*title);
    columns.push_back(std::move(column));
  }
  return columns;
}

PlotConfig read_plot_config(const ProjectConfig& config) {
  PlotConfig result;
  const PlainValue* plot = kept(config, "plot");
  if (plot == nullptr || plot->is_null()) return result;
  if (!plot->is_object()) {
    log_line("vorin.yaml: `plot` is not a mapping, ignored");
    return result;
  }
  auto structure = trimmed_text(member(*plot, "structure"));
  const PlainValue* beats = member(*plot, "beats");
  if (structure && *structure == "custom") {
    auto custom = check_custom_beats(beats);
    // Without a usable beat the structure stays unset, but the columns below are still read.
    if (custom.empty()) {
      log_line("vorin.yaml: a custom structure with no valid beat, ignored");
    } else {
      result.structure = PlotStructure{"custom", std::move(custom)};
    }
  } else if (structure) {
    if (auto template_beats = find_beat_template(*structure)) {
      result.structure = PlotStructure{*structure, std::move(*template_beats)};
    } else {
      log_line("vorin.yaml: unknown structure template `" + *structure + "`, ignored");
    }
  }
  result.columns = read_plot_columns(*plot);
  // Beats beside a template, an unknown name or no structure are kept apart in `custom_beats`, so
  // they are not taken for the active sheet. For "custom" they are already in the structure.
  if ((!structure || *structure != "custom") && beats != nullptr) {
    auto custom = check_custom_beats(beats);
    if (!custom.empty()) result.custom_beats = std::move(custom);
  }
  return result;
}

}  // namespace vorin
