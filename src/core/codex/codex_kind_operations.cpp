/*
 * Creates, changes and deletes custom codex kinds, each as one locked operation that ends with a
 * fresh project snapshot. Changes to the definitions go through save_codex_kinds, which edits the
 * `codex_kinds` block of the project file and keeps the items it can't read. Creating and changing
 * then reload the config before taking the snapshot. Deleting first moves or refuses what the kind
 * still holds, then removes the definition and, if nothing of the user's is left in it, the
 * folder.
 */
#include "core/codex/codex_kind_operations.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/codex/codex_entry_operations.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/codex/codex_kind_list.hpp"
#include "core/binder/codex_kind_of_path.hpp"
#include "core/codex/codex_refresh.hpp"
#include "core/binder/kind_id.hpp"
#include "core/codex/kind_name.hpp"
#include "core/editing/node_meta_rewrite.hpp"
#include "core/values/json_scalar_text.hpp"
#include "core/project/locked_operation.hpp"
#include "core/project/project_block_edit.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_rescan.hpp"
#include "core/templates/template_kind_move.hpp"
#include "core/yaml_edit/yaml_block_edit.hpp"
#include "platform/unicode/case_mapping.hpp"

namespace vorin {
namespace {

// Written in lower case because check_kind_name compares them with the lower-cased name.
constexpr std::string_view kReservedKindNames[] = {"character", "characters", "place", "places", "item",
                                                   "items",     "lore",       "tokoh", "tempat", "benda"};
constexpr std::string_view kCodexKindsAfter[] = {"plot", "plotlines", "statuses", "labels",
                                                 "targets", "lang",   "title",    "id"};
constexpr std::string_view kKindItemOrder[] = {"id", "name", "color"};
// Files that operating systems leave in folders.
constexpr std::string_view kFolderLitter[] = {"desktop.ini", ".DS_Store", "Thumbs.db"};

// Counts code points, not bytes: "é" as one code point is two bytes but counts once. The loop
// relies on decode_utf8 returning at least 1 for each step.
std::size_t scalar_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    char32_t c = 0;
    at += decode_utf8(text, at, c);
  }
  return count;
}

bool is_builtin_kind_id(std::string_view id) {
  return builtin_kind_from_word(id) != kNoCodexKind || id == "characters" || id == "places" || id == "items" ||
         id == "custom";
}

PlainValue kind_item_value(const CodexKindDef& def) {
  return PlainValue{{"id", def.id}, {"name", def.name}, {"color", std::string(kInkNames[static_cast<int>(def.color)])}};
}

// Reads the id without checking it, so skipped items have one too; none when a mapping has no
// `id`.
std::optional<std::string> raw_item_id(const PlainValue& item) {
  if (item.is_object()) {
    auto it = item.find("id");
    return it == item.end() ? std::nullopt : json_scalar_to_string(*it);
  }
  return json_scalar_to_string(item);
}

Result<std::vector<CodexKindDef>> project_kinds(ProjectState& state) {
  return project_codex_kind_list(state.config, state.files);
}

// The pointer goes into `kinds` and is valid only until that vector changes.
const CodexKindDef* find_kind(const std::vector<CodexKindDef>& kinds, std::string_view id) {
  auto it = std::find_if(kinds.begin(), kinds.end(), [&](const CodexKindDef& k) { return k.id == id; });
  return it == kinds.end() ? nullptr : &*it;
}

AppError builtin_refusal(std::string_view id) {
  return AppError::invalid("kind_builtin: " + std::string(id) + " is a built-in kind");
}

