/*
 * Builds the list of custom codex kinds from two sources: the items under `codex_kinds` in the
 * project file and the folders on disk. Items are read leniently, one result per item, and the
 * folder names then fill in kinds that no item declares. The resulting list is what
 * resolve_codex_kind checks a chosen custom id against.
 */
#include "core/codex/codex_kind_list.hpp"

#include <algorithm>
#include <set>

#include "core/binder/kind_id.hpp"
#include "core/codex/kind_name.hpp"
#include "base/log_line.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/values/json_scalar_text.hpp"

namespace vorin {

namespace {

// Besides a plain string, a mapping of one key with a null value is taken as that key's text, so
// `{nezumi: null}` reads like `nezumi`.
std::optional<Ink> ink_of(const PlainValue& value) {
  if (value.is_string()) return ink_from_text(value.get_ref<const std::string&>());
  if (value.is_object() && value.size() == 1 && value.begin().value().is_null())
    return ink_from_text(value.begin().key());
  return std::nullopt;
}

}  // namespace

std::vector<std::optional<CodexKindDef>> read_codex_kind_items(const ProjectConfig& config) {
  std::vector<std::optional<CodexKindDef>> items;
  auto it = config.kept.find("codex_kinds");
  if (it == config.kept.end() || !it->second.is_array()) return items;
  std::set<std::string, std::less<>> taken;
  for (const PlainValue& item : it->second) {
    // The slot is added before any check, so result i belongs to item i even when the item is
    // skipped; save_codex_kinds pairs the two by index.
    items.emplace_back();
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<Ink> color;
    if (item.is_object()) {
      if (auto v = item.find("id"); v != item.end()) id = json_scalar_to_string(*v);
      if (auto v = item.find("name"); v != item.end()) name = json_scalar_to_string(*v);
      if (auto v = item.find("color"); v != item.end()) color = ink_of(*v);
    } else {
      // An item that isn't a mapping is the id itself, so `- guild` gives a kind with the id and
      // name "guild".
      id = json_scalar_to_string(item);
    }
    if (!id || !is_valid_kind_id(*id)) {
      log_line("vorin.yaml: codex kind `" + id.value_or("") + "` skipped: not a usable kind id");
      continue;
    }
    // Only usable ids reach the set, and the first item with an id takes it even when a later one
    // has more fields.
    if (!taken.insert(*id).second) {
      log_line("vorin.yaml: codex kind `" + *id + "` is listed twice; the first one is kept");
      continue;
    }
    CodexKindDef def;
    def.id = *id;
    // A name that is blank after cleaning counts as missing and falls back to the id.
    def.name = name ? clean_kind_name(*name) : std::string();
    if (def.name.empty()) def.name = def.id;
    def.color = color.value_or(Ink::Nezumi);
    def.listed = true;
    items.back() = std::move(def);
  }
  return items;
}

std::vector<CodexKindDef> read_codex_kinds(const ProjectConfig& config) {
  std::vector<CodexKindDef> kinds;
  for (std::optional<CodexKindDef>& item : read_codex_kind_items(config))
    if (item) kinds.push_back(std::move(*item));
  return kinds;
}

// With b declared and the folders c, a, b, a, sorting and dropping repeats gives a, b, c; b is
// already declared, so the rows are b, a, c. Declared kinds keep their file order.
std::vector<CodexKindDef> collect_kind_rows(const std::vector<CodexKindDef>& declared,
                                            std::vector<std::string> folder_names) {
  std::vector<CodexKindDef> rows = declared;
  std::sort(folder_names.begin(), folder_names.end());
  // std::unique drops only neighbouring repeats, so the sort has to come first.
  folder_names.erase(std::unique(folder_names.begin(), folder_names.end()), folder_names.end());
  for (std::string& name : folder_names) {
    if (std::any_of(declared.begin(), declared.end(), [&](const CodexKindDef& k) { return k.id == name; }))
      continue;
    rows.push_back(CodexKindDef{name, name, Ink::Nezumi, false});
  }
  return rows;
}

Result<std::vector<std::string>> custom_kind_folder_names(const ProjectFiles& files) {
  std::vector<std::string> names;
  auto entry = TRY(project_files_stat(files, kCustomKindsFolder));
  if (!entry || !entry->is_dir) return names;
  return custom_kind_folders_in(TRY(project_files_list_dir(files, kCustomKindsFolder)));
}

Result<std::vector<CodexKindDef>> project_codex_kind_list(const ProjectConfig& config, const ProjectFiles& files) {
  auto folders = TRY(custom_kind_folder_names(files));
  return collect_kind_rows(read_codex_kinds(config), std::move(folders));
}

Result<CodexKindRef> resolve_codex_kind(const std::vector<CodexKindDef>& kinds, CodexKind kind,
                                        const std::optional<std::string>& custom_id) {
  // Refuses both mismatches at once: a custom kind without an id and a built-in kind with one.
  // Past this check custom_id can be dereferenced for a custom kind.
  if ((kind == CodexKind::Custom) != custom_id.has_value())
    return AppError::invalid("kind_unknown: a custom kind needs its id, a built-in none");
  if (kind != CodexKind::Custom) return CodexKindRef::builtin(kind);
  if (std::none_of(kinds.begin(), kinds.end(), [&](const CodexKindDef& k) { return k.id == *custom_id; }))
    return AppError::invalid("kind_unknown: no Codex kind `" + *custom_id + "`");
  return CodexKindRef::custom(*custom_id);
}

Status ensure_folder(ProjectFiles& files, std::string_view folder) {
  auto entry = TRY(project_files_stat(files, folder));
  // Only an existing directory ends here; a file of that name goes on to the create call, whose
  // status is returned.
  if (entry && entry->is_dir) return {};
  return project_files_create_dirs_synced(files, folder);
}

}  // namespace vorin
