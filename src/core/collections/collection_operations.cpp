/*
 * Loads, saves, deletes and evaluates a project's collections and sets its field definitions.
 * Functions that take an OpenProject hold the project lock while they work; those that take a
 * ProjectState leave locking to their caller. Saving and deleting read the file afresh, change the
 * entries in memory and pass on which index changed. Field definitions are edited in the project
 * file's text, and the config in memory follows only once that has succeeded.
 */
#include "core/collections/collection_operations.hpp"

#include "base/log_line.hpp"
#include "core/binder/node_store.hpp"
#include "core/collections/collections_file.hpp"
#include "core/collections/smart_query.hpp"
#include "core/files/project_files.hpp"
#include "core/files/read_within_cap.hpp"
#include "core/plot/plot_reading.hpp"
#include "core/values/object_id.hpp"
#include "core/project/project_block_edit.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_snapshot.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/yaml/yaml_reader.hpp"

namespace vorin {
namespace {

// The text stays beside the entries because saving needs it as it was read, to build the new text
// and to see whether anything changed.
struct CollectionsFile {
  std::optional<std::string> text;  // none when the file is missing
  std::vector<CollectionEntry> entries;
};

// The file's text, none when it is missing. A file larger than the YAML reader
// takes is an `io` error ("file too large"), never read whole and never
// taken for an empty list.
Result<std::optional<std::string>> read_collections_bytes(const ProjectState& state) {
  return project_files_read_within_cap_opt(state.files, kCollectionsFile, YamlReadLimits{}.max_bytes);
}

// The file's entries; an unreadable file is a `format` error naming it.
Result<CollectionsFile> read_collections_file(ProjectState& state) {
  CollectionsFile file;
  file.text = TRY(read_collections_bytes(state));
  // A missing file is no error: it yields no entries, and the first save creates it.
  if (!file.text) return file;
  auto entries = collections_read_text(*file.text);
  if (!entries.ok()) {
    log_line(std::string(kCollectionsFile) + " unreadable: " + entries.error());
    return project_error_with_path(state.files, kCollectionsFile, entries.error());
  }
  file.entries = std::move(entries).value();
  return file;
}

// Expects the entries as they are after the change and the text as it was before. Equal text is
// not written again, while a missing file is written whatever the text.
Status write_collections_file(ProjectState& state, const CollectionsFile& file, const CollectionChange& change) {
  const std::string out = collections_text_to_save(file.text, file.entries, change);
  if (file.text && out == *file.text) return {};
  return project_files_write_recorded(state.files, kCollectionsFile, out);
}

// Looks up the id of an entry that is held only as a raw value; anything but an object with a
// string id gives none.
std::optional<std::string> raw_entry_id(const PlainValue& raw) {
  if (!raw.is_object()) return std::nullopt;
  auto it = raw.find("id");
  if (it == raw.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// An item counts only while it is a document under the root: unknown ids, folders and nodes in the
// trash are passed over.
bool is_manual_item(const NodeStore& store, const std::string& id) {
  auto it = store.nodes.find(id);
  if (it == store.nodes.end() || it->second.is_folder() || it->second.in_trash) return false;
  return store_is_within(store, id, store.root_id);
}

}  // namespace

// Text that does not parse is logged and read as no collections; only a failed read is an error.
// Code that writes must use read_collections_file instead, or it would save over the file starting
// from an empty list.
Result<std::vector<Collection>> collections_load(ProjectState& state) {
  auto text = TRY(read_collections_bytes(state));
  if (!text) return std::vector<Collection>{};
  auto entries = collections_read_text(*text);
  if (!entries.ok()) {
    log_line(std::string(kCollectionsFile) + " unreadable: " + entries.error());
    return std::vector<Collection>{};
  }
  return collections_of_entries(entries.value());
}

Result<std::vector<Collection>> collections_list(OpenProject& project) {
  ProjectGuard state = project_lock(project);
  return collections_load(*state);
}

// An empty id creates a collection, any other id must already be in the file. The returned list is
// built from the entries in memory, without reading the file again.
Result<CollectionSaved> collection_save(OpenProject& project, const Collection& collection) {
  ProjectGuard state = project_lock(project);
  if (trim_white_space(collection.name).empty()) return AppError::invalid("the collection name is empty");
  Collection saved = collection;
  if (saved.kind == CollectionKind::Manual) {
    // A manual collection keeps no query, while a smart one always has one, the default if none
    // was given.
    saved.query.reset();
  } else {
    if (!saved.query) saved.query = SmartQuery{};
    drop_blank_search_text(*saved.query);
    // Called only for its error: a query whose text matcher cannot be built is refused before the
    // file is read.
    TRY(text_matcher_of(*saved.query));
  }
  CollectionsFile file = TRY(read_collections_file(*state));
  if (saved.id.empty()) {
    saved.id = new_object_id([&](std::string_view candidate) {
      for (const CollectionEntry& entry : file.entries) {
        // Ids of raw entries count too, so a new id cannot repeat one that stands in an entry
        // without a stored collection. An entry without an id never equals the candidate.
        const auto id = entry.stored ? std::optional(entry.stored->current.id) : raw_entry_id(entry.raw);
        if (id == candidate) return true;
      }
      return false;
    });
    file.entries.push_back(CollectionEntry{stored_collection_new(saved), {}});
    TRY(write_collections_file(*state, file, {CollectionChangeKind::Appended, file.entries.size() - 1}));
  } else {
    // Only stored entries are compared, so an id that stands in a raw entry is reported as not
    // found.
    std::size_t i = 0;
    while (i < file.entries.size() && !(file.entries[i].stored && file.entries[i].stored->current.id == saved.id)) ++i;
    if (i == file.entries.size()) return AppError::not_found(saved.id);
    // Saving a collection that equals the stored one leaves the file alone and still returns the
    // list.
    if (!(file.entries[i].stored->current == saved)) {
      file.entries[i].stored->current = saved;
      TRY(write_collections_file(*state, file, {CollectionChangeKind::Replaced, i}));
    }
  }
  return CollectionSaved{saved.id, collections_of_entries(file.entries)};
}

Result<std::vector<Collection>> collection_delete(OpenProject& project, std::string_view id) {
  ProjectGuard state = project_lock(project);
  CollectionsFile file = TRY(read_collections_file(*state));
  std::size_t i = 0;
  while (i < file.entries.size() && !(file.entries[i].stored && file.entries[i].stored->current.id == id)) ++i;
  if (i == file.entries.size()) return AppError::not_found(std::string(id));
  file.entries.erase(file.entries.begin() + static_cast<std::ptrdiff_t>(i));
  // The index is the entry's place before the removal; in the list as it now stands, the next
  // entry may have moved there.
  TRY(write_collections_file(*state, file, {CollectionChangeKind::Removed, i}));
  return collections_of_entries(file.entries);
}

// Takes no lock, so the caller must hold it. A smart collection runs its query; a manual one
// returns its items in their stored order, less those is_manual_item refuses. If the file does not
// parse, the list is empty and every id is not found.
Result<std::vector<std::string>> collection_eval_by_id(ProjectState& state, std::string_view id) {
  const std::vector<Collection> collections = TRY(collections_load(state));
  auto it = std::find_if(collections.begin(), collections.end(), [&](const Collection& c) { return c.id == id; });
  if (it == collections.end()) return AppError::not_found(std::string(id));
  if (it->kind == CollectionKind::Smart) return smart_query_eval(state, it->query.value_or(SmartQuery{}));
  std::vector<std::string> out;
  for (const std::string& item : it->items)
    if (is_manual_item(state.store, item)) out.push_back(item);
  return out;
}

Result<std::vector<std::string>> collection_eval(OpenProject& project, std::string_view id) {
  ProjectGuard state = project_lock(project);
  return collection_eval_by_id(*state, id);
}

// Evaluates a query that need not belong to any saved collection, so the collections file is not
// read here.
Result<std::vector<std::string>> collection_preview(OpenProject& project, const SmartQuery& query) {
  ProjectGuard state = project_lock(project);
  return smart_query_eval(*state, query);
}

Result<ProjectInfo> fields_set(OpenProject& project, const std::vector<FieldDef>& fields) {
  ProjectGuard state = project_lock(project);
  // Works from the file as it is now and not from state->config, so that the edit fits the text it
  // is made in.
  const std::string text = TRY(project_files_read_regular(state->files, kProjectFileName));
  ProjectConfig config = TRY(read_project_file(state->files.root.string(), text));
  const bool has_structure = read_plot_config(config).structure.has_value();
  std::vector<FieldDef> defs;
  // With a plot structure a "beat" field from the caller is dropped before validation; without
  // one, "beat" is a field like any other.
  for (const FieldDef& def : fields)
    if (!(has_structure && def.key == "beat")) defs.push_back(def);
  TRY(validate_field_defs(defs));
  const FieldsMap old_fields = config.fields.value_or(FieldsMap{});
  // A copy, so everything except the fields stays as it was read from the file.
  ProjectConfig expected = config;
  expected.fields = merge_field_defs(old_fields, defs, has_structure);
  const std::string out = project_file_text_to_save(edit_fields_in_place(text, old_fields, *expected.fields),
                                                    expected, kFieldsFallbackMessage);
  // Writing comes before the change of state: if it fails, the function returns here and the
  // config in memory is still the old one.
  if (out != text) TRY(project_files_write_recorded(state->files, kProjectFileName, out));
  // Done even when nothing was written, since the file just read may differ from the config held
  // until now. The snapshot below is then built from the new config.
  state->config = std::move(expected);
  return project_snapshot_locked(*state).project;
}

}  // namespace vorin
