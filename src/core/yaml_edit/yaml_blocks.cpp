/*
 * Splits YAML lines by their indentation, without parsing the values. The first content line fixes
 * the indent of the level; in both splits a content line at that indent starts a part and a deeper
 * one continues it, apart from lists written at their key's own indent. In a mapping, blank and
 * comment lines wait in a pending list until the next content line shows which block they belong
 * to. A shape that does not fit gives none, so callers can fall back to another way of writing.
 */
#include "core/yaml_edit/yaml_blocks.hpp"

namespace vorin {
namespace {

// Leading spaces of the first line that is neither blank nor a comment.
std::optional<std::size_t> first_content_indent(const YamlLines& lines) {
  for (const auto& l : lines)
    if (!is_blank_line(l) && !is_comment_line(l)) return leading_spaces(l);
  return std::nullopt;
}

// A key line with nothing after its colon but a comment: a block value follows.
bool opens_block_value(std::string_view line) {
  std::string_view rest = line_text(line);
  // Without a colon, find gives npos and npos + 1 wraps to 0, so the whole text stays and the
  // answer is no.
  rest = trim_white(rest.substr(std::min(rest.size(), rest.find(':') + 1)));
  return rest.empty() || rest.starts_with('#');
}

}  // namespace

std::optional<YamlBlocks> split_yaml_blocks(const YamlLines& lines) {
  YamlBlocks out;
  auto indent = first_content_indent(lines);
  if (indent) out.indent = *indent;
  if (!indent) {
    out.trailing = lines;
    return out;
  }
  YamlLines pending;
  // The current block's value is a sequence written at the key's own indent.
  bool compact_list = false;
  for (const auto& l : lines) {
    if (is_blank_line(l) || is_comment_line(l)) {
      // A deeper comment right after the block's lines belongs to its value. Once another line is
      // waiting, the comment has to wait too, or the order of the lines would change.
      if (is_comment_line(l) && leading_spaces(l) > out.indent && !out.blocks.empty() &&
          pending.empty())
        out.blocks.back().lines.push_back(l);
      else
        pending.push_back(l);
      continue;
    }
    std::size_t ind = leading_spaces(l);
    // With "aliases:", "- Bob" and "- Robert" all at one indent, "- Bob" joins because the block
    // is still just its opening key line; compact_list then admits "- Robert", when the block
    // already has two lines.
    if (ind == out.indent && !out.blocks.empty() && is_yaml_item_start(l, ind) &&
        (compact_list || (out.blocks.back().lines.size() == 1 && opens_block_value(out.blocks.back().lines[0])))) {
      compact_list = true;
      auto& target = out.blocks.back().lines;
      target.insert(target.end(), pending.begin(), pending.end());
      pending.clear();
      target.push_back(l);
      continue;
    }
    if (ind == out.indent) {
      compact_list = false;
      std::string_view rest = line_text(l).substr(ind);
      // The key is the raw text before the first colon, so quotes stay part of it.
      std::string_view key = trim_white(rest.substr(0, rest.find(':')));
      if (key.empty() || key[0] == '-' || key[0] == '{' || key[0] == '[') return std::nullopt;
      YamlBlock block;
      block.key = std::string(key);
      block.leading = std::move(pending);
      pending.clear();
      block.lines.push_back(l);
      out.blocks.push_back(std::move(block));
    } else if (ind < out.indent || out.blocks.empty()) {
      return std::nullopt;
    } else {
      auto& target = out.blocks.back().lines;
      target.insert(target.end(), pending.begin(), pending.end());
      pending.clear();
      target.push_back(l);
    }
  }
  out.trailing = std::move(pending);
  return out;
}

bool is_yaml_item_start(std::string_view line, std::size_t indent) {
  if (leading_spaces(line) != indent) return false;
  // The blank after the dash matters: "-5" and "---" start no item.
  std::string_view rest = line_text(line).substr(indent);
  return trim_blanks(rest) == "-" || rest.starts_with("- ");
}

std::optional<YamlItems> split_yaml_items(const YamlLines& lines) {
  YamlItems out;
  auto indent = first_content_indent(lines);
  if (!indent) return std::nullopt;
  out.indent = *indent;
  for (const auto& l : lines) {
    if (is_blank_line(l) || is_comment_line(l)) {
      (out.items.empty() ? out.leading : out.items.back()).push_back(l);
      continue;
    }
    if (is_yaml_item_start(l, out.indent)) {
      out.items.push_back(YamlLines{l});
    } else if (!out.items.empty() && leading_spaces(l) > out.indent) {
      out.items.back().push_back(l);
    } else {
      return std::nullopt;
    }
  }
  if (out.items.empty()) return std::nullopt;
  return out;
}

}  // namespace vorin
