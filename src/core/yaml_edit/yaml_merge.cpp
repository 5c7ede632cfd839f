/*
 * Merges freshly written YAML into an existing text so that the old formatting, comments and
 * foreign keys survive. Both texts are split into one block per key; blocks of equal value keep
 * their old lines, and changed ones go to the list merge, to a nested mapping merge or to plain
 * replacement, depending on the rule for their key. The list merge pairs old and new items and
 * merges a pair through yaml_merge_item, which turns the item into a mapping and calls
 * yaml_merge_mapping again. A step that meets a shape it cannot handle gives none, and its caller
 * then takes the next simpler way or gives none itself.
 */
#include "core/yaml_edit/yaml_merge.hpp"

#include <algorithm>

#include "core/values/plain_value_yaml.hpp"
#include "core/yaml_edit/yaml_blocks.hpp"
#include "core/yaml_edit/yaml_merge_values.hpp"
#include "core/yaml_edit/yaml_trailing_comment.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_to_json.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace vorin {
namespace {

bool contains(const std::vector<std::string>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The pointer leads into the caller's vector and is null when no rule names the key.
const MergeRule* find_rule(const std::vector<MergeRule>& rules, std::string_view key) {
  for (const auto& s : rules)
    if (s.key == key) return &s;
  return nullptr;
}

std::string join_text(const YamlLines& lines) { return join_yaml_lines(lines); }

// The text after the key line's first colon (the value part), without the line end.
std::string_view after_colon(std::string_view line) {
  std::string_view text = line_text(line);
  std::size_t colon = text.find(':');
  return colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
}

std::string_view key_line_comment(std::string_view line) {
  return yaml_trailing_comment(after_colon(line));
}

// Nothing after the colon but an optional comment.
bool is_block_key_line(std::string_view line) {
  std::string_view rest = after_colon(line);
  std::string_view comment = yaml_trailing_comment(rest);
  // The comment is the tail of rest, so cutting off its length leaves the value part.
  return trim_white(rest.substr(0, rest.size() - comment.size())).empty();
}

std::string reindent_line(std::string_view line, std::size_t from, std::size_t to,
                          std::string_view eol) {
  std::string_view text = line_text(line);
  std::string out;
  if (to >= from) {
    // A blank line gets no added spaces, or it would end up as trailing white space.
    if (!trim_blanks(text).empty()) out.append(to - from, ' ');
    out += text;
  } else {
    // A line may stand further left than the rest, such as a comment. With from 4 and to 2, a line
    // with one leading space loses just that one and no text is cut.
    std::size_t drop = std::min(from - to, leading_spaces(text));
    out += text.substr(drop);
  }
  out += eol;
  return out;
}

void emit(YamlLines& out, const YamlLines& lines, std::string_view eol) {
  for (const auto& l : lines) out.push_back(with_line_end(l, eol));
}

void emit_reindented(YamlLines& out, const YamlLines& lines, std::size_t from, std::size_t to,
                     std::string_view eol) {
  for (const auto& l : lines) out.push_back(reindent_line(l, from, to, eol));
}

// An item's lines read as a mapping: "- " becomes two spaces, a lone "-" line goes.
YamlLines item_as_mapping(const YamlLines& item, std::size_t indent, bool& dash_alone) {
  YamlLines lines;
  std::size_t first = 0;
  while (first < item.size() && !is_yaml_item_start(item[first], indent)) ++first;
  dash_alone = first < item.size() && trim_blanks(line_text(item[first]).substr(indent)) == "-";
  for (std::size_t i = 0; i < item.size(); ++i) {
    if (i == first) {
      // With the dash line left out, index first in the result is the line that followed it;
      // yaml_merge_item relies on this.
      if (dash_alone) continue;
      std::string l = item[i];
      // Replacing the dash keeps the line's length: "- name: A" becomes "  name: A", so the first
      // key lines up with the item's other keys and the split sees them at one indent.
      l[indent] = ' ';
      lines.push_back(std::move(l));
    } else {
      lines.push_back(item[i]);
    }
  }
  return lines;
}

std::size_t item_start_line(const YamlLines& item, std::size_t indent) {
  // Comments may stand above the dash line, so it is not taken to be the first one. The result is
  // item.size() when no line starts the item.
  std::size_t first = 0;
  while (first < item.size() && !is_yaml_item_start(item[first], indent)) ++first;
  return first;
}

bool single_content_line(const YamlLines& item, std::size_t indent) {
  std::size_t content = 0;
  for (const auto& l : item)
    if (!is_blank_line(l) && !is_comment_line(l)) ++content;
  return content == 1 && item_start_line(item, indent) < item.size();
}

bool is_flow_item_line(std::string_view line, std::size_t indent) {
  return line_text(line).substr(std::min(indent, line.size())).starts_with("- {");
}

// A one-line flow mapping item ("- { name: A, days: 3 }") written as a block
// item, its keys in their order; none for anything else.
std::optional<std::string> flow_item_as_block(std::string_view line) {
  auto node = read_yaml(trim_blanks(line_text(line)));
  if (!node || !node->is_sequence() || node->items.size() != 1 || !node->items[0].is_mapping()) return std::nullopt;
  nlohmann::ordered_json mapping = nlohmann::ordered_json::object();
  for (const YamlEntry& entry : node->items[0].entries) {
    // A key that is no scalar, or one that appears twice, cannot be carried over into the JSON
    // object without loss, so the item is left alone.
    if (!entry.key.is_scalar() || mapping.contains(entry.key.text)) return std::nullopt;
    auto value = yaml_to_json(entry.value);
    if (!value) return std::nullopt;
    mapping[entry.key.text] = ordered_plain_value(*value);
  }
  std::string block;
  // The first line gets the dash and later ones two spaces: { name: A, days: 3 } gives "- name: A"
  // and "  days: 3".
  for (const YamlLines& lines = cut_yaml_lines(yaml_block_mapping(mapping, 0)); const std::string& l : lines)
    block += (block.empty() ? "- " : "  ") + l;
  return block;
}

// Matches new items to old ones by identity, then by position when both lists
// have as many items.
std::vector<int> match_items(const std::vector<std::optional<MergeItemValue>>& olds,
                             const std::vector<std::optional<MergeItemValue>>& news) {
  // Entries hold the index of the old item, or -1 for a new item without a partner.
  std::vector<int> match(news.size(), -1);
  std::vector<bool> used(olds.size(), false);
  // Two items without a name compare equal here, so nameless items pair up in their order.
  auto identity = [](const std::optional<MergeItemValue>& v) -> std::optional<std::string> {
    return v ? v->name : std::nullopt;
  };
  for (std::size_t n = 0; n < news.size(); ++n)
    for (std::size_t o = 0; o < olds.size(); ++o)
      if (!used[o] && identity(olds[o]) == identity(news[n])) {
        match[n] = static_cast<int>(o);
        used[o] = true;
        break;
      }
  // Equal length suggests an edit in place: old A, B and new A, C pair C with B. For old A, B and
  // new B, C, B has already taken place 1, so C stays without a partner.
  if (olds.size() == news.size())
    for (std::size_t n = 0; n < news.size(); ++n)
      if (match[n] < 0 && !used[n]) {
        match[n] = static_cast<int>(n);
        used[n] = true;
      }
  return match;
}

// The list merge of one block; none when the block is to be handled as a
// changed value without entry.
std::optional<YamlLines> merge_list_block(const YamlBlock& old_block, std::size_t old_base,
                                          const YamlBlock& new_block, std::size_t new_base,
                                          const MergeRule& rule, std::string_view eol) {
  if (!is_block_key_line(new_block.lines.front())) return std::nullopt;
  // Only the lines below the key go to the item split; the key line would be refused as content
  // that starts no item.
  YamlLines new_rest(new_block.lines.begin() + 1, new_block.lines.end());
  auto new_items = split_yaml_items(new_rest);
  if (!new_items) return std::nullopt;
  std::vector<std::optional<MergeItemValue>> new_values;
  std::vector<YamlLines> new_maps;
  for (const auto& item : new_items->items) {
    bool dash = false;
    YamlLines as_map = item_as_mapping(item, new_items->indent, dash);
    new_values.push_back(yaml_merge_item_value(join_text(item), rule.managed, true));
    new_maps.push_back(std::move(as_map));
  }
  YamlLines out;
  const std::string& old_key_line = old_block.lines.front();
  if (is_block_key_line(old_key_line)) {
    YamlLines old_rest(old_block.lines.begin() + 1, old_block.lines.end());
    auto old_items = split_yaml_items(old_rest);
    if (!old_items) return std::nullopt;
    std::vector<std::optional<MergeItemValue>> old_values;
    for (const auto& item : old_items->items)
      old_values.push_back(yaml_merge_item_value(join_text(item), rule.managed, true));
    std::vector<int> match = match_items(old_values, new_values);
    // Old and new items may stand at different depths, so each indent goes with the lines of its
    // own side.
    const std::size_t oi = old_items->indent, ni = new_items->indent;
    out.push_back(with_line_end(old_key_line, eol));
    emit(out, old_items->leading, eol);
    // The new list decides the order and the number of items. An old item that no new one matched
    // is not visited and so disappears.
    for (std::size_t n = 0; n < new_items->items.size(); ++n) {
      const YamlLines& new_item = new_items->items[n];
      std::optional<YamlLines> written;
      if (match[n] >= 0) {
        const YamlLines& old_item = old_items->items[static_cast<std::size_t>(match[n])];
        const auto& ov = old_values[static_cast<std::size_t>(match[n])];
        const auto& nv = new_values[n];
        std::size_t old_start = item_start_line(old_item, oi);
        bool old_flow = single_content_line(old_item, oi) && is_flow_item_line(old_item[old_start], oi);
        // The managed part of the old item already equals the new item, so its old lines are
        // copied with their unmanaged keys, comments and spacing.
        if (ov && nv && ov->is_mapping && nv->is_mapping && ov->canonical_managed == nv->canonical) {
          YamlLines kept;
          emit(kept, old_item, eol);
          written = std::move(kept);
        } else if (old_flow && single_content_line(new_item, ni)) {
          // A flow item stays on one line: the new line is taken, extended by the old item's
          // unmanaged entries and its trailing comment. If that fails, written stays empty and the
          // new lines are used below.
          std::string_view comment = yaml_trailing_comment(line_text(old_item[old_start]));
          auto line = yaml_extend_flow_item(
              line_text(new_item[item_start_line(new_item, ni)]).substr(ni), oi,
              ov ? ov->unmanaged_json : std::vector<std::pair<std::string, std::string>>{},
              comment, eol);
          if (line) {
            YamlLines lines;
            // Comment and blank lines above the dash belong to the old item and have to be written
            // before the new line.
            for (std::size_t i = 0; i < old_start; ++i) lines.push_back(with_line_end(old_item[i], eol));
            lines.push_back(*line);
            written = std::move(lines);
          }
        } else if (!old_flow) {
          // A block item keeps its lines and its own keys also when the new one is written in flow style.
          std::optional<std::string> block;
          if (single_content_line(new_item, ni) && is_flow_item_line(new_item[item_start_line(new_item, ni)], ni))
            block = flow_item_as_block(new_item[item_start_line(new_item, ni)]);
          // If the flow item cannot be turned into block form, its original text is passed on and
          // yaml_merge_item decides whether it can use it.
          written = yaml_merge_item(old_item, oi, block ? *block : join_text(new_item), rule.managed, eol);
        }
      }
      // Reached by items without a partner and by pairs whose merge gave none. The new lines are
      // moved from the new list's indent to the old one's.
      if (!written) {
        YamlLines lines;
        emit_reindented(lines, new_item, ni, oi, eol);
        written = std::move(lines);
      }
      out.insert(out.end(), written->begin(), written->end());
    }
    return out;
  }
  // The old value is a flow list on the key line.
  std::string_view old_after = after_colon(old_key_line);
  std::string_view comment = yaml_trailing_comment(old_after);
  std::string_view flow = trim_white(old_after.substr(0, old_after.size() - comment.size()));
  // Anything but a flow list, such as a plain scalar, has no items to pair, so the caller replaces
  // the value.
  if (!flow.starts_with('[')) return std::nullopt;
  auto old_values_list = yaml_flow_list_items(flow, rule.managed);
  if (!old_values_list) return std::nullopt;
  std::vector<std::optional<MergeItemValue>> old_values(old_values_list->begin(),
                                                         old_values_list->end());
  std::vector<int> match = match_items(old_values, new_values);
  // The flow list moves from the key line to lines of its own. The key line is therefore built
  // again without the value, but with its old comment.
  std::string key_line(old_base, ' ');
  key_line += old_block.key;
  key_line += ':';
  key_line += comment;
  key_line += eol;
  out.push_back(std::move(key_line));
  const std::size_t ni = new_items->indent;
  // Items keep their distance from the key: with ni 2, new_base 0 and old_base 4 they go to column
  // 6, which is also where emit_reindented puts the others.
  const std::size_t target = ni - new_base + old_base;
  for (std::size_t n = 0; n < new_items->items.size(); ++n) {
    const YamlLines& new_item = new_items->items[n];
    if (match[n] >= 0 && single_content_line(new_item, ni)) {
      const auto& ov = old_values[static_cast<std::size_t>(match[n])];
      if (ov && ov->is_mapping) {
        // Entries inside the old flow list have no comment of their own to hand on, as the key
        // line already took the one at its end.
        auto line = yaml_extend_flow_item(line_text(new_item[item_start_line(new_item, ni)]).substr(ni),
                                          target, ov->unmanaged_json, "", eol);
        if (line) {
          out.push_back(*line);
          continue;
        }
      }
    }
    emit_reindented(out, new_item, new_base, old_base, eol);
  }
  return out;
}

void write_changed_value(YamlLines& out, const YamlBlock& old_block, std::size_t old_base,
                         const YamlBlock& new_block, std::size_t new_base, std::string_view eol) {
  // With one line on both sides the old comment still fits the value, so old "days: 3 # est" and
  // new "days: 5" keep "# est". A value over several lines is replaced as a whole.
  if (old_block.lines.size() == 1 && new_block.lines.size() == 1) {
    std::string line = reindent_line(new_block.lines.front(), new_base, old_base, eol);
    std::string_view old_comment = key_line_comment(old_block.lines.front());
    std::string_view new_comment = key_line_comment(new_block.lines.front());
    std::string_view old_rest = after_colon(old_block.lines.front());
    bool old_has_value = !trim_white(old_rest.substr(0, old_rest.size() - old_comment.size())).empty();
    // The old comment is carried over only when it stood behind a value and the new line brings
    // none, so a line does not end up with two.
    if (!old_comment.empty() && old_has_value && new_comment.empty()) {
      std::string joined(line_text(line));
      joined += old_comment;
      joined += eol;
      line = std::move(joined);
    }
    out.push_back(std::move(line));
    return;
  }
  emit_reindented(out, new_block.lines, new_base, old_base, eol);
}

// The writer puts a block list's items at its key's own indentation; the block
// split wants them deeper. Shifting such lists by two spaces keeps the value.
YamlLines indent_block_sequences(const YamlLines& in) {
  // A list that has been shifted: base is its indent as written, shift the total number of spaces
  // added to its lines, outer lists included.
  struct Region {
    std::size_t base;
    std::size_t shift;
  };
  std::vector<Region> active;
  YamlLines out;
  std::string_view prev;  // the previous content line, as written
  for (const auto& line : in) {
    if (is_blank_line(line) || is_comment_line(line)) {
      out.push_back(line);
      continue;
    }
    // Regions end at a shallower line, or at a line of the same indent that starts no item, such
    // as the next key. Indents are compared as written, before any shift.
    const std::size_t ind = leading_spaces(line);
    const bool item = is_yaml_item_start(line, ind);
    while (!active.empty() && (ind < active.back().base || (ind == active.back().base && !item))) active.pop_back();
    std::size_t shift = active.empty() ? 0 : active.back().shift;
    // The first item right below its key opens a region. In "a:", "- x: 1", "  y:", "  - p", the
    // item under a shifts by 2 and the one under y by 4, so p's dash lands in column 6. Later
    // items of the list have an item or a deeper line before them, or find their region open.
    if (item && !prev.empty() && leading_spaces(prev) == ind && !is_yaml_item_start(prev, ind) &&
        is_block_key_line(prev) && (active.empty() || active.back().base != ind)) {
      shift += 2;
      active.push_back({ind, shift});
    }
    out.push_back(std::string(shift, ' ') + line);
    // The view points into the input, which does not change during the loop.
    prev = line;
  }
  return out;
}

}  // namespace

// Walks the old blocks in their order and looks for each key in the new text, then appends the new
// keys that were not used. Keys in managed belong to the new text, so their absence there means
// removal; other absent keys are kept. The result has the old indent and eol on the lines it
// writes, and is none when either side cannot be split.
std::optional<YamlLines> yaml_merge_mapping(const YamlLines& old_lines, const YamlLines& new_lines,
                                            const std::vector<std::string>& managed,
                                            const std::vector<MergeRule>& rules,
                                            std::string_view eol) {
  auto old_split = split_yaml_blocks(old_lines);
  auto new_split = split_yaml_blocks(indent_block_sequences(new_lines));
  if (!old_split || !new_split) return std::nullopt;
  // An old text without content lines keeps the default indent of 2, so its new keys are written
  // two spaces deep.
  const std::size_t ob = old_split->indent, nb = new_split->indent;
  std::vector<bool> used(new_split->blocks.size(), false);
  YamlLines out;
  for (const auto& old_block : old_split->blocks) {
    std::size_t found = new_split->blocks.size();
    // Skipping used blocks pairs repeated keys one by one instead of matching the first one twice.
    for (std::size_t i = 0; i < new_split->blocks.size(); ++i)
      if (!used[i] && new_split->blocks[i].key == old_block.key) {
        found = i;
        break;
      }
    if (found == new_split->blocks.size()) {
      // A removed managed key takes the comments above it along, since neither its leading lines
      // nor its own are written.
      if (!contains(managed, old_block.key)) {
        emit(out, old_block.leading, eol);
        emit(out, old_block.lines, eol);
      }
      continue;
    }
    used[found] = true;
    const YamlBlock& new_block = new_split->blocks[found];
    emit(out, old_block.leading, eol);
    auto old_value = yaml_snippet_canonical(join_text(old_block.lines));
    auto new_value = yaml_snippet_canonical(join_text(new_block.lines));
    // The values are compared, not the text, so a different quoting or layout in the new text does
    // not disturb the old lines. If either side cannot be read, the block counts as changed.
    if (old_value && new_value && *old_value == *new_value) {
      emit(out, old_block.lines, eol);
      continue;
    }
    const MergeRule* rule = find_rule(rules, old_block.key);
    if (rule && rule->list_of_mappings) {
      // When the list merge gives none, control falls through to write_changed_value, which puts
      // in the new block.
      if (auto merged = merge_list_block(old_block, ob, new_block, nb, *rule, eol)) {
        out.insert(out.end(), merged->begin(), merged->end());
        continue;
      }
    } else if (rule && is_block_key_line(old_block.lines.front()) &&
               is_block_key_line(new_block.lines.front()) && old_block.lines.size() > 1 &&
               new_block.lines.size() > 1) {
      YamlLines old_rest(old_block.lines.begin() + 1, old_block.lines.end());
      YamlLines new_rest(new_block.lines.begin() + 1, new_block.lines.end());
      // The key's own rule supplies the managed keys and nested rules one level down. The key line
      // is left out of both sides and written from the old text, so its comment survives.
      if (auto merged = yaml_merge_mapping(old_rest, new_rest, rule->managed, rule->nested, eol)) {
        out.push_back(with_line_end(old_block.lines.front(), eol));
        out.insert(out.end(), merged->begin(), merged->end());
        continue;
      }
    }
    write_changed_value(out, old_block, ob, new_block, nb, eol);
  }
  // New keys come after all old ones but before the old trailing comments, moved from the new
  // indent to the old one.
  for (std::size_t i = 0; i < new_split->blocks.size(); ++i) {
    if (used[i]) continue;
    emit_reindented(out, new_split->blocks[i].leading, nb, ob, eol);
    emit_reindented(out, new_split->blocks[i].lines, nb, ob, eol);
  }
  emit(out, old_split->trailing, eol);
  return out;
}

// Merges one block list item by reading both sides as mappings, merging these and putting the dash
// back. Lines above the dash are kept in front. None means that the dash has no line it could go
// on, or that a mapping could not be split; the list merge then writes the new item's lines.
std::optional<YamlLines> yaml_merge_item(const YamlLines& old_item, std::size_t item_indent,
                                         std::string_view new_item_text,
                                         const std::vector<std::string>& managed,
                                         std::string_view eol) {
  std::size_t start = item_start_line(old_item, item_indent);
  if (start >= old_item.size()) return std::nullopt;
  bool dash_alone = false;
  YamlLines old_map = item_as_mapping(old_item, item_indent, dash_alone);
  YamlLines new_lines = cut_yaml_lines(new_item_text);
  // The new text may be a list item or already a plain mapping. Just a single item is unwrapped;
  // anything else goes to the mapping split as it is.
  if (auto split = split_yaml_items(new_lines); split && split->items.size() == 1) {
    bool new_dash = false;
    YamlLines as_map = item_as_mapping(split->items.front(), split->indent, new_dash);
    new_lines = split->leading;
    new_lines.insert(new_lines.end(), as_map.begin(), as_map.end());
  }
  // Lines above the item start (comments) stay in front of it.
  YamlLines before(old_item.begin(), old_item.begin() + static_cast<std::ptrdiff_t>(start));
  // The index is the same in both cases: with a lone dash its line is gone and start is the line
  // after it, otherwise start is the dash line turned into a key line.
  YamlLines mapping(old_map.begin() + static_cast<std::ptrdiff_t>(dash_alone ? start : start),
                    old_map.end());
  // Without rules for deeper levels, a changed list or mapping inside the item is replaced by its
  // new lines.
  auto merged = yaml_merge_mapping(mapping, new_lines, managed, {}, eol);
  if (!merged) return std::nullopt;
  YamlLines out;
  emit(out, before, eol);
  if (dash_alone) {
    out.push_back(with_line_end(old_item[start], eol));
    out.insert(out.end(), merged->begin(), merged->end());
    return out;
  }
  if (merged->empty()) return std::nullopt;
  std::string_view first = (*merged)[0];
  std::string prefix(item_indent + 2, ' ');
  // The dash and its blank replace the first two columns after the item indent, so these have to
  // be spaces. Further spaces stay: "-   name: A" was read as "    name: A" and gets its old form
  // back.
  if (!first.starts_with(prefix)) return std::nullopt;
  std::string_view rest = first.substr(prefix.size());
  // A first line of nothing but spaces and number signs holds no key that could follow the dash.
  if (rest.find_first_not_of(" #\r\n") == std::string_view::npos) return std::nullopt;
  std::string line(item_indent, ' ');
  line += "- ";
  line += rest;
  out.push_back(std::move(line));
  out.insert(out.end(), merged->begin() + 1, merged->end());
  return out;
}

// Appends entries to a one-line flow item by opening its last brace: "- { id: a }" with the entry
// note and the JSON text "x" in quotes gives "- { id: a, note: "x" }". JSON values can stand in
// flow YAML as they are. The comment is added exactly as passed, without a blank before it.
std::optional<std::string> yaml_extend_flow_item(
    std::string_view new_line, std::size_t item_indent,
    const std::vector<std::pair<std::string, std::string>>& unmanaged_entries,
    std::string_view trailing_comment, std::string_view eol) {
  std::string_view text = trim_blanks(line_text(new_line));
  if (!text.starts_with("- {")) return std::nullopt;
  auto trim_end = [](std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  };
  std::string_view inner = trim_end(text.substr(3));
  // The brace has to be the last character; a line that goes on after it, for example with a
  // comment, gives none.
  if (!inner.ends_with('}')) return std::nullopt;
  inner = trim_end(inner.substr(0, inner.size() - 1));
  std::string out(item_indent, ' ');
  out += "- {";
  out += inner;
  for (const auto& [key, json] : unmanaged_entries) {
    // Such a key would need quotes or could end the entry early, so the item is refused as a whole
    // rather than written without one of its keys.
    if (key.empty() || key.find_first_of(":,{}[]#\"'") != std::string::npos) return std::nullopt;
    out += ", ";
    out += key;
    out += ": ";
    out += json;
  }
  out += " }";
  out += trailing_comment;
  out += eol;
  return out;
}

}  // namespace vorin
