/*
 * Reads and edits the shortlist as text, so that items which do not read as names can survive an
 * edit. An edit first reads the file's bytes, then builds the new text from their plain-list view,
 * or from the names alone where there is no such view. The caller must hold the project lock from
 * the read to the write, or a change made in between would be overwritten.
 */
#include "core/names/names_shortlist.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "core/names/shortlist_file.hpp"

namespace vorin {
namespace {

// A project without the file reads as empty text, which is a plain list with no items.
Result<std::string> read_bytes(const ProjectState& state) {
  auto bytes = TRY(project_files_read_opt(state.files, kShortlistPath));
  return bytes ? std::move(*bytes) : std::string();
}

Status write_bytes(ProjectState& state, const std::string& text) {
  TRY(project_files_create_dir_all(state.files, ".vorin"));
  return project_files_write_recorded(state.files, kShortlistPath, text);
}

// The header and unreadable items of a plain list (nothing of another file),
// then one line per name.
Result<std::vector<GeneratedName>> save(ProjectState& state, const std::string& bytes,
                                        std::vector<GeneratedName> names) {
  names = without_repeated_displays(std::move(names));
  std::string text;
  // Without a view none of the old bytes are carried over. With one, each item that has a display
  // goes, along with its continuation lines, and the given names follow the items kept.
  if (const auto view = shortlist_view(bytes)) {
    text = view->header;
    for (const auto& item : view->items) {
      if (!item.display) append_on_new_line(text, item.text);
    }
  }
  for (const auto& name : names) append_on_new_line(text, shortlist_item_line(name));
  TRY(write_bytes(state, text));
  return names;
}

}  // namespace

Result<std::vector<GeneratedName>> names_shortlist_locked(ProjectState& state) {
  return read_shortlist(TRY(read_bytes(state)));
}

Result<std::vector<GeneratedName>> names_shortlist_set_locked(ProjectState& state, std::vector<GeneratedName> names) {
  const std::string bytes = TRY(read_bytes(state));
  return save(state, bytes, std::move(names));
}

Result<std::vector<GeneratedName>> names_shortlist_toggle_locked(ProjectState& state, const GeneratedName& name, bool on) {
  const std::string bytes = TRY(read_bytes(state));
  const auto view = shortlist_view(bytes);
  if (!view) {
    log_line(std::string(kShortlistPath) + ": not a plain list; written again whole");
    auto names = read_shortlist(bytes);
    std::erase_if(names, [&](const GeneratedName& n) { return n.display == name.display; });
    if (on) names.push_back(name);
    return save(state, bytes, std::move(names));
  }
  // An unreadable item has no display, so it never matches and stays.
  const auto same = [&](const ShortlistItem& item) { return item.display == name.display; };
  const bool present = std::any_of(view->items.begin(), view->items.end(), same);
  // Already as asked, so nothing is written; a name put on again keeps its old item even if its
  // other parts differ.
  if (present == on) return read_shortlist(bytes);
  std::string text = view->header;
  for (const auto& item : view->items) {
    if (!same(item)) append_on_new_line(text, item.text);
  }
  if (on) append_on_new_line(text, shortlist_item_line(name));
  TRY(write_bytes(state, text));
  return read_shortlist(text);
}

}  // namespace vorin
