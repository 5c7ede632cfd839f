/*
 * Turns template text into a ProjectTemplate, for built-in texts and project files alike.
 * read_document supplies the parsed front matter and the body, while the headings and the written
 * keys come from separate line scans of the raw text. Values that don't fit fall back to a scene
 * template or the given name; only front matter that fails to parse or a body with broken UTF-8
 * refuses the whole template.
 */
#include "core/templates/template_read.hpp"

#include "core/binder/kind_id.hpp"
#include "core/templates/builtin_templates.hpp"
#include "core/documents/document.hpp"
#include "core/text/split_at.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/trim.hpp"
#include "base/utf8.hpp"

namespace vorin {
namespace {

bool has_visible_char(std::string_view text) { return !trim_white_space(text).empty(); }

// The pointer refers into `meta` and is valid only as long as that is. A key with a non-string
// value, such as a number, counts as missing.
const std::string* kept_text(const DocMeta& meta, const char* key) {
  const auto it = meta.kept.find(key);
  if (it == meta.kept.end() || !it->second.is_string()) return nullptr;
  return &it->second.get_ref<const std::string&>();
}

// The match is exact and case-sensitive: "Place" or an unknown word makes a scene template.
TemplateFor template_for_word(std::string_view word) {
  if (word == "character") return TemplateFor::Character;
  if (word == "place") return TemplateFor::Place;
  if (word == "item") return TemplateFor::Item;
  if (word == "lore") return TemplateFor::Lore;
  if (word == "custom") return TemplateFor::Custom;
  return TemplateFor::Scene;
}

// Strips runs of either quote mark from both ends without pairing them, so "'title'" gives
// "title".
std::string_view strip_quotes(std::string_view key) {
  while (!key.empty() && (key.front() == '"' || key.front() == '\'')) key.remove_prefix(1);
  while (!key.empty() && (key.back() == '"' || key.back() == '\'')) key.remove_suffix(1);
  return key;
}

}  // namespace

Result<ProjectTemplate, std::string> read_template_file(std::string id, bool builtin, std::string_view name,
                                                        std::string_view bytes) {
  auto parsed = read_document(bytes);
  if (!parsed) return parsed.error().text();
  const ParsedDocument& doc = parsed.value();
  if (!is_valid_utf8(doc.split.body)) return std::string("body is not valid UTF-8");

  ProjectTemplate t;
  t.id = std::move(id);
  t.builtin = builtin;
  if (const std::string* word = kept_text(doc.meta, "template_for")) t.for_ = template_for_word(*word);
  // A custom template needs a valid kind id. Without one it becomes a scene template, so Custom
  // leaves here only together with a filled `custom_kind`.
  if (t.for_ == TemplateFor::Custom) {
    const std::string* kind = kept_text(doc.meta, "template_kind");
    const std::string_view trimmed = kind ? trim_white_space(*kind) : std::string_view();
    if (kind && is_valid_kind_id(trimmed)) t.custom_kind = std::string(trimmed);
    else t.for_ = TemplateFor::Scene;
  }
  // A title of nothing but white space counts as missing.
  t.title = doc.meta.title && has_visible_char(*doc.meta.title) ? *doc.meta.title : std::string(name);
  for (const auto& [key, value] : doc.meta.meta) t.fields.push_back(key);
  t.keys = template_front_matter_keys(doc.split.yaml);
  t.headings = template_headings(doc.split.body);
  t.body = std::string(doc.split.body);
  // The whole front matter is copied, "template_for" included; scene_template_start erases that
  // key before making a document.
  t.front_matter = doc.meta;
  return t;
}

ProjectTemplate builtin_template(std::string_view lang, CodexKind kind) {
  const std::string_view word = codex_kind_word(kind);
  auto read = read_template_file(std::string(kBuiltinTemplatePrefix) + std::string(word), true, word,
                                 builtin_template_text(lang, kind));
  // The result is taken without a check, so each built-in text has to pass read_template_file.
  return std::move(read).value();
}

bool is_template_path(std::string_view id) {
  const std::string prefix = std::string(kTemplatesFolder) + "/";
  if (!id.starts_with(prefix)) return false;
  const std::string_view name = id.substr(prefix.size());
  return name.ends_with(".md") && !name.starts_with('.') && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

std::vector<std::string> template_headings(std::string_view body) {
  std::vector<std::string> headings;
  // A block closes only on the kind of fence that opened it: a "~~~" line inside a "```" block is
  // skipped and changes nothing.
  std::string_view fence;  // the three characters that opened the block, empty outside
  for (std::string_view line : split_at(body, '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = trim_white_space_start(line);
    if (line.starts_with("```") || line.starts_with("~~~")) {
      if (fence.empty()) fence = line.substr(0, 3);
      else if (line.starts_with(fence)) fence = {};
      continue;
    }
    if (!fence.empty()) continue;
    std::size_t level = 0;
    while (level < line.size() && line[level] == '#') ++level;
    if (level == 0 || level > 6) continue;
    // "#tag" is no heading, as the marks need a space or tab after them. A bare "##" gets past
    // this test but is dropped below for its empty text.
    if (level < line.size() && line[level] != ' ' && line[level] != '\t') continue;
    // "## Looks ##" becomes "Looks ##", then "Looks " once the closing marks go, and the last trim
    // gives "Looks".
    std::string_view text = trim_white_space(line.substr(level));
    while (!text.empty() && text.back() == '#') text.remove_suffix(1);
    text = trim_white_space_end(text);
    if (!text.empty()) headings.emplace_back(text);
  }
  return headings;
}

std::vector<std::string> template_front_matter_keys(std::string_view yaml) {
  std::vector<std::string> keys;
  for (std::string_view line : split_at(yaml, '\n')) {
    // A top-level key starts in the first column, so indented lines, comments and list items are
    // passed over.
    if (line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '#' || line[0] == '-') continue;
    if (trim_white_space(line).empty()) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    keys.emplace_back(strip_quotes(trim_white_space(line.substr(0, colon))));
  }
  return keys;
}

}  // namespace vorin
