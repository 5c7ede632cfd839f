/*
 * Rewrites the targets or fields block of a project file as text, leaving the lines outside that
 * block alone. Both edits cut the text into lines, find the key at top level, build the new block,
 * put it in place of the old one or after a related key, and join the lines again. They return
 * nothing when the text is not valid UTF-8 or the key stands on several lines, since it is then
 * unclear which block to change.
 */
#include "core/project/project_block_edit.hpp"

#include <algorithm>

#include "core/values/plain_value_yaml.hpp"
#include "core/project/project_config_yaml.hpp"
#include "core/yaml_edit/yaml_top_key.hpp"
#include "core/yaml_edit/yaml_trailing_comment.hpp"
#include "base/utf8.hpp"

namespace vorin {
namespace {

// The end of the block of the first key of `after` that is on exactly one line.
std::optional<std::size_t> after_block_of(const YamlLines& lines,
                                          std::initializer_list<std::string_view> after) {
  // The order of the list is the order of preference. A key that is absent or appears several
  // times is passed over for the next one.
  for (auto key : after) {
    TopKeyLine found = yaml_top_key_line(lines, key);
    if (found.found == TopKeyLine::Found::One) return yaml_top_block_end(lines, found.index);
  }
  return std::nullopt;
}

// Returns a pointer into the given map, valid only while that map is unchanged; null when the key
// is absent.
const PlainValue* find_field(const FieldsMap& fields, std::string_view key) {
  for (const auto& [k, v] : fields)
    if (k == key) return &v;
  return nullptr;
}

// An indented line holding `key:` followed by the end, a space, "\r" or "\n".
bool is_field_key_line(std::string_view line, std::string_view key) {
  // Compares the key as written, so a quoted key in the file does not match and its field is
  // rendered anew. The colon test keeps "title" from matching "titles:".
  std::size_t spaces = leading_spaces(line);
  if (spaces == 0) return false;
  std::string_view rest = line.substr(spaces);
  if (!rest.starts_with(key) || rest.size() <= key.size() || rest[key.size()] != ':') return false;
  if (rest.size() == key.size() + 1) return true;
  char c = rest[key.size() + 1];
  return c == ' ' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<std::string> edit_targets_in_place(std::string_view text, const Targets& targets) {
  if (!is_valid_utf8(text)) return std::nullopt;
  YamlLines lines = cut_yaml_lines(text);
  std::string_view eol = file_line_end(text);
  std::string replacement = render_targets_line(targets);
  TopKeyLine found = yaml_top_key_line(lines, "targets");
  if (found.found == TopKeyLine::Found::Several) return std::nullopt;
  if (found.found == TopKeyLine::Found::One) {
    // The block runs from the key line up to, but not including, this index. The 8 characters cut
    // from the key line below are "targets:".
    std::size_t end = yaml_top_block_end(lines, found.index);
    // A comment the user wrote on the key line stays on it.
    replacement += yaml_trailing_comment(line_text(lines[found.index]).substr(8));
    // Uses the ending of the block's last line, because that is where the replaced text stopped.
    replacement += line_end_of(lines[end - 1]);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found.index),
                lines.begin() + static_cast<std::ptrdiff_t>(end));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(found.index), std::move(replacement));
    return join_yaml_lines(lines);
  }
  replacement += eol;
  // With none of these keys present, the new line goes to the top of the file.
  std::size_t at = after_block_of(lines, {"lang", "title", "id", "format"}).value_or(0);
  insert_lines(lines, eol, at, std::span<const std::string>(&replacement, 1));
  return join_yaml_lines(lines);
}

