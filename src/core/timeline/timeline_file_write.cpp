/*
 * Writes a changed event list back to `timeline.yaml` while disturbing as little handwritten text
 * as it can. Saving tries three ways in turn: edit only the lines of the one event, replace only
 * the `events` list, or render the whole file anew. The first two count only if their text reads
 * back equal to the file in memory, which must therefore already hold the change. A removal also
 * yields the event's old text, so that it can be restored.
 */
#include "core/timeline/timeline_file_write.hpp"

#include "base/utf8.hpp"
#include "core/files/project_files.hpp"
#include "core/values/plain_value_yaml.hpp"
#include "core/project/project_state.hpp"
#include "core/yaml_edit/yaml_lines.hpp"
#include "core/yaml_edit/yaml_merge.hpp"
#include "core/yaml_edit/yaml_trailing_comment.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

using Lines = YamlLines;

std::string without_break(std::string_view line) { return std::string(line_text(line)); }

// The key must start in column zero, and a space, tab or line break must follow its colon, or the
// line must end there; "events:x" is no header.
bool is_header(std::string_view line) {
  if (line.substr(0, 7) != "events:") return false;
  return line.size() == 7 || line[7] == ' ' || line[7] == '\t' || line[7] == '\r' || line[7] == '\n';
}

// The header's value and its comment part (kept by the header's rewrites).
std::pair<std::string, std::string> split_comment(std::string_view value) {
  const std::string_view comment = yaml_trailing_comment(value);
  return {std::string(value.substr(0, value.size() - comment.size())), std::string(comment)};
}

// The line of the `events` key: none when missing; nothing at all when it stands twice.
std::optional<std::optional<std::size_t>> find_events_header(const Lines& lines) {
  std::optional<std::size_t> header;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (is_header(lines[i])) {
      if (header) return std::nullopt;
      header = i;
    }
  return header;
}

// The lines of one list item, from its dash to its last line with content. Blank and comment lines
// after that stay outside, so removing the item leaves them in place.
struct Span {
  std::size_t first = 0;
  std::size_t last = 0;  // inclusive
  std::string id;
};

// Takes off at most `indent` spaces, so a comment line indented less loses only what it has. With
// an indent of 2, "    title: A" becomes "  title: A", and the item can be read as a list of its
// own.
std::string dedent(const Lines& lines, std::size_t first, std::size_t last, std::size_t indent) {
  std::string out;
  for (std::size_t i = first; i <= last; ++i) {
    const std::string line = without_break(lines[i]);
    out += line.substr(std::min(indent, leading_spaces(line))) + "\n";
  }
  return out;
}

void indent_into(Lines& out, std::string_view block, std::size_t indent, std::string_view eol) {
  for (const std::string& line : cut_yaml_lines(block)) out.push_back(std::string(indent, ' ') + without_break(line) + std::string(eol));
}

// The guard behind both partial edits: text that fails to parse, or that differs in an event or a
// handwritten key, is rejected and the next way is tried.
bool same_as(std::string_view text, const TimelineFile& file) {
  auto read = read_timeline_file(text);
  return read && *read == file;
}

}  // namespace

std::string render_timeline_event(const TimelineEvent& e) {
  std::string body;
  append_yaml_block_entry(body, "id", e.id, 2);
  append_yaml_block_entry(body, "title", e.title, 2);
  append_yaml_block_entry(body, "when", e.when, 2);
  // Unset, false and empty fields are left out; the reader gives the same values for missing keys,
  // so the event still reads back equal.
  if (e.when_end) append_yaml_block_entry(body, "when_end", *e.when_end, 2);
  if (e.circa) append_yaml_block_entry(body, "circa", true, 2);
  if (!e.plotlines.empty()) append_yaml_block_entry(body, "plotlines", e.plotlines, 2);
  if (!e.participants.empty()) append_yaml_block_entry(body, "participants", e.participants, 2);
  if (e.location) append_yaml_block_entry(body, "location", *e.location, 2);
  if (e.notes) append_yaml_block_entry(body, "notes", *e.notes, 2);
  if (e.is_memory) append_yaml_block_entry(body, "is_memory", true, 2);
  for (const auto& [key, value] : e.other) append_yaml_block_entry(body, key, value, 2);
  // Each entry was written with two leading spaces, so replacing the first one turns "  id: x"
  // into "- id: x" and makes the block a list item.
  body[0] = '-';
  return body;
}

std::string render_timeline_file(const TimelineFile& file) {
  std::string out;
  if (file.events.empty()) {
    out = "events: []\n";
  } else {
    out = "events:\n";
    for (const TimelineEvent& e : file.events) {
      Lines lines;
      indent_into(lines, render_timeline_event(e), 2, "\n");
      out += join_yaml_lines(lines);
    }
  }
  for (const auto& [key, value] : file.other) append_yaml_block_entry(out, key, value, 0);
  return out;
}

