/*
 * Writes a calendar setting as YAML text and merges it into the lines the project file already
 * holds. write_calendar_block joins unindented lines with newlines; replace_calendar_block splits
 * such text at the same newlines, indents each piece and returns a step that does the merge when
 * it is run. The newline is therefore the separator between the two, and no written value may
 * contain a raw one.
 */
#include "core/calendars/calendar_block.hpp"

#include "core/values/plain_value_yaml.hpp"
#include "core/yaml_edit/yaml_merge.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// Spaces around the writer's text are not stored. `flow` must be true for text placed inside
// braces or brackets, where a comma or a closing bracket would end an unquoted value.
std::string scalar(std::string_view text, bool flow = false) {
  return yaml_text_scalar(trim_white_space(text), flow);
}

}  // namespace

// Values are joined as given, so the caller must already have quoted them. The pairs name/Thaw and
// days/30 give "{ name: Thaw, days: 30 }".
std::string format_flow_mapping(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string out = "{ ";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += items[i].first + ": " + items[i].second;
  }
  return out + " }";
}

std::string write_calendar_block(const CalendarConfig& config) {
  std::vector<std::string> lines;
  lines.push_back("system: " + std::string(json_enum_text(config.system)));
  // Both tests are needed: a config may still carry a custom calendar while another system is
  // chosen, and that one is not written.
  if (config.system == CalendarSystem::custom && config.custom) {
    const CustomCalendar& c = *config.custom;
    lines.push_back("custom:");
    if (!trim_white_space(c.name).empty()) lines.push_back("  name: " + scalar(c.name));
    lines.push_back("  epoch: " + scalar(c.epoch));
    lines.push_back("  hours_per_day: " + std::to_string(c.hours_per_day));
    lines.push_back("  months:");
    for (const CustomMonth& m : c.months)
      lines.push_back("    - " + format_flow_mapping({{"name", scalar(m.name, true)}, {"days", std::to_string(m.days)}}));
    // The key is left out when there are no eras, because a YAML key with nothing under it reads
    // as null and not as an empty list.
    if (!c.eras.empty()) {
      lines.push_back("  eras:");
      for (const CustomEra& e : c.eras)
        lines.push_back("    - " + format_flow_mapping({{"name", scalar(e.name, true)},
                                                        {"abbr", scalar(e.abbr, true)},
                                                        {"start_year", std::to_string(e.start_year)},
                                                        {"negative", e.negative ? "true" : "false"}}));
    }
    if (c.leap)
      lines.push_back("  leap: " + format_flow_mapping({{"every_n_years", std::to_string(c.leap->every_n_years)},
                                                        {"month_index", std::to_string(c.leap->month_index)},
                                                        {"extra_days", std::to_string(c.leap->extra_days)}}));
    // Blank names are dropped before the key is written, so a list of blanks alone leaves no
    // `weekdays` line.
    std::vector<std::string> weekdays;
    for (const std::string& w : c.weekdays)
      if (!trim_white_space(w).empty()) weekdays.push_back(scalar(w, true));
    if (!weekdays.empty()) {
      std::string line = "  weekdays: [";
      for (std::size_t i = 0; i < weekdays.size(); ++i) line += (i ? ", " : "") + weekdays[i];
      lines.push_back(line + "]");
    }
  }
  if (config.system == CalendarSystem::relative && config.anchor && !trim_white_space(*config.anchor).empty())
    lines.push_back("anchor: " + scalar(*config.anchor));
  std::string out;
  // No newline follows the last line; replace_calendar_block would turn it into an extra line of
  // two spaces.
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

// The step owns its copies of the key and block, so it can run after this function has returned.
// It always gives lines, never an empty optional.
YamlBlockStep replace_calendar_block(std::string key, std::string block) {
  return [key = std::move(key), block = std::move(block)](const YamlLines& rest, std::string_view comment,
                                                          std::string_view eol) -> std::optional<YamlLines> {
    YamlLines lines;
    // The comment follows the colon directly, so any space before its "#" must already be part of
    // `comment`.
    lines.push_back(key + ":" + std::string(comment) + std::string(eol));
    YamlLines fresh;
    std::size_t start = 0;
    // Splits the block at newlines: "system: relative\nanchor: x" becomes two indented lines. On
    // the last piece `end` is npos, and substr cuts the oversized count to the end of the text.
    while (start <= block.size()) {
      const auto end = block.find('\n', start);
      fresh.push_back("  " + block.substr(start, end - start) + std::string(eol));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // An existing block keeps its comments, its order and the keys the
    // program does not write; only the values that changed are rewritten.
    static const std::vector<MergeRule> rules = {
        {"custom",
         {"name", "epoch", "hours_per_day", "months", "eras", "leap", "weekdays"},
         {{"months", {"name", "days"}, {}, true}},
         false}};
    std::optional<YamlLines> merged;
    // With no earlier lines, or when the merge gives no result, the fresh lines become the whole
    // body.
    if (!rest.empty()) merged = yaml_merge_mapping(rest, fresh, {"system", "anchor", "custom"}, rules, eol);
    const YamlLines& body = merged ? *merged : fresh;
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
  };
}

}  // namespace vorin
