/*
 * Stores compile settings in the project file while disturbing its text as little as it can.
 * compile_config_set reads the file under the lock and tries compile_block_edit, which touches the
 * lines whose settings changed. The edited text is parsed again and compared; if the edit gave up
 * or reads back differently, compile_config_rewrite builds the whole text from the record. The
 * record in memory is replaced last, from the final text, so the lock is held from the read to
 * that point.
 */
#include "core/export/compile_config_save.hpp"

#include <algorithm>
#include <vector>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/export/compile_config.hpp"
#include "core/files/project_files.hpp"
#include "core/values/plain_value_yaml.hpp"
#include "core/project/project_config_yaml.hpp"
#include "core/project/project_file.hpp"
#include "core/yaml_edit/pad_flow_braces.hpp"
#include "core/yaml_edit/yaml_lines.hpp"
#include "core/yaml_edit/yaml_top_key.hpp"
#include "core/yaml_edit/yaml_trailing_comment.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

// Must name the keys preset_entries can produce: a key missing here would be taken for a foreign
// one and carried over from the old preset beside its new value.
constexpr std::string_view kPresetKeys[] = {"scope",         "front_matter", "paragraphs", "page",       "font",
                                            "running_heads", "page_numbers", "comments",   "suggestions"};

bool is_preset_key(std::string_view key) {
  return std::find(std::begin(kPresetKeys), std::end(kPresetKeys), key) != std::end(kPresetKeys);
}

// A value word as the record's JSON form writes it ("spaced", "a5", ...).
template <class T>
PlainValue word_of(const T& value) {
  return PlainValue::parse(to_json_string(value));
}

PlainValue scope_value(const CompileScope& scope) {
  PlainValue out = PlainValue::object();
  if (std::holds_alternative<CompileScopeManuscript>(scope)) out["kind"] = "manuscript";
  if (const auto* folder = std::get_if<CompileScopeFolder>(&scope)) out = {{"kind", "folder"}, {"id", folder->id}};
  if (const auto* collection = std::get_if<CompileScopeCollection>(&scope))
    out = {{"kind", "collection"}, {"id", collection->id}};
  return out;
}

// The known keys of a preset with their values, in the order they are written.
std::vector<std::pair<std::string, PlainValue>> preset_entries(const CompilePreset& preset) {
  std::vector<std::pair<std::string, PlainValue>> out = {
      {"scope", scope_value(preset.scope)},          {"front_matter", preset.front_matter},
      {"paragraphs", word_of(preset.paragraphs)},    {"page", word_of(preset.page)},
      {"font", preset.font},                         {"running_heads", preset.running_heads},
      {"page_numbers", preset.page_numbers},
  };
  // These two are left out at `drop` and `accept`, which relies on CompilePreset starting with
  // those values, because compile_default_preset does not set them.
  if (preset.comments == CompileComments::keep) out.emplace_back("comments", word_of(preset.comments));
  if (preset.suggestions != CompileSuggestions::accept) out.emplace_back("suggestions", word_of(preset.suggestions));
  return out;
}

std::string flow_of_scope(const PlainValue& scope) {
  std::string out = "{" + yaml_flow_entry("kind", scope["kind"]);
  if (scope.contains("id")) out += ", " + yaml_flow_entry("id", scope["id"]);
  return out + "}";
}

// The pointer leads into `record` and is good as long as that record lives and is not changed;
// null means no mapping to read.
const PlainValue* compile_mapping_of(const ProjectConfig& record) {
  auto found = record.kept.find("compile");
  return found != record.kept.end() && found->second.is_object() ? &found->second : nullptr;
}

// Null stands for a preset that was not written, which callers tell apart from one written with a
// wrong type.
PlainValue old_preset_value(const ProjectConfig& record, CompileFormat format) {
  const PlainValue* mapping = compile_mapping_of(record);
  const std::string word(compile_format_word(format));
  return mapping && mapping->contains(word) ? (*mapping)[word] : PlainValue();
}

