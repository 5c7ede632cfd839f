#include "core/conflicts/conflict_arrival.hpp"

#include <algorithm>

#include "core/conflicts/conflict_listing.hpp"
#include "core/binder/file_names.hpp"
#include "core/conflicts/conflict_names.hpp"
#include "core/conflicts/conflict_store_names.hpp"
#include "base/log_line.hpp"
#include "core/project/project_log_text.hpp"
#include "platform/unicode/normalization.hpp"

namespace vorin {

ConflictNodes conflict_nodes(const NodeStore& store) {
  ConflictNodes nodes;
  nodes.reserve(store.nodes.size());
  for (const auto& [id, node] : store.nodes)
    nodes.push_back({id, node.path, node.is_folder(), node_display_title(node)});
  return nodes;
}

namespace {

Result<ConflictList> current_list(ProjectState& state) {
  ++state.conflict_counter;
  const std::int32_t offset = state.clock ? state.clock->now_local().offset_seconds : 0;
  auto conflicts = TRY(load_conflict_state(state.files, conflict_nodes(state.store), offset));
  ConflictList list;
  list.instance = state.open_context ? state.open_context->instance : std::string();
  list.sequence = state.conflict_counter;
  list.conflicts = std::move(conflicts);
  return list;
}

// The path of the file a copy conflicts with, by the copy's name.
std::optional<std::string> original_of(std::string_view copy_path) {
  const auto [folder, name] = split_parent(copy_path);
  auto named = conflict_copy_original(name);
  if (!named) return std::nullopt;
  return join_rel_path(folder, named->original);
}

// The listed conflicts that the notices brought: per notice, the newest unread entry for the
// file it copies that is not taken yet. A copy written straight into the conflict store (a save
// that met a changed file, its path given in normalization form C) is the entry listed under its
// own name.
std::vector<ConflictInfo> fresh_entries(const std::vector<ConflictInfo>& listed, const std::vector<std::string>& notices) {
  std::vector<ConflictInfo> fresh;
  const auto taken = [&](const ConflictInfo& info) {
    return std::any_of(fresh.begin(), fresh.end(), [&](const ConflictInfo& f) { return f.id == info.id; });
  };
  for (const std::string& notice : notices) {
    const auto [folder, name] = split_parent(notice);
    const bool stored = folder == kConflictStore;
    const std::string original = original_of(notice).value_or(notice);
    const ConflictInfo* best = nullptr;
    for (const ConflictInfo& info : listed) {
      if (stored ? to_nfc(info.id) != to_nfc(name) : (info.path != original || !info.notice_unread.value_or(false)))
        continue;
      if (taken(info)) continue;
      if (!best || best->found_at < info.found_at) best = &info;
    }
    if (best) fresh.push_back(*best);
  }
  return fresh;
}

}  // namespace

std::vector<ProjectEvent> conflict_arrival_events(ProjectState& state, const std::vector<std::string>& notices) {
  if (notices.empty() || !state.open) return {};
  auto list = current_list(state);
  if (!list) {
    log_line("conflicts not listed: " + app_error_text(state.files, list.error()));
    return {};
  }
  std::vector<ConflictInfo> fresh = fresh_entries(list->conflicts, notices);
  std::vector<ProjectEvent> events;
  events.push_back(ProjectEvent::of<ProjectEventKind::SyncConflict>(fresh));
  events.push_back(ProjectEvent::of<ProjectEventKind::ConflictArrival>(ConflictArrival{std::move(*list), std::move(fresh)}));
  return events;
}

std::optional<ConflictList> list_sync_conflicts(ProjectState& state) {
  auto list = current_list(state);
  if (!list) {
    log_line("conflicts not listed after choice: " + app_error_text(state.files, list.error()));
    return std::nullopt;
  }
  return std::move(*list);
}

}  // namespace vorin
