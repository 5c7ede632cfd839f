/*
 * Turns the shortlist's text into names and names into its text. There are two ways in:
 * `shortlist_view` cuts the raw bytes into a header and items for editing, while `read_shortlist`
 * parses the text as YAML and falls back to single lines when that fails. The first gives up on a
 * line it cannot place; the second skips what it cannot read. Both take an item as a name only if
 * it reads as a `GeneratedName`.
 */
#include "core/names/shortlist_file.hpp"

#include <algorithm>
#include <set>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/yaml_edit/pad_flow_braces.hpp"
#include "platform/json/json_io.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_to_json.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace vorin {
namespace {

std::string_view without_line_ending(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// The line ending is removed first, so "-\r\n" counts as a bare dash. "---" and "-x" do not start
// an item.
bool is_item_start(std::string_view line) {
  const std::string_view bare = without_line_ending(line);
  return bare == "-" || bare.starts_with("- ");
}

bool is_header_line(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r\n\f\v");
  return first == std::string_view::npos || line[first] == '#';
}

// Judged by the first character alone, so an unindented comment after an item belongs to that item
// and is kept or dropped with it.
bool is_continuation(std::string_view line) {
  const std::string_view bare = without_line_ending(line);
  return bare.empty() || bare.front() == ' ' || bare.front() == '\t' || bare.front() == '#';
}

std::vector<std::string_view> lines_with_endings(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    // The line feed stays in the piece, so the pieces joined together give back the same bytes; a
    // last line without one is still a line.
    const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  return lines;
}

// The YAML value of a text, or the reader's message.
Result<nlohmann::json, std::string> yaml_value(std::string_view text) {
  auto node = read_yaml(text);
  if (!node) return node.error().text();
  auto json = yaml_to_json(*node);
  if (!json) return json.error().text();
  return std::move(*json);
}

// An item's text, dash included, is itself a YAML list of one, hence the array check and the first
// element.
std::optional<GeneratedName> first_name_of(std::string_view item_text) {
  auto value = yaml_value(lossy_utf8(item_text));
  if (!value || !value->is_array() || value->empty()) return std::nullopt;
  auto name = read_json_value<GeneratedName>((*value)[0]);
  if (!name) return std::nullopt;
  return std::move(*name);
}

std::vector<nlohmann::json> candidates_of(const std::string& text) {
  auto value = yaml_value(text);
  // Text that holds no value, such as an empty file or one with only comments, is an empty list
  // and not worth a log line.
  if (value && value->is_null()) return {};
  if (value && value->is_array()) return std::vector<nlohmann::json>(value->begin(), value->end());
  const std::string error = value ? std::string("the file is not a list") : value.error();
  log_line(std::string(kShortlistPath) + ": " + error + "; reading it line by line");
  std::vector<nlohmann::json> candidates;
  for (std::string_view line : lines_with_endings(text)) {
    // Each such line is parsed as a list of its own, so one broken line costs only itself. An item
    // spread over several lines is seen here by its first line alone.
    if (!line.starts_with("- ")) continue;
    auto one = yaml_value(line);
    if (one && one->is_array()) candidates.insert(candidates.end(), one->begin(), one->end());
  }
  return candidates;
}

}  // namespace

// The ordered JSON type keeps the keys in the order they are set here, so every written item lists
// them alike.
std::string shortlist_item_line(const GeneratedName& name) {
  nlohmann::ordered_json parts = nlohmann::ordered_json::array();
  for (const auto& part : name.parts) {
    nlohmann::ordered_json p;
    p["kind"] = json_enum_text(part.kind);
    p["text"] = part.text;
    if (part.native) p["native"] = *part.native;
    p["culture"] = part.culture;
    parts.push_back(std::move(p));
  }
  nlohmann::ordered_json item;
  item["display"] = name.display;
  item["culture"] = name.culture;
  item["order"] = json_enum_text(name.order);
  item["gender"] = json_enum_text(name.gender);
  item["parts"] = std::move(parts);
  std::string flow = yaml_flow_value(item);
  while (!flow.empty() && (flow.back() == '\n' || flow.back() == '\r')) flow.pop_back();
  // The flow text's own line endings are gone by now, so the item ends in exactly one line feed.
  return "- " + pad_flow_braces(flow) + "\n";
}

std::optional<ShortlistView> shortlist_view(std::string_view bytes) {
  ShortlistView view;
  for (std::string_view line : lines_with_endings(bytes)) {
    if (is_item_start(line)) {
      view.items.push_back({std::string(line), std::nullopt});
    } else if (view.items.empty() && is_header_line(line)) {
      view.header += line;
    } else if (!view.items.empty() && is_continuation(line)) {
      view.items.back().text += line;
    } else {
      return std::nullopt;
    }
  }
  // Displays are read only after all lines are placed, because an item's mapping may run over
  // several lines.
  for (auto& item : view.items) {
    if (auto name = first_name_of(item.text)) item.display = name->display;
  }
  return view;
}

std::vector<GeneratedName> read_shortlist(std::string_view bytes) {
  std::vector<GeneratedName> names;
  for (const auto& candidate : candidates_of(lossy_utf8(bytes))) {
    auto name = read_json_value<GeneratedName>(candidate);
    if (!name) {
      log_line(std::string(kShortlistPath) + ": skipped " + candidate.dump() + ": " + name.error().text());
      continue;
    }
    names.push_back(std::move(*name));
  }
  return without_repeated_displays(std::move(names));
}

void append_on_new_line(std::string& text, std::string_view piece) {
  // Without this, a piece added after a last line that lacks a line feed would run on from that
  // line.
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += piece;
}

std::vector<GeneratedName> without_repeated_displays(std::vector<GeneratedName> names) {
  std::set<std::string> seen;
  std::vector<GeneratedName> kept;
  for (auto& name : names) {
    // The first of several equal displays wins, and the order stays. The set holds its own copy of
    // the display, so moving the name afterwards is harmless.
    if (seen.insert(name.display).second) kept.push_back(std::move(name));
  }
  return kept;
}

}  // namespace vorin