// An entry of the block: a key line and the deeper lines below it.
struct BlockEntry {
  std::string key;
  std::size_t begin = 0, end = 0;  // lines [begin, end)
};

// Blank and comment lines neither set the block's indent nor start an entry.
bool is_content_line(std::string_view line) {
  std::string_view t = trim_white(line);
  return !t.empty() && t.front() != '#';
}

// Lines [start, end) take the place of lines; `order` keeps equal edits in the order made.
struct LineEdit {
  // Equal start and end make a pure insertion before that line; an empty `lines` makes a deletion.
  std::size_t start = 0, end = 0;
  std::vector<std::string> lines;
};

// The one line that replaces an entry: the text, the old line's comment when the
// entry was one line, and the line end of its last line.
std::string replacing_line(const YamlLines& lines, const BlockEntry& entry, std::string text, std::string_view eol) {
  // An entry of several lines may hold several comments with no place on the one new line, so a
  // comment is carried over from a one-line entry alone: `last: md # draft` set to pdf keeps `#
  // draft`.
  if (entry.end - entry.begin == 1) {
    std::string_view old = line_text(lines[entry.begin]);
    const std::size_t colon = old.find(':');
    if (colon != std::string_view::npos) text += yaml_trailing_comment(old.substr(colon + 1));
  }
  // The old line end is reused, so a file of mixed line ends keeps its mix; a last line without
  // one gets `eol`.
  std::string_view own_end = line_end_of(lines[entry.end - 1]);
  text += own_end.empty() ? eol : own_end;
  return text;
}

PlainMap without_compile_keys(PlainMap kept) {
  kept.erase("author");
  kept.erase("compile");
  return kept;
}

// Tells whether an edit left the rest of the project's settings alone; author and compile are
// removed from copies of both sides first.
bool same_apart_from_compile(const ProjectConfig& a, const ProjectConfig& b) {
  ProjectConfig left = a, right = b;
  left.kept = without_compile_keys(std::move(left.kept));
  right.kept = without_compile_keys(std::move(right.kept));
  return left == right;
}

}  // namespace

// Writes the known keys first, then keys of the old preset that this program does not know, so a
// save does not lose them.
std::string compile_preset_line(std::string_view indent, const CompilePreset& preset, const PlainValue& old) {
  std::string flow = "{";
  bool first = true;
  const auto add = [&](const std::string& text) {
    flow += first ? "" : ", ";
    flow += text;
    first = false;
  };
  for (const auto& [key, value] : preset_entries(preset))
    add(key == "scope" ? "scope: " + flow_of_scope(value) : yaml_flow_entry(key, value));
  if (old.is_object())
    for (auto it = old.begin(); it != old.end(); ++it)
      if (!is_preset_key(it.key())) add(yaml_flow_entry(it.key(), it.value()));
  flow += "}";
  return std::string(indent) + std::string(compile_format_word(preset.format)) + ": " + pad_flow_braces(flow);
}

