/*
 * Holds the wording of the built-in codex templates and puts a Markdown text together from it:
 * front matter with the title, the kind and empty meta fields, then the section headings. The
 * field keys are shared by both languages, while title and headings come from the sheet of the
 * chosen one.
 */
#include "core/templates/builtin_templates.hpp"

#include <array>
#include <initializer_list>

namespace vorin {
namespace {

struct Sheet {
  std::string_view title;
  std::initializer_list<std::string_view> headings;
};

struct BuiltIn {
  std::initializer_list<std::string_view> fields;
  Sheet english;
  Sheet indonesian;
};

// The entries must stay in the order of CodexKind's values, which builtin_template_text uses as
// the index. An initializer_list only refers to its elements; the static table keeps them alive
// for later calls.
const std::array<BuiltIn, 4>& built_ins() {
  static const std::array<BuiltIn, 4> kBuiltIns = {{
      {{"age", "occupation", "origin", "role"},
       {"Character sheet", {"Appearance", "Personality", "Background", "Relationships", "Notes"}},
       {"Lembar tokoh", {"Penampilan", "Kepribadian", "Latar belakang", "Hubungan", "Catatan"}}},
      {{"era", "region", "setting"},
       {"Location sheet", {"Description", "Sights and sounds", "History", "Who is here", "Notes"}},
       {"Lembar tempat", {"Deskripsi", "Suasana", "Sejarah", "Siapa di sini", "Catatan"}}},
      {{"origin", "owner"},
       {"Item sheet", {"Description", "Where it came from", "What it means", "Notes"}},
       {"Lembar benda", {"Deskripsi", "Asal-usul", "Maknanya", "Catatan"}}},
      {{"category", "applies_to"},
       {"Lore sheet", {"The fact", "Where it shows", "Exceptions", "Notes"}},
       {"Lembar pakem", {"Faktanya", "Di mana terlihat", "Pengecualian", "Catatan"}}},
  }};
  return kBuiltIns;
}

}  // namespace

bool is_indonesian(std::string_view lang) { return lang == "id"; }

std::string builtin_template_text(std::string_view lang, CodexKind kind) {
  // The custom kind has no entry in the table, so it must return before the lookup.
  if (kind == CodexKind::Custom) return {};
  const BuiltIn& built_in = built_ins()[static_cast<int>(kind)];
  const Sheet& sheet = is_indonesian(lang) ? built_in.indonesian : built_in.english;
  std::string text = "---\ntitle: ";
  text += sheet.title;
  text += "\ntemplate_for: ";
  text += codex_kind_word(kind);
  text += "\nmeta:\n";
  for (std::string_view field : built_in.fields) {
    text += "  ";
    text += field;
    // The quotes make the value an empty string; a bare key would be null in YAML.
    text += ": \"\"\n";
  }
  text += "---\n";
  bool first = true;
  for (std::string_view heading : sheet.headings) {
    // The blank line stands between headings only, so the text ends with a single newline.
    if (!first) text += "\n\n";
    first = false;
    text += "## ";
    text += heading;
  }
  text += '\n';
  return text;
}

}  // namespace vorin