// Removes the definition and the folder when only litter is left in it.
Status remove_kind(ProjectState& state, std::string_view id) {
  // Starts from the declared kinds alone, so saving doesn't write kinds known only from folders
  // into the project file. For such a kind the erase finds nothing and only the folder is left to
  // remove.
  std::vector<CodexKindDef> listed = read_codex_kinds(state.config);
  std::erase_if(listed, [&](const CodexKindDef& k) { return k.id == id; });
  TRY(save_codex_kinds(state, listed));
  const std::string folder = codex_kind_folder(CodexKindRef::custom(std::string(id)));
  auto entry = project_files_stat(state.files, folder);
  if (entry.ok() && entry.value() && entry.value()->is_dir) {
    auto listing = project_files_list_dir(state.files, folder);
    // An empty folder counts as litter only, since all_of is true for no elements. With any other
    // name in it the folder stays, and its kind can still be listed from the folder.
    const bool litter_only =
        listing.ok() && std::all_of(listing.value().begin(), listing.value().end(), [](const FsEntry& e) {
          return std::find(std::begin(kFolderLitter), std::end(kFolderLitter), e.name) != std::end(kFolderLitter);
        });
    if (litter_only) {
      // Failures here are ignored because a file left behind makes the removal of the folder fail,
      // and that is logged.
      for (const FsEntry& e : listing.value()) (void)project_files_remove_file(state.files, folder + "/" + e.name);
      if (auto removed = project_files_remove_dir(state.files, folder); !removed.ok())
        log_line(folder + " not removed: " + app_error_text(state.files, removed.error()));
    }
  }
  TRY(project_reload_config(state));
  (void)project_rescan(state);
  return {};
}

// The order matters: every check comes before the first change, entries and trashed items are
// moved before the templates, and the definition goes last. An error in a move therefore returns
// while the kind is still declared.
Result<ProjectInfo> delete_kind_locked(ProjectState& state, std::string_view id,
                                       const std::optional<CodexKindMove>& move_to) {
  if (is_builtin_kind_id(id)) return builtin_refusal(id);
  const std::vector<CodexKindDef> kinds = TRY(project_kinds(state));
  if (find_kind(kinds, id) == nullptr) return AppError::not_found("Codex kind " + std::string(id));
  std::optional<CodexKindRef> target;
  if (move_to) {
    target = TRY(resolve_codex_kind(kinds, move_to->kind, move_to->custom_kind));
    if (target->kind == CodexKind::Custom && target->custom_id == id)
      return AppError::invalid("kind_unknown: can't move a kind's entries to itself");
  }
  // Trashed nodes no longer lie in the kind's folder, so they are matched by the tag in
  // trashed_from, while live entries are matched by their path.
  const std::string tag = codex_kind_tag(CodexKindRef::custom(std::string(id)));
  std::vector<std::string> entries, trashed;
  // The ids are gathered before anything moves, because the moves below change the nodes this loop
  // walks.
  for (const auto& [node_id, node] : state.store.nodes) {
    if (!node.in_trash && node.doc() != nullptr && custom_kind_of_path(node.path) == id) entries.push_back(node_id);
    if (node.in_trash && node.meta().trashed_from == tag) trashed.push_back(node_id);
  }
  std::sort(entries.begin(), entries.end());
  std::sort(trashed.begin(), trashed.end());
  if (!target) {
    // Without a target the kind must be empty, and items in the trash count as well: two entries
    // and one trashed item give "kind_not_empty: 2 entries, 1 in the trash".
    if (!entries.empty() || !trashed.empty())
      return AppError::invalid("kind_not_empty: " + std::to_string(entries.size()) + " entries, " +
                               std::to_string(trashed.size()) + " in the trash");
  } else {
    CodexPatch patch;
    patch.kind = target->kind;
    if (target->kind == CodexKind::Custom) patch.custom_kind = target->custom_id;
    for (const std::string& entry : entries) TRY(codex_apply_patch(state, entry, patch, false, true));
    const std::string target_tag = codex_kind_tag(*target);
    for (const std::string& item : trashed)
      TRY(rewrite_node_meta(state, item, [&](DocMeta& meta) { meta.trashed_from = target_tag; }));
    // rewrite_node_meta is given the document's front matter; the node held in the store gets the
    // same tag here, once all the rewrites have succeeded.
    for (const std::string& item : trashed) TRY(store_find_mutable_node(state.store, item))->meta().trashed_from = target_tag;
  }
  TRY(move_kind_templates(state.files, id, target));
  if (target) {
    (void)project_rescan(state);
    // The index is brought up to date with the moved entries before the kind is removed.
    refresh_codex_index(state, true);
  }
  TRY(remove_kind(state, id));
  return project_snapshot_locked(state).project;
}

}  // namespace