// Returns the edited text, or nothing when the layout is one it does not handle; the caller then
// rewrites the file. Line positions are gathered first and the compile edits applied together at
// the end, so the positions in `edits` all refer to the same state of `lines`.
std::optional<std::string> compile_block_edit(std::string_view text, const ProjectConfig& record,
                                              const CompileConfig& config) {
  if (!is_valid_utf8(text)) return std::nullopt;
  const CompileConfig old = compile_config_of(record);
  YamlLines lines = cut_yaml_lines(text);
  // One CRLF anywhere makes the added lines end in CRLF.
  const std::string eol = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";

  // An unchanged author is left as written, quotes and spacing included. This comes before the
  // compile block is located because adding or removing a line shifts the ones below it.
  if (config.author != old.author) {
    std::optional<std::string> author_line;
    if (config.author) {
      std::string line = yaml_flow_entry("author", *config.author);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
      author_line = std::move(line);
    }
    // A missing line goes after the block of title, else of id, else of format.
    constexpr std::string_view kOrder[] = {"format", "id", "title", "author"};
    if (!yaml_set_top_key(lines, eol, "author", author_line, kOrder)) return std::nullopt;
  }

  const TopKeyLine found = yaml_top_key_line(lines, "compile");
  // With several `compile` keys it is unclear which one counts, so nothing is edited.
  if (found.found == TopKeyLine::Found::Several) return std::nullopt;
  if (found.found == TopKeyLine::Found::None) {
    // Without this, `compile:` would run on from the end of an unterminated last line.
    if (!lines.empty() && line_end_of(lines.back()).empty()) lines.back() += eol;
    lines.push_back("compile:" + eol);
    if (config.last) lines.push_back("  last: " + std::string(compile_format_word(*config.last)) + eol);
    for (const CompilePreset& preset : config.presets)
      lines.push_back(compile_preset_line("  ", preset, old_preset_value(record, preset.format)) + eol);
    return join_yaml_lines(lines);
  }

  const std::size_t key_line = found.index;
  std::string_view rest = line_text(lines[key_line]).substr(std::string_view("compile:").size());
  rest = rest.substr(0, rest.size() - yaml_trailing_comment(rest).size());
  // Once a trailing comment is cut off, anything left after the colon, such as `{}` or a mapping
  // in braces, means the value is not an indented block and cannot be edited by lines.
  if (!trim_white(rest).empty()) return std::nullopt;
  const std::size_t block_end = yaml_top_block_end(lines, key_line);

  // New lines copy the indent of the block's first content line; 2 serves a block that has none.
  std::size_t indent = 2;
  for (std::size_t i = key_line + 1; i < block_end; ++i)
    if (is_content_line(lines[i])) {
      indent = leading_spaces(lines[i]);
      break;
    }
  const std::string child_indent(indent, ' ');

  std::vector<BlockEntry> entries;
  for (std::size_t i = key_line + 1; i < block_end; ++i) {
    // A deeper line belongs to the entry above it, so a preset spread over several lines is
    // replaced as a whole.
    if (!is_content_line(lines[i]) || leading_spaces(lines[i]) > indent) continue;
    std::string_view t = trim_white(line_text(lines[i]));
    // An entry runs until the next one starts; the last keeps block_end.
    if (!entries.empty()) entries.back().end = i;
    entries.push_back({std::string(trim_white(t.substr(0, t.find(':')))), i, block_end});
  }
  // Blank and comment lines after an entry are given back, so replacing or deleting the entry
  // leaves them in place. The first line always stays.
  for (BlockEntry& entry : entries)
    while (entry.end > entry.begin + 1 && !is_content_line(lines[entry.end - 1])) --entry.end;
  const auto entry_of = [&](std::string_view key) -> const BlockEntry* {
    for (const BlockEntry& entry : entries)
      if (entry.key == key) return &entry;
    return nullptr;
  };

  std::vector<LineEdit> edits;
  if (config.last != old.last) {
    const std::optional<std::string> last_text =
        config.last ? std::optional(child_indent + "last: " + std::string(compile_format_word(*config.last)))
                    : std::nullopt;
    if (const BlockEntry* entry = entry_of("last")) {
      LineEdit edit{entry->begin, entry->end, {}};
      if (last_text) edit.lines.push_back(replacing_line(lines, *entry, *last_text, eol));
      edits.push_back(std::move(edit));
    } else if (last_text) {
      // A new `last` goes directly below `compile:`, ahead of the presets already there.
      edits.push_back({key_line + 1, key_line + 1, {*last_text + eol}});
    }
  }
  std::vector<std::string> appended;
  for (const CompilePreset& preset : config.presets) {
    const PlainValue old_value = old_preset_value(record, preset.format);
    const std::string line = compile_preset_line(child_indent, preset, old_value);
    const BlockEntry* entry = entry_of(compile_format_word(preset.format));
    if (!entry) {
      appended.push_back(line + eol);
      continue;
    }
    // Compares meanings and not text: a preset written by hand in another style, or with keys left
    // at their defaults, stays as it is when it reads the same as the new one.
    const CompilePreset before =
        old_value.is_null() ? compile_default_preset(preset.format) : compile_preset_read(preset.format, old_value);
    if (before != preset) edits.push_back({entry->begin, entry->end, {replacing_line(lines, *entry, line, eol)}});
  }
  if (!appended.empty()) {
    // New presets follow the content of the last entry, ahead of any blank or comment lines that
    // trail it.
    const std::size_t at = entries.empty() ? key_line + 1 : entries.back().end;
    edits.push_back({at, at, std::move(appended)});
  }

  std::stable_sort(edits.begin(), edits.end(), [](const LineEdit& a, const LineEdit& b) {
    return a.start != b.start ? a.start > b.start : a.end > b.end;
  });
  for (LineEdit& edit : edits) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(edit.start),
                lines.begin() + static_cast<std::ptrdiff_t>(edit.end));
    if (edit.start == edit.end && !edit.lines.empty()) {
      insert_lines(lines, eol, edit.start, edit.lines);
    } else {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(edit.start), edit.lines.begin(), edit.lines.end());
    }
  }
  return join_yaml_lines(lines);
}

