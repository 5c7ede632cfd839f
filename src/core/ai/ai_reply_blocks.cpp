/*
 * Recovers JSON values from a model's free-form answer and sorts them into usable items. Each
 * reader passes its own test to read_items, which takes the values from parse_reply_blocks, keeps
 * the objects that pass and counts the failures. parse_reply_blocks first tries the widest
 * bracketed span as one array, then falls back to cutting out objects one at a time with
 * object_end. An empty result and no result differ throughout: the first means the model answered
 * with an empty array, the second that nothing usable was found.
 */
#include "core/ai/ai_reply_blocks.hpp"

#include <array>
#include <functional>
#include <string>

#include "base/ascii.hpp"
#include "platform/json/json_io.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;

std::optional<json> parse_span(std::string_view text) {
  auto parsed = parse_json_text(text);
  if (!parsed) return std::nullopt;
  return std::move(parsed).value();
}

// The end of the object opening at `open` (the offset of its closing "}"),
// skipping braces inside strings; none when the text ends first.
std::optional<std::size_t> object_end(std::string_view text, std::size_t open) {
  // The character at `open` must be "{", so that depth is at least 1 before a "}" can lower it; at
  // 0 the unsigned count would wrap. For {"a":"}"} the brace at offset 6 is inside a string and
  // the result is 8.
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Steps over the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) return i;
    }
  }
  return std::nullopt;
}

// The pointer refers into `object` and is valid only while that stays unchanged. A key present
// with a JSON null gives a pointer to the null value, not nullptr.
const json* member(const json& object, std::string_view key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Only the empty string is refused; a string of spaces counts as text.
bool holds_text(const json& object, std::string_view key) {
  const json* value = member(object, key);
  return value && value->is_string() && !value->get_ref<const std::string&>().empty();
}

bool absent_null_or_string(const json& object, std::string_view key) {
  const json* value = member(object, key);
  return !value || value->is_null() || value->is_string();
}

bool is_string_member(const json& object, std::string_view key) {
  const json* value = member(object, key);
  return value && value->is_string();
}

std::optional<ReplyItems> read_items(std::string_view answer, std::size_t cap,
                                     const std::function<bool(const json&)>& passes) {
  auto values = parse_reply_blocks(answer);
  if (!values) return std::nullopt;
  ReplyItems items;
  for (json& value : *values) {
    if (value.is_object() && passes(value)) {
      // Passing objects beyond the cap are neither kept nor counted. With a cap of 8, ten passing
      // objects and one failing give 8 kept and 1 dropped.
      if (items.kept.size() < cap) items.kept.push_back(std::move(value));
    } else {
      ++items.dropped;
    }
  }
  // Moving the elements out leaves the vector's size unchanged, so this still tells an empty array
  // from values that were all refused.
  if (items.kept.empty() && !values->empty()) return std::nullopt;
  return items;
}

}  // namespace

std::optional<std::vector<json>> parse_reply_blocks(std::string_view answer) {
  const std::size_t first_open = answer.find('[');
  const std::size_t last_close = answer.rfind(']');
  if (first_open != std::string_view::npos && last_close != std::string_view::npos && first_open < last_close) {
    auto whole = parse_span(answer.substr(first_open, last_close - first_open + 1));
    // Elements of any type are returned, not just objects; read_items later counts the others as
    // dropped.
    if (whole && whole->is_array()) {
      std::vector<json> values;
      values.reserve(whole->size());
      for (json& element : *whole) values.push_back(std::move(element));
      return values;
    }
  }
  // With a "[" present, objects before it are ignored. For [{"note":"a"},{"note":"b the first
  // object is recovered, and the second has no end, which stops the loop.
  std::size_t scan = first_open != std::string_view::npos ? first_open + 1 : answer.find('{');
  if (scan == std::string_view::npos) return std::nullopt;
  std::vector<json> values;
  while ((scan = answer.find('{', scan)) != std::string_view::npos) {
    const auto end = object_end(answer, scan);
    if (!end) break;
    if (auto value = parse_span(answer.substr(scan, *end - scan + 1))) values.push_back(std::move(*value));
    // Continues after the whole object even when it did not parse, so objects nested in it are not
    // picked up as items of their own.
    scan = *end + 1;
  }
  if (values.empty()) return std::nullopt;
  return values;
}

std::optional<ReplyItems> read_note_items(std::string_view answer, std::size_t cap) {
  return read_items(answer, cap, [](const json& o) { return holds_text(o, "note") && absent_null_or_string(o, "quote"); });
}

// The "entries" member may be missing, null or an empty array, but a single element that is not a
// string refuses the whole object.
std::optional<ReplyItems> read_problem_items(std::string_view answer, std::size_t cap) {
  return read_items(answer, cap, [](const json& o) {
    if (!holds_text(o, "quote") || !holds_text(o, "problem")) return false;
    const json* entries = member(o, "entries");
    if (!entries || entries->is_null()) return true;
    if (!entries->is_array()) return false;
    for (const json& entry : *entries) {
      if (!entry.is_string()) return false;
    }
    return true;
  });
}

// Only "old" must hold text; "new" may be empty, which lets an edit replace a passage with
// nothing.
std::optional<ReplyItems> read_edit_items(std::string_view answer, std::size_t cap) {
  return read_items(answer, cap, [](const json& o) {
    return holds_text(o, "old") && is_string_member(o, "new") && is_string_member(o, "why");
  });
}

std::optional<ReplyItems> read_idea_items(std::string_view answer, std::size_t cap) {
  return read_items(answer, cap, [](const json& o) {
    const json* kind = member(o, "kind");
    // The parsed kind is tested for presence, not value, so "character", which is 0, passes. The
    // item keeps the kind as the model wrote it, so a reader of it has to parse it again.
    return holds_text(o, "name") && kind && kind->is_string() &&
           parse_codex_kind_name(kind->get_ref<const std::string&>()) && absent_null_or_string(o, "of");
  });
}

std::optional<std::uint8_t> parse_codex_kind_name(std::string_view text) {
  // The position in this list is the returned number, so reordering it changes the result: "
  // Place" is trimmed and lowered to "place" and gives 1.
  static constexpr std::array<std::string_view, 4> names = {"character", "place", "item", "lore"};
  std::string folded(trim_white_space(text));
  for (char& c : folded) c = ascii_lower(c);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (folded == names[i]) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

}  // namespace vorin