// Finds the lines of each event and applies the change to them alone. It gives up with nothing on
// any layout it cannot follow line by line, such as a filled list in brackets, and leaves the work
// to the coarser rewrites.
std::optional<MergedTimeline> merge_timeline_yaml(std::string_view text, const TimelineChange& change) {
  if (!is_valid_utf8(text)) return std::nullopt;
  Lines lines = cut_yaml_lines(text);
  // Added lines take the line ending of the first line, so a CRLF file stays CRLF.
  const std::string eol = !lines.empty() && lines[0].ends_with("\r\n") ? "\r\n" : "\n";
  const auto found = find_events_header(lines);
  if (!found) return std::nullopt;
  const std::optional<std::size_t> header = *found;
  std::size_t item_indent = 2;
  std::vector<Span> spans;
  std::string comment;
  bool flow_empty = false;
  if (header) {
    // Seven is the length of "events:". After it only nothing or an empty "[]" is accepted, with a
    // comment if there is one.
    const auto [value, note] = split_comment(without_break(lines[*header]).substr(7));
    comment = note;
    const std::string v(trim_white_space(value));
    if (v == "[]") flow_empty = true;
    else if (!v.empty()) return std::nullopt;
    std::optional<std::size_t> found_indent;
    for (std::size_t i = *header + 1; i < lines.size() && !flow_empty; ++i) {
      const std::string line = without_break(lines[i]);
      const std::string_view trimmed = trim_white_space(line);
      // Skipped lines do not extend an item by themselves; those between two content lines of one
      // item fall inside its span when the later line moves its end.
      if (trimmed.empty() || trimmed.starts_with("#")) continue;
      const std::size_t indent = leading_spaces(line);
      const std::string_view content = std::string_view(line).substr(indent);
      const bool item = content.starts_with("- ") || content == "-";
      // A list may stand at the same indent as its key, so in column zero only a line without a
      // dash ends it.
      if (indent == 0 && !item) break;
      // The first dash sets the indent for the list. A deeper dash, as in a nested list of
      // participants, belongs to the current item.
      if (item && (!found_indent || indent == *found_indent)) {
        if (!found_indent) found_indent = indent;
        spans.push_back({i, i, ""});
        continue;
      }
      // With items at indent 2, these checks refuse content before the first dash, a dash at 0 or
      // 1, and other text at 1 or 2, since none of it can be assigned to an item with certainty.
      if (!found_indent) return std::nullopt;
      if (item && indent < *found_indent) return std::nullopt;
      if (!item && indent >= 1 && indent <= *found_indent) return std::nullopt;
      spans.back().last = i;
    }
    if (found_indent) item_indent = *found_indent;
    for (Span& span : spans) {
      // Each item is parsed alone to get its id, so quoting and key order do not matter.
      auto events = read_timeline_event_list(dedent(lines, span.first, span.last, item_indent));
      if (!events || events->size() != 1) return std::nullopt;
      span.id = (*events)[0].id;
    }
  }
  // If an id stands twice the first item is taken, as in the commands' own search.
  auto find_span = [&](const std::string& id) -> const Span* {
    for (const Span& s : spans)
      if (s.id == id) return &s;
    return nullptr;
  };
  MergedTimeline merged;
  auto insert_block = [&](std::size_t position, std::string_view block) {
    Lines added;
    indent_into(added, block, item_indent, eol);
    // Without an `events` key the list goes to the end of the file. The last line may lack its
    // break, and the new key would otherwise run on from it.
    if (!header) {
      if (!lines.empty() && !lines.back().ends_with("\n")) lines.back() += eol;
      lines.push_back("events:" + eol);
      lines.insert(lines.end(), added.begin(), added.end());
      return;
    }
    std::size_t at = 0;
    // With three items, position 1 inserts before the second, and position 3 goes right after the
    // third's last content line, ahead of any trailing comments.
    if (position < spans.size()) {
      at = spans[position].first;
    } else {
      at = spans.empty() ? *header + 1 : spans.back().last + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    // The header may have read "events: []", which cannot be followed by block items, so it is
    // rewritten with its comment kept. The insertion was below it, so its index still holds.
    if (spans.empty()) lines[*header] = "events:" + comment + eol;
  };
  if (const auto* append = std::get_if<TimelineAppend>(&change)) {
    insert_block(spans.size(), render_timeline_event(append->event));
  } else if (const auto* insert = std::get_if<TimelineInsertText>(&change)) {
    insert_block(insert->position, insert->text);
  } else if (const auto* remove = std::get_if<TimelineRemove>(&change)) {
    const Span* span = find_span(remove->id);
    if (!span) return std::nullopt;
    // The text must be copied before its lines are erased; it is what restore later inserts.
    merged.removed_block = dedent(lines, span->first, span->last, item_indent);
    const bool only = spans.size() == 1;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span->first),
                lines.begin() + static_cast<std::ptrdiff_t>(span->last + 1));
    // Removing the last item would leave a bare key, so the empty list is written out.
    if (only) lines[*header] = "events: []" + comment + eol;
  } else if (const auto* replace = std::get_if<TimelineReplace>(&change)) {
    const Span* span = find_span(replace->event.id);
    if (!span) return std::nullopt;
    // Key by key: only the owned keys that changed are rewritten; comments
    // and keys written by hand stay where they are.
    static const std::vector<std::string> owned(std::begin(kTimelineEventKeys), std::end(kTimelineEventKeys));
    const YamlLines old_item(lines.begin() + static_cast<std::ptrdiff_t>(span->first),
                             lines.begin() + static_cast<std::ptrdiff_t>(span->last + 1));
    auto block = yaml_merge_item(old_item, item_indent, render_timeline_event(replace->event), owned, eol);
    if (!block) return std::nullopt;
    // The merged block may have more or fewer lines than the old one, so the old lines are erased
    // and the new ones inserted at the same index.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span->first),
                lines.begin() + static_cast<std::ptrdiff_t>(span->last + 1));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(span->first), block->begin(), block->end());
  }
  merged.text = join_yaml_lines(lines);
  return merged;
}