// Works from the record and not the text, so comments and layout of the file are not carried over.
// Foreign keys survive, both beside the presets and inside them.
std::string compile_config_rewrite(const ProjectConfig& record, const CompileConfig& config) {
  ProjectConfig out = record;
  if (config.author) out.kept["author"] = *config.author;
  else out.kept.erase("author");
  PlainValue compile = PlainValue::object();
  // Starting from the old mapping keeps keys other than `last` and the format words.
  if (const PlainValue* old = compile_mapping_of(record)) compile = *old;
  if (config.last) compile["last"] = std::string(compile_format_word(*config.last));
  else compile.erase("last");
  for (const CompilePreset& preset : config.presets) {
    const PlainValue old_value = old_preset_value(record, preset.format);
    PlainValue mapping = PlainValue::object();
    if (old_value.is_object())
      for (auto it = old_value.begin(); it != old_value.end(); ++it)
        if (!is_preset_key(it.key())) mapping[it.key()] = it.value();
    for (auto& [key, value] : preset_entries(preset)) mapping[key] = std::move(value);
    compile[std::string(compile_format_word(preset.format))] = std::move(mapping);
  }
  out.kept["compile"] = std::move(compile);
  return write_project_config_yaml(out);
}

CompileConfig compile_config(OpenProject& project) { return compile_config_of(project_lock(project)->config); }

// Returns the settings as they read back from the final text. Bad settings are refused before the
// lock is taken or the file read.
Result<CompileConfig> compile_config_set(OpenProject& project, const CompileConfig& config) {
  const CompileConfig checked = TRY(compile_config_check(config));
  ProjectGuard state = project_lock(project);
  // The file is read afresh instead of using state->config, so the edit and the record it is
  // checked against come from the same text.
  const std::string text = TRY(project_files_read_regular(state->files, kProjectFileName));
  const ProjectConfig record = TRY(read_project_file(state->files.root.string(), text));

  std::optional<std::string> out = compile_block_edit(text, record, checked);
  if (out) {
    auto back = read_project_config_yaml(*out);
    // The edit counts if it parses, leaves the other settings equal and gives back exactly the
    // checked settings; failing one of these discards it for the full rewrite.
    const bool accepted =
        back.ok() && same_apart_from_compile(back.value(), record) && compile_config_of(back.value()) == checked;
    if (!accepted) out.reset();
  }
  if (!out) {
    log_line(kCompileFallbackMessage);
    out = compile_config_rewrite(record, checked);
  }
  // Unchanged text is not written again.
  if (*out != text) TRY(project_files_write_recorded(state->files, kProjectFileName, *out));
  ProjectConfig saved = TRY(read_project_file(state->files.root.string(), *out));
  // Taken before the move below empties `saved`. state->config changes after the write and the
  // reading have succeeded, so an early error leaves the old record in memory.
  CompileConfig answer = compile_config_of(saved);
  state->config = std::move(saved);
  return answer;
}

}  // namespace vorin
