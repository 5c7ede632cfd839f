/*
 * Reads the compile settings out of the loose values a project record keeps, and checks settings
 * built elsewhere. Reading starts from a format's defaults and lays usable values over them key by
 * key, so a bad value costs a log line and that one setting. Checking is strict instead: it
 * returns an error or the settings in normal form. Both end with one preset per format in the
 * order of kCompileFormats and a single-spaced author, so their results can be compared directly.
 */
#include "core/export/compile_config.hpp"

#include <sstream>

#include "base/log_line.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

// The author, or a scope id, given as a bool, a number or a string.
std::optional<std::string> scalar_text(const PlainValue& value) {
  // A number or bool is taken as its JSON text, so an id written as 12 without quotes becomes
  // "12"; null, lists and mappings give nothing.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean() || value.is_number()) return value.dump();
  return std::nullopt;
}

// Splitting on white space and joining again drops it at both ends too: "  a \n b " becomes "a b",
// and a blank text becomes no value.
std::optional<std::string> single_spaced(std::string_view text) {
  std::istringstream words{std::string(text)};
  std::string word, out;
  while (words >> word) out += (out.empty() ? "" : " ") + word;
  if (out.empty()) return std::nullopt;
  return out;
}

// The match is exact, case included. On failure `out` is untouched, which is how the default
// already in the preset survives.
template <class Enum>
bool read_word(const PlainValue& value, std::initializer_list<std::pair<std::string_view, Enum>> words, Enum& out) {
  if (!value.is_string()) return false;
  for (const auto& [word, e] : words)
    if (value.get<std::string>() == word) {
      out = e;
      return true;
    }
  return false;
}

// Assigns `out` as the last step of a valid reading, so a folder with a missing or blank id leaves
// the old scope whole. A manuscript needs no id, and one given is ignored.
bool read_scope(const PlainValue& value, CompileScope& out) {
  if (!value.is_object() || !value.contains("kind") || !value["kind"].is_string()) return false;
  const std::string kind = value["kind"].get<std::string>();
  if (kind == "manuscript") {
    out = CompileScopeManuscript{};
    return true;
  }
  if (kind != "folder" && kind != "collection") return false;
  if (!value.contains("id")) return false;
  std::optional<std::string> id = scalar_text(value["id"]);
  if (!id) return false;
  std::string trimmed(trim_white_space(*id));
  if (trimmed.empty()) return false;
  if (kind == "folder") out = CompileScopeFolder{trimmed};
  else out = CompileScopeCollection{trimmed};
  return true;
}

// False means the value could not be used and the preset still holds what it had; the caller does
// the logging.
bool read_field(CompilePreset& preset, const std::string& key, const PlainValue& value) {
  if (key == "scope") return read_scope(value, preset.scope);
  if (key == "front_matter" || key == "running_heads" || key == "page_numbers") {
    if (!value.is_boolean()) return false;
    // Binds to whichever of the three flags the key names, so they share one type check and one
    // assignment.
    bool& field = key == "front_matter" ? preset.front_matter : key == "running_heads" ? preset.running_heads : preset.page_numbers;
    field = value.get<bool>();
    return true;
  }
  if (key == "paragraphs")
    return read_word(value, {{"book", CompileParagraphs::book}, {"spaced", CompileParagraphs::spaced}}, preset.paragraphs);
  if (key == "page")
    return read_word(value, {{"a5", PageSize::a5}, {"a4", PageSize::a4}, {"letter", PageSize::letter}, {"trade", PageSize::trade}},
                     preset.page);
  if (key == "comments")
    return read_word(value, {{"drop", CompileComments::drop}, {"keep", CompileComments::keep}}, preset.comments);
  if (key == "suggestions")
    return read_word(value,
                     {{"accept", CompileSuggestions::accept}, {"reject", CompileSuggestions::reject},
                      {"marked", CompileSuggestions::marked}},
                     preset.suggestions);
  if (key == "font") {
    if (!value.is_string()) return false;
    std::string trimmed(trim_white_space(value.get<std::string>()));
    if (trimmed.empty()) return false;
    preset.font = std::move(trimmed);
    return true;
  }
  return true;  // an unknown key is passed over
}

// Lists the keys read_field handles. A key added there must be added here as well, or
// compile_preset_read skips it without a log line.
bool is_known_key(const std::string& key) {
  for (std::string_view known : {"scope", "front_matter", "paragraphs", "page", "font", "running_heads", "page_numbers",
                                 "comments", "suggestions"})
    if (key == known) return true;
  return false;
}

}  // namespace

std::string_view compile_format_word(CompileFormat format) {
  switch (format) {
    case CompileFormat::md: return "md";
    case CompileFormat::html: return "html";
    case CompileFormat::docx: return "docx";
    case CompileFormat::epub: return "epub";
    case CompileFormat::pdf: return "pdf";
  }
  // Reached just for a value outside the enumerators; the switch covers the five formats.
  return "md";
}