// Returns the cleaned name, which is the one to store. `others` must not hold the kind being
// renamed, or its own name would count as taken.
Result<std::string> check_kind_name(std::string_view name, const std::vector<CodexKindDef>& others) {
  std::string cleaned = clean_kind_name(name);
  if (cleaned.empty()) return AppError::invalid("kind_name_blank");
  // Exactly 40 code points are still accepted.
  if (scalar_count(cleaned) > 40) return AppError::invalid("kind_name_long");
  const std::string lower = to_lower_full(cleaned);
  const bool reserved =
      std::find(std::begin(kReservedKindNames), std::end(kReservedKindNames), lower) != std::end(kReservedKindNames);
  // Names are compared in lower case, so "Places" is refused as reserved and "GUILD" clashes with
  // an existing "Guild". Only names are compared here, not ids.
  if (reserved || std::any_of(others.begin(), others.end(),
                              [&](const CodexKindDef& k) { return to_lower_full(k.name) == lower; }))
    return AppError::invalid("kind_name_taken");
  return cleaned;
}

// An existing kind is replaced where it stands, so a change keeps the order of the list; a new one
// goes to the end.
std::vector<CodexKindDef> upsert_codex_kind(const ProjectConfig& config, const CodexKindDef& def) {
  std::vector<CodexKindDef> kinds = read_codex_kinds(config);
  auto it = std::find_if(kinds.begin(), kinds.end(), [&](const CodexKindDef& k) { return k.id == def.id; });
  if (it != kinds.end()) {
    *it = def;
  } else {
    kinds.push_back(def);
  }
  return kinds;
}

// Works from the file as it is on disk now, not from state.config, so other changes made to it in
// the meantime are kept. `kinds` is the complete new list: a readable kind missing from it is
// removed.
Status save_codex_kinds(ProjectState& state, const std::vector<CodexKindDef>& kinds) {
  const std::string text = TRY(project_files_read(state.files, kProjectFileName));
  const ProjectConfig config = TRY(read_project_file(state.files.root.string(), text));
  std::vector<PlainValue> old_items;
  if (auto it = config.kept.find("codex_kinds"); it != config.kept.end() && it->second.is_array())
    old_items.assign(it->second.begin(), it->second.end());
  std::vector<std::optional<std::string>> old_ids;
  for (const PlainValue& item : old_items) old_ids.push_back(raw_item_id(item));
  const std::vector<std::optional<CodexKindDef>> old_read = read_codex_kind_items(config);
  std::vector<CodexKindDef> old_defs;
  for (const auto& item : old_read)
    if (item) old_defs.push_back(*item);
  const auto is_kept = [&](std::string_view id) { return find_kind(kinds, id) != nullptr; };

  // An item the reader skipped stays as the writer wrote it, after the readable
  // item it followed (the first readable one before it that is still kept), or
  // at the top. Only a repeat of a kind being removed goes with that kind.
  std::vector<std::vector<std::size_t>> skipped_after(old_items.size() + 1);
  std::optional<std::size_t> anchor;
  // Take the items a, an unusable one, b and a repeat of a, with only b kept. The unusable item
  // has no kept item before it and goes to slot 0, b becomes the anchor, and the repeat is dropped
  // with a. The result is the unusable item, then b.
  for (std::size_t i = 0; i < old_items.size() && i < old_read.size(); ++i) {
    if (old_read[i]) {
      if (is_kept(old_read[i]->id)) anchor = i;
      continue;
    }
    const std::optional<std::string>& id = old_ids[i];
    if (id && find_kind(old_defs, *id) != nullptr && !is_kept(*id)) continue;
    skipped_after[anchor ? *anchor + 1 : 0].push_back(i);
  }

  std::vector<ItemEdit> edits;
  PlainValue expected_items = PlainValue::array();
  const auto keep_skipped = [&](std::size_t slot) {
    for (const std::size_t i : skipped_after[slot]) {
      edits.push_back(ItemEdit{true, i, old_ids[i].value_or(""), yaml_item_text(old_items[i], kKindItemOrder)});
      expected_items.push_back(old_items[i]);
    }
  };
  keep_skipped(0);
  for (const CodexKindDef& def : kinds) {
    ItemEdit edit;
    edit.id = def.id;
    // The old_read check passes over skipped repeats, so the edit is tied to the item the
    // definition was read from.
    for (std::size_t i = 0; i < old_ids.size() && !edit.old_index; ++i)
      if (old_ids[i] == def.id && i < old_read.size() && old_read[i]) edit.old_index = i;
    const CodexKindDef* before = find_kind(old_defs, def.id);
    // Compares the values as read, so an item without a name or colour stays as written while its
    // defaults still apply.
    edit.unchanged = edit.old_index && before && before->name == def.name && before->color == def.color;
    const PlainValue value = kind_item_value(def);
    edit.text = yaml_item_text(value, kKindItemOrder);
    expected_items.push_back(edit.unchanged ? old_items[*edit.old_index] : value);
    // Copied out because `edit` is moved from on the next line, and the slot is still needed after
    // it.
    const std::optional<std::size_t> old_index = edit.old_index;
    edits.push_back(std::move(edit));
    if (old_index) keep_skipped(*old_index + 1);
  }
  ProjectConfig expected = config;
  // With no items left the whole key goes, rather than an empty list staying behind.
  if (edits.empty()) {
    expected.kept.erase("codex_kinds");
  } else {
    expected.kept["codex_kinds"] = std::move(expected_items);
  }
  const std::optional<std::string> edited = edit_project_yaml_block(
      text, "codex_kinds", kCodexKindsAfter, list_block_step("codex_kinds", std::move(edits), std::move(old_ids)));
  const std::string out = project_file_text_to_save(edited, expected, kBlockFallbackMessage);
  // Identical text is not written. A failed write returns here, before state.config takes the new
  // value.
  if (out != text) TRY(project_files_write_recorded(state.files, kProjectFileName, out));
  state.config = std::move(expected);
  return {};
}