// Fields come out in the order of new_fields. Unchanged one-line fields keep their original text,
// others are rendered again, and blank lines inside the old block are not carried over.
std::optional<std::string> edit_fields_in_place(std::string_view text, const FieldsMap& old_fields,
                                                const FieldsMap& new_fields) {
  if (!is_valid_utf8(text)) return std::nullopt;
  YamlLines lines = cut_yaml_lines(text);
  const std::string eol(file_line_end(text));
  TopKeyLine found = yaml_top_key_line(lines, "fields");
  if (found.found == TopKeyLine::Found::Several) return std::nullopt;

  YamlLines old_block;
  std::string key_line = "fields:";
  std::size_t at = 0, end = 0;
  if (found.found == TopKeyLine::Found::One) {
    at = found.index;
    end = yaml_top_block_end(lines, at);
    old_block.assign(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                     lines.begin() + static_cast<std::ptrdiff_t>(end));
    // The 7 characters cut off are "fields:"; a comment behind them is kept on the new key line.
    key_line += yaml_trailing_comment(line_text(lines[at]).substr(7));
  }
  key_line += eol;

  // Field lines of the old block: the shallowest content lines.
  std::size_t field_indent = std::string::npos;
  // Deeper lines belong to a field's nested value. Without any content line the indent stays npos,
  // which is harmless because line_key then returns before using it.
  for (const auto& l : old_block)
    if (!is_blank_line(l) && !is_comment_line(l)) field_indent = std::min(field_indent, leading_spaces(l));
  auto line_key = [&](std::string_view l) -> std::optional<std::string> {
    if (is_blank_line(l) || is_comment_line(l) || leading_spaces(l) != field_indent) return std::nullopt;
    std::string_view rest = line_text(l).substr(field_indent);
    return std::string(trim_white(rest.substr(0, rest.find(':'))));
  };
  // Comments travel with the field line below them.
  std::vector<std::pair<std::string, std::vector<std::string>>> comments_of;  // field key -> comments
  std::vector<std::string> pending, orphan_comments;
  // Nested lines are neither comments nor keys, so a comment inside a nested value waits for the
  // next field line.
  for (const auto& l : old_block) {
    if (is_comment_line(l)) {
      pending.push_back(std::string(line_text(l)));
    } else if (auto k = line_key(l)) {
      comments_of.emplace_back(*k, std::move(pending));
      // A moved-from vector has no guaranteed content, so it is cleared before it collects again.
      pending.clear();
    }
  }
  std::vector<std::string> trailing_comments = std::move(pending);

  YamlLines block{key_line};
  // Marks each comment group once it is written, so none appears twice and the leftovers can be
  // found afterwards.
  std::vector<bool> comments_used(comments_of.size(), false);
  for (const auto& [key, value] : new_fields) {
    for (std::size_t i = 0; i < comments_of.size(); ++i)
      if (!comments_used[i] && comments_of[i].first == key) {
        comments_used[i] = true;
        for (const auto& c : comments_of[i].second) block.push_back(c + eol);
        break;
      }
    const PlainValue* old = find_field(old_fields, key);
    bool kept = false;
    // Reusing the old line keeps the user's own spelling, spacing and trailing comment, which
    // rendering would lose.
    if (old && *old == value) {
      for (std::size_t i = 0; i < old_block.size(); ++i) {
        if (!is_field_key_line(old_block[i], key)) continue;
        // A field whose value continues on deeper lines cannot be kept by copying one line, so it
        // is rendered in flow form instead.
        bool deeper_next = i + 1 < old_block.size() && !is_blank_line(old_block[i + 1]) &&
                           leading_spaces(old_block[i + 1]) > leading_spaces(old_block[i]);
        if (!deeper_next) {
          block.push_back(std::string(line_text(old_block[i])) + eol);
          kept = true;
        }
        break;
      }
    }
    if (!kept) block.push_back("  " + yaml_text_scalar(key) + ": " + render_field_def_flow(value, true) + eol);
  }
  // Comments of removed or renamed fields are kept and moved below the last field.
  for (std::size_t i = 0; i < comments_of.size(); ++i)
    if (!comments_used[i])
      for (const auto& c : comments_of[i].second) block.push_back(c + eol);
  for (const auto& c : trailing_comments) block.push_back(c + eol);

  if (found.found == TopKeyLine::Found::One) {
    // Both positions were taken from the unchanged lines, so the erase must come first; the insert
    // then starts where the old block began.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.begin() + static_cast<std::ptrdiff_t>(end));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
  } else {
    // Unlike targets, a new fields block goes to the end of the file when none of these keys is
    // found.
    std::size_t pos = after_block_of(lines, {"plotlines", "statuses", "labels", "targets", "lang", "title", "id"})
                          .value_or(lines.size());
    insert_lines(lines, eol, pos, block);
  }
  return join_yaml_lines(lines);
}

}  // namespace vorin