// Keeps the text before and after the list as it stands but renders every event afresh, so
// comments among the events are lost. It needs an `events` key already in the text.
std::optional<std::string> rewrite_events_list(std::string_view text, const std::vector<TimelineEvent>& events) {
  if (!is_valid_utf8(text)) return std::nullopt;
  const Lines lines = cut_yaml_lines(text);
  const std::string eol = !lines.empty() && lines[0].ends_with("\r\n") ? "\r\n" : "\n";
  const auto found = find_events_header(lines);
  if (!found) return std::nullopt;
  const std::optional<std::size_t> header = *found;
  if (!header) return std::nullopt;
  std::size_t last = *header;
  for (std::size_t i = *header + 1; i < lines.size(); ++i) {
    const std::string line = without_break(lines[i]);
    if (trim_white_space(line).empty()) continue;
    // Indented lines and closing brackets still belong to the old value, so a bracketed list
    // spread over several lines is replaced whole. Blank lines do not move the end, so those
    // before the next key survive.
    if (line[0] != ' ' && line[0] != '\t' && line[0] != ']' && line[0] != '}') break;
    last = i;
  }
  // The header's comment is carried over only when the value ends on that line; otherwise the
  // header may hold part of the old value.
  const std::string comment = last == *header ? split_comment(without_break(lines[*header]).substr(7)).second : "";
  Lines out(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(*header));
  if (events.empty()) {
    out.push_back("events: []" + comment + eol);
  } else {
    out.push_back("events:" + comment + eol);
    for (const TimelineEvent& e : events) indent_into(out, render_timeline_event(e), 2, eol);
  }
  out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(last + 1), lines.end());
  return join_yaml_lines(out);
}

// Answers the removed event's text for a removal and nothing for other changes.
Result<std::optional<std::string>> save_timeline_events(ProjectState& state, const TimelineFile& file,
                                                        const TimelineChange& change) {
  const std::string text = TRY(project_files_read_opt(state.files, kTimelineFileName)).value_or("");
  const auto* removal = std::get_if<TimelineRemove>(&change);
  std::optional<std::string> removed;
  std::optional<std::string> out;
  if (auto merged = merge_timeline_yaml(text, change); merged && same_as(merged->text, file)) {
    out = std::move(merged->text);
    removed = std::move(merged->removed_block);
  }
  // Used when the line edit failed and gave no block. The event is already gone from `file`, so it
  // is rendered from the stored copy, which must happen before the new text is written.
  auto removed_from_disk = [&]() -> Status {
    auto loaded = TRY(load_timeline_events(state));
    if (!loaded) return AppError::invalid("timeline.yaml could not be read (" + loaded.error().text() + ")");
    for (const TimelineEvent& e : loaded->events)
      if (e.id == removal->id) removed = render_timeline_event(e);
    return {};
  };
  if (!out) {
    if (removal) (void)removed_from_disk();
    if (auto rewritten = rewrite_events_list(text, file.events); rewritten && same_as(*rewritten, file)) out = rewritten;
  }
  if (!out) {
    if (removal) TRY(removed_from_disk());
    out = render_timeline_file(file);
  }
  // Text that comes out identical is not written.
  if (*out != text) TRY(project_files_write_recorded(state.files, kTimelineFileName, *out));
  return removed;
}

}  // namespace vorin