Result<CodexKindMade> codex_kind_create(OpenProject& project, std::string_view name, Ink color) {
  return run_locked_operation(project, ChangeReach::Project, [&](ProjectState& state) -> Result<CodexKindMade> {
    const std::vector<CodexKindDef> kinds = TRY(project_kinds(state));
    CodexKindDef def;
    def.name = TRY(check_kind_name(name, kinds));
    // A new id has to avoid the ids of all kinds and also the names already in the custom kinds
    // folder, including those that aren't kind folders.
    std::vector<std::string> taken;
    for (const CodexKindDef& kind : kinds) taken.push_back(kind.id);
    const auto folder = TRY(project_files_stat(state.files, kCustomKindsFolder));
    if (folder && folder->is_dir)
      for (std::string& entry : TRY(project_files_taken_names(state.files, kCustomKindsFolder)))
        taken.push_back(std::move(entry));
    def.id = new_kind_id(def.name, taken);
    def.color = color;
    def.listed = true;
    TRY(save_codex_kinds(state, upsert_codex_kind(state.config, def)));
    TRY(project_reload_config(state));
    return CodexKindMade{def.id, project_snapshot_locked(state).project};
  });
}

Result<ProjectInfo> codex_kind_set(OpenProject& project, std::string_view id, const CodexKindPatch& patch) {
  return run_locked_operation(project, ChangeReach::Project, [&](ProjectState& state) -> Result<ProjectInfo> {
    if (is_builtin_kind_id(id)) return builtin_refusal(id);
    std::vector<CodexKindDef> kinds = TRY(project_kinds(state));
    const CodexKindDef* found = find_kind(kinds, id);
    if (found == nullptr) return AppError::not_found("Codex kind " + std::string(id));
    // Copied before the erase below, which would leave `found` pointing at another kind or past
    // the end.
    CodexKindDef def = *found;
    // With the kind itself taken out, its own name is free, so changing only the case of "guild"
    // to "Guild" passes the check.
    std::erase_if(kinds, [&](const CodexKindDef& k) { return k.id == id; });
    if (patch.name) def.name = TRY(check_kind_name(*patch.name, kinds));
    if (patch.color) def.color = *patch.color;
    // Changing a kind known only from its folder declares it: upsert_codex_kind finds no item with
    // its id and appends one.
    def.listed = true;
    TRY(save_codex_kinds(state, upsert_codex_kind(state.config, def)));
    TRY(project_reload_config(state));
    return project_snapshot_locked(state).project;
  });
}

Result<ProjectInfo> codex_kind_delete(OpenProject& project, std::string_view id,
                                      const std::optional<CodexKindMove>& move_to) {
  return run_locked_operation(project, ChangeReach::Project,
                              [&](ProjectState& state) { return delete_kind_locked(state, id, move_to); });
}

}  // namespace vorin
