/*
 * Chooses the template for a new codex entry and writes the entry's front matter from it.
 * choose_template returns the template together with the upkeep the templates folder needs, and
 * leaves that work to keep_templates_folder. new_entry_yaml takes the chosen template, or a null
 * pointer, and puts the entry's own values before the keys copied over. A template asked for by
 * name must fit the kind or the request fails, while a default that cannot be used just leaves the
 * entry without a template.
 */
#include "core/codex/codex_entry_templates.hpp"

#include <algorithm>

#include "core/binder/file_names.hpp"
#include "core/codex/codex_entry_lines.hpp"
#include "core/codex/codex_entry_reader.hpp"
#include "core/codex/codex_entry_writer.hpp"
#include "core/codex/entry_from_name.hpp"
#include "core/project/project_state.hpp"
#include "core/templates/builtin_templates.hpp"
#include "core/templates/template_operations.hpp"
#include "core/templates/templates_folder.hpp"
#include "core/yaml_edit/yaml_entry_text.hpp"

namespace vorin {
namespace {

TemplateFor template_for_kind(CodexKind kind) {
  // Relies on TemplateFor listing the kinds in the order of CodexKind, each one value higher: kind
  // 0 maps to 1. A kind added to one enum needs the same place in the other.
  return static_cast<TemplateFor>(static_cast<int>(kind) + 1);
}

bool is_for_kind(const ProjectTemplate& t, const CodexKindRef& kind) {
  // All custom kinds share one TemplateFor value, so for them the id has to match as well.
  if (kind.kind != CodexKind::Custom) return t.for_ == template_for_kind(kind.kind);
  return t.for_ == TemplateFor::Custom && t.custom_kind == kind.custom_id;
}

// The value of a template's front matter key as it would be written back.
std::optional<PlainValue> template_key_value(const DocMeta& meta, std::string_view key) {
  if (key == "label" && meta.label) return PlainValue(*meta.label);
  if (key == "status" && meta.status) return PlainValue(*meta.status);
  if (key == "synopsis" && meta.synopsis) return PlainValue(*meta.synopsis);
  if (key == "keywords" && !meta.keywords.empty()) return PlainValue(meta.keywords);
  if (key == "target" && meta.target) return PlainValue(*meta.target);
  // Keys without a field of their own in DocMeta are looked up among the kept ones. A key found
  // nowhere gives none, and new_entry_yaml then leaves it out.
  if (const PlainValue* value = kept_key_value(meta, key)) return *value;
  return std::nullopt;
}

// Keys the last loop of new_entry_yaml passes over. Most are handled earlier in that function or
// come from its arguments, and copying them would write them twice; `template_for` and
// `trashed_from` concern the template file and are dropped.
constexpr std::string_view kNotCopiedFromTemplate[] = {
    "id",       "title",          "template_for", "trashed_from", "kind", "aliases", "summary",
    "tint",     "portrait",       "portrait_focus", "link",       "name", "family",  "meta"};

}  // namespace

Result<TemplateChoice> choose_template(ProjectState& state, const CodexKindRef& kind,
                                       const std::optional<std::string>& ref) {
  const bool folder = TRY(templates_folder_entry(state.files));
  const bool builtin = kind.kind != CodexKind::Custom;
  TemplateChoice choice;
  // Set before `ref` is looked at, so the built-in templates get written even when the request
  // names a template or asks for none.
  if (builtin && !folder) choice.upkeep = TemplatesUpkeep::WriteBuiltins;
  if (ref) {
    if (ref->empty()) return choice;
    ProjectTemplate found = TRY(template_by_id(state.files, state.config.lang, *ref));
    if (!is_for_kind(found, kind)) {
      if (builtin) return AppError::invalid(*ref + " is not a " + std::string(codex_kind_word(kind.kind)) + " template");
      return AppError::invalid(*ref + " is not a template for the " + kind.custom_id + " kind");
    }
    choice.chosen = std::move(found);
    return choice;
  }
  if (builtin && !folder) {
    choice.chosen = builtin_template(state.config.lang, kind.kind);
    return choice;
  }
  if (!folder) return choice;
  if (kind.kind == CodexKind::Lore) {
    const std::vector<ProjectTemplate> listed = TRY(read_templates(state.files, state.config.lang));
    // Any lore template in the folder, under whatever name, stops the built-in one from being
    // added. The entry then still starts from the file named after the kind's label, if that one
    // fits.
    if (std::none_of(listed.begin(), listed.end(), [&](const ProjectTemplate& t) { return is_for_kind(t, kind); })) {
      choice.chosen = builtin_template(state.config.lang, CodexKind::Lore);
      choice.upkeep = TemplatesUpkeep::WriteBuiltinLore;
      return choice;
    }
  }
  const std::string own = std::string(kTemplatesFolder) + "/" + kind_label(kind) + ".md";
  auto read = read_template_entry(state.files, own);
  // A failed read, a missing file or a template for another kind is no error here: the choice
  // stays empty.
  if (read.ok() && read.value() && is_for_kind(*read.value(), kind)) choice.chosen = std::move(*read.value());
  return choice;
}

Status keep_templates_folder(ProjectState& state, TemplatesUpkeep upkeep) {
  if (upkeep == TemplatesUpkeep::WriteBuiltins) return ensure_templates_folder(state.files, state.config.lang);
  if (upkeep == TemplatesUpkeep::WriteBuiltinLore) {
    // A file named lore.md may exist already and serve another kind, so a free name is taken
    // instead of overwriting it.
    const std::vector<std::string> names = TRY(project_files_taken_names(state.files, kTemplatesFolder));
    const std::string path = std::string(kTemplatesFolder) + "/" + free_file_name("lore", ".md", names);
    return project_files_write_recorded(state.files, path, builtin_template_text(state.config.lang, CodexKind::Lore));
  }
  return {};
}

std::string new_entry_yaml(const std::string& id, const std::string& title, const CodexKindRef& kind,
                           const std::vector<Alias>& aliases, const ProjectTemplate* from,
                           const std::optional<GeneratedName>& name, const std::vector<FamilyLink>& family) {
  std::vector<std::string> lines;
  lines.push_back(entry_key_line("id", id));
  lines.push_back(entry_key_line("title", title));
  lines.push_back("kind: " + std::string(codex_kind_word(kind.kind)));
  if (auto line = render_alias_list(aliases)) lines.push_back(*line);
  const DocMeta empty;
  // An empty DocMeta stands in for no template, so the lookups below need no null check.
  const DocMeta& fm = from ? from->front_matter : empty;
  for (std::string_view key : {"summary", "tint", "portrait"}) {
    const PlainValue* value = kept_key_value(fm, key);
    if (value != nullptr && !value->is_null()) lines.push_back(entry_key_line(key, *value));
  }
  // Passing through the reader and the formatter tidies the pair: [1.5, 0.333] is written as [1,
  // 0.33]. An unusable pair is left out.
  if (auto focus = read_portrait_focus(kept_key_value(fm, "portrait_focus"))) lines.push_back(format_focus_pair(*focus));
  // Linking is on by default, so just the false value needs a line.
  if (const PlainValue* link = kept_key_value(fm, "link"); link != nullptr && link->is_boolean() && !link->get<bool>())
    lines.push_back("link: false");
  // A generated name takes precedence over one stored in the template.
  if (name) {
    lines.push_back(render_entry_name(entry_name_of(*name)));
  } else if (const PlainValue* stored = kept_key_value(fm, "name")) {
    lines.push_back(entry_key_line("name", *stored));
  }
  if (auto line = render_family_links(family)) lines.push_back(*line);
  std::string yaml;
  // The collected lines carry no line break of their own, unlike the meta block and the copied
  // entries added after them.
  for (const std::string& line : lines) yaml += line + "\n";
  yaml += render_meta_block(fm.meta);
  if (from) {
    // Follows the template's own key order, so its remaining keys appear in the entry as they were
    // arranged there.
    for (const std::string& key : from->keys) {
      if (std::find(std::begin(kNotCopiedFromTemplate), std::end(kNotCopiedFromTemplate), key) !=
          std::end(kNotCopiedFromTemplate))
        continue;
      if (auto value = template_key_value(fm, key)) yaml += yaml_entry_text(key, *value);
    }
  }
  return yaml;
}

}  // namespace vorin