// Scope, front matter, comments and suggestions are not set here and keep the values CompilePreset
// starts with. As an example, docx gets a4, book paragraphs, running heads and page numbers, while
// html gets a5, book paragraphs and neither of the last two.
CompilePreset compile_default_preset(CompileFormat format) {
  CompilePreset preset;
  preset.format = format;
  preset.font = format == CompileFormat::docx ? "Times New Roman" : "Libertinus Serif";
  preset.paragraphs = format == CompileFormat::md ? CompileParagraphs::spaced : CompileParagraphs::book;
  preset.page = format == CompileFormat::docx ? PageSize::a4 : PageSize::a5;
  bool paged = format == CompileFormat::docx || format == CompileFormat::pdf;
  preset.running_heads = paged;
  preset.page_numbers = paged;
  return preset;
}

CompilePreset compile_preset_read(CompileFormat format, const PlainValue& value) {
  CompilePreset preset = compile_default_preset(format);
  const std::string_view word = compile_format_word(format);
  if (!value.is_object()) {
    log_line("vorin.yaml: compile " + std::string(word) + " is not a mapping, using the default");
    return preset;
  }
  // Map entries in key order, as the record keeps them.
  std::map<std::string, const PlainValue*> entries;
  // The map holds pointers into `value`, which outlives it; sorting the keys also makes the order
  // of log lines steady.
  for (auto it = value.begin(); it != value.end(); ++it) entries[it.key()] = &it.value();
  for (const auto& [key, field] : entries) {
    if (!is_known_key(key)) continue;
    if (!read_field(preset, key, *field))
      log_line("vorin.yaml: compile " + std::string(word) + " " + key + " `" + field->dump() +
               "` is not valid, using the default");
  }
  return preset;
}

// An absent `compile:` and an empty one (null) both mean defaults and are not logged; another
// value that is no mapping is logged and then treated the same way.
CompileConfig compile_config_of(const ProjectConfig& project) {
  CompileConfig config;
  if (auto author = project.kept.find("author"); author != project.kept.end())
    if (auto text = scalar_text(author->second)) config.author = single_spaced(*text);

  // Stays null when there is no usable mapping, and the steps below then fall through to defaults.
  const PlainValue* mapping = nullptr;
  if (auto compile = project.kept.find("compile"); compile != project.kept.end() && !compile->second.is_null()) {
    if (compile->second.is_object()) mapping = &compile->second;
    else log_line("vorin.yaml: `compile:` is not a mapping, using the defaults");
  }
  if (mapping && mapping->contains("last")) {
    const PlainValue& last = (*mapping)["last"];
    CompileFormat format{};
    bool known = false;
    if (last.is_string())
      for (CompileFormat f : kCompileFormats)
        if (last.get<std::string>() == compile_format_word(f)) {
          format = f;
          known = true;
        }
    // `last: null` counts as not set, so it leaves config.last empty without a log line.
    if (known) config.last = format;
    else if (!last.is_null()) log_line("vorin.yaml: compile last `" + last.dump() + "` is unknown");
  }
  for (CompileFormat format : kCompileFormats) {
    std::string word(compile_format_word(format));
    if (mapping && mapping->contains(word)) config.presets.push_back(compile_preset_read(format, (*mapping)[word]));
    else config.presets.push_back(compile_default_preset(format));
  }
  return config;
}

// Works on its own copy and hands it back normalized, so a caller should go on with the result and
// not with what it passed in.
Result<CompileConfig> compile_config_check(CompileConfig config) {
  std::vector<CompilePreset> ordered;
  for (CompileFormat format : kCompileFormats) {
    const CompilePreset* found = nullptr;
    int count = 0;
    for (const CompilePreset& preset : config.presets)
      if (preset.format == format) {
        found = &preset;
        ++count;
      }
    // Refuses a missing format (count 0) as well as a doubled one (count 2), since choosing
    // between two presets would be a guess.
    if (count != 1)
      return AppError::invalid("exactly one " + std::string(compile_format_word(format)) + " preset is needed");
    ordered.push_back(*found);
  }
  for (const CompilePreset& preset : ordered) {
    // Stays null for the manuscript scope, which has no id to test.
    const std::string* id = nullptr;
    if (auto* folder = std::get_if<CompileScopeFolder>(&preset.scope)) id = &folder->id;
    if (auto* collection = std::get_if<CompileScopeCollection>(&preset.scope)) id = &collection->id;
    if (id && trim_white_space(*id).empty()) return AppError::invalid("the scope has no id");
    if (trim_white_space(preset.font).empty()) return AppError::invalid("the font is blank");
  }
  // `found` pointed into config.presets, so the list is replaced only after the presets were
  // copied into `ordered`.
  config.presets = std::move(ordered);
  // A blank author becomes no author, the same form compile_config_of gives, so saved settings
  // compare equal when read back.
  if (config.author) config.author = single_spaced(*config.author);
  return config;
}

// Tests the start of the text and the place after each line feed. In "a\nid: 3" the first test
// fails, the line feed is at 1, and the test at 2 succeeds. An indented `id:` does not count.
bool yaml_id_line_find(std::string_view text) {
  std::size_t pos = 0;
  while (pos <= text.size() && !text.empty()) {
    std::string_view line = text.substr(pos);
    if (line.starts_with("id:") || line.starts_with("\"id\":") || line.starts_with("'id':")) return true;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return false;
}

}  // namespace vorin
