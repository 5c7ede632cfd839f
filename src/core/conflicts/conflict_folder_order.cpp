/*
 * Sets the order saved in a folder file against the children that are really on disk.
 * folder_children reads each child's own file for its id and title, and conflict_order_view looks
 * up the ids of one version's order in that list, so a single list can serve several versions.
 * folder_metadata_changed stands apart and compares two texts as YAML with their order taken out.
 */
#include "core/conflicts/conflict_folder_order.hpp"

#include <algorithm>

#include "core/binder/file_names.hpp"
#include "core/binder/folder_file.hpp"
#include "core/documents/document.hpp"
#include "core/history/history_restore.hpp"
#include "core/values/plain_value_yaml.hpp"
#include "core/project/reconcile.hpp"
#include "platform/yaml/yaml_reader.hpp"

namespace vorin {

namespace {

bool is_blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// "Scene.markdown" gives "Scene". The match is case-sensitive, so "Scene.MD" stays whole.
std::string name_without_extension(std::string_view name) {
  if (name.ends_with(".md")) return std::string(name.substr(0, name.size() - 3));
  if (name.ends_with(".markdown")) return std::string(name.substr(0, name.size() - 9));
  return std::string(name);
}

// The id and title a child's own file gives; none for either when it does not read.
std::pair<std::optional<std::string>, std::optional<std::string>> child_meta(const ProjectFiles& files,
                                                                              const std::string& path,
                                                                              bool is_dir) {
  // A directory has no text of its own; its id and title stand in the folder file inside it.
  const std::string file = is_dir ? join_rel_path(path, "_folder.yaml") : path;
  // Checked before the read, so nothing is taken from an unsafe path.
  auto safe = is_safe_project_path(files, file);
  if (!safe.ok() || !safe.value()) return {};
  auto bytes = project_files_read_regular_opt(files, file);
  if (!bytes.ok() || !bytes.value()) return {};
  const std::string& text = *bytes.value();
  if (is_dir) {
    auto folder = read_folder_file(text);
    if (!folder.ok()) return {};
    return {folder.value().meta.id, folder.value().meta.title};
  }
  auto doc = read_document(text);
  if (!doc.ok()) return {};
  return {doc.value().meta.id, doc.value().meta.title};
}

// Missing text, unreadable YAML and YAML that is no mapping all give nothing, which differs from
// an empty mapping.
std::optional<PlainValue> mapping_without_order(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto node = read_yaml(*text);
  if (!node.ok()) return std::nullopt;
  PlainValue value = plain_value_from_yaml(node.value());
  if (!value.is_object()) return std::nullopt;
  value.erase("order");
  return value;
}

}  // namespace

// Only a failed directory listing fails the call. A child whose file does not read stays in the
// list, without an id and titled by its name.
Result<std::vector<Child>> folder_children(const ProjectFiles& files, std::string_view folder) {
  std::vector<Child> children;
  for (const FsEntry& entry : TRY(project_files_list_dir(files, folder))) {
    if (!entry.is_dir && !entry.is_file) continue;
    if (is_skipped_entry(files, folder, entry)) continue;
    Child child;
    child.path = join_rel_path(folder, entry.name);
    auto [id, title] = child_meta(files, child.path, entry.is_dir);
    child.id = std::move(id);
    // A title of nothing but spaces, tabs or line breaks would show as an empty row, so it counts
    // as none.
    if (title && !is_blank(*title)) {
      child.title = std::move(title);
    } else {
      child.title = entry.is_dir ? entry.name : name_without_extension(entry.name);
    }
    children.push_back(std::move(child));
  }
  // Keeps the result from depending on the order in which the file system lists entries.
  std::sort(children.begin(), children.end());
  return children;
}

ConflictOrder conflict_order_view(const std::optional<std::string>& text, const std::vector<Child>& children) {
  if (!text) return ConflictOrderMissing{};
  auto folder = read_folder_file(*text);
  if (!folder.ok()) return ConflictOrderInvalid{};
  ConflictOrderEntries view;
  // An id that occurs twice in the order gives two entries, each with its own position.
  for (std::size_t i = 0; i < folder.value().order.size(); ++i) {
    const std::string& id = folder.value().order[i];
    ConflictOrderEntry entry{id, static_cast<std::uint32_t>(i), std::nullopt, ConflictOrderStatus::Missing};
    const Child* found = nullptr;
    // With the order a, b, c and children carrying a, b, b, the entries are found, ambiguous and
    // missing. A child without an id matches nothing. `found` holds the last match, so it is used
    // only when there is exactly one.
    int carriers = 0;
    for (const Child& child : children) {
      if (child.id != id) continue;
      ++carriers;
      found = &child;
    }
    if (carriers == 1) {
      entry.status = ConflictOrderStatus::Found;
      entry.title = found->title;
    } else if (carriers > 1) {
      entry.status = ConflictOrderStatus::Ambiguous;
    }
    view.entries.push_back(std::move(entry));
  }
  return view;
}

// Texts that differ only in `order` give false, and so do two that both fail to read. One readable
// mapping against an unreadable text gives true.
bool folder_metadata_changed(const std::optional<std::string>& mine, const std::optional<std::string>& theirs) {
  return mapping_without_order(mine) != mapping_without_order(theirs);
}

}  // namespace vorin
