/*
 * Reads and writes the JSON record of ids not yet written into their files. Reading checks each
 * entry and tells a missing record from an unreadable one; storing compares against what was read,
 * so an unchanged list costs no write. Failures to store are logged and not returned.
 */
#include "core/project/pending_ids.hpp"

#include <cerrno>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "base/log_line.hpp"
#include "core/files/read_within_cap.hpp"
#include "core/values/object_id.hpp"
#include "core/project/project_log_text.hpp"
#include "platform/json/json_io.hpp"
#include "platform/json/json_value_writer.hpp"

namespace vorin {
namespace {

// A record of a few paths; anything larger is no record of ours.
constexpr std::uint64_t kPendingIdsCap = 4ull * 1024 * 1024;

void log_unread(const std::string& why) { log_line(std::string(kPendingIdsFile) + " ignored: " + why); }

}  // namespace

// An empty list means there is nothing stored; nullopt means the content is unknown. The store
// below relies on that difference to decide whether it may skip the write.
std::optional<std::vector<PendingId>> read_pending_ids(const ProjectFiles& files) {
  auto abs = project_files_resolve(files, kPendingIdsFile);
  if (!abs.ok()) return std::nullopt;
  auto bytes = read_within_cap(*files.fs, abs.value(), kPendingIdsCap);
  if (!bytes) {
    // No record is the normal state when no id is waiting, so it is not logged.
    if (bytes.error().code == ENOENT) return std::vector<PendingId>();
    log_unread(bytes.error().text);
    return std::nullopt;
  }
  auto parsed = parse_json_text(*bytes);
  const nlohmann::json* list = nullptr;
  if (parsed && parsed->is_object()) {
    if (const auto found = parsed->find("ids"); found != parsed->end() && found->is_array()) list = &*found;
  }
  if (!list) {
    log_unread("does not parse");
    return std::nullopt;
  }
  std::vector<PendingId> ids;
  for (const nlohmann::json& item : *list) {
    // A malformed entry or an unsafe id loses only that entry; the others are still returned.
    if (!item.is_object()) continue;
    const auto path = item.find("path");
    const auto id = item.find("id");
    const auto claim = item.find("claim");
    if (path == item.end() || !path->is_string() || id == item.end() || !id->is_string()) continue;
    if (!is_safe_id(id->get_ref<const std::string&>())) continue;
    PendingId pending{path->get<std::string>(), id->get<std::string>(), std::nullopt};
    // An unsafe or non-text claim is dropped, but the path and id are kept.
    if (claim != item.end() && claim->is_string() && is_safe_id(claim->get_ref<const std::string&>())) {
      pending.claim = claim->get<std::string>();
    }
    ids.push_back(std::move(pending));
  }
  return ids;
}

void store_pending_ids(ProjectFiles& files, const std::vector<PendingId>& ids,
                       const std::optional<std::vector<PendingId>>& stored) {
  // With stored as nullopt this never matches, so an unreadable record is replaced, or removed
  // when there are no ids.
  if (stored && ids == *stored) return;
  if (ids.empty()) {
    // Looks first, so that a record that was never there does not lead to a failed removal in the
    // log.
    auto entry = project_files_stat(files, kPendingIdsFile);
    if (!entry.ok() || !entry.value()) return;
    if (auto removed = project_files_remove_file(files, kPendingIdsFile); !removed.ok()) {
      log_line(std::string(kPendingIdsFile) + " not removed: " + app_error_text(files, removed.error()));
    }
    return;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const PendingId& pending : ids) {
    nlohmann::json item = nlohmann::json::object();
    item["path"] = pending.path;
    item["id"] = pending.id;
    item["claim"] = pending.claim ? nlohmann::json(*pending.claim) : nlohmann::json(nullptr);
    list.push_back(std::move(item));
  }
  nlohmann::json record = nlohmann::json::object();
  record["ids"] = std::move(list);
  // Cuts the path at its last slash, giving ".vorin/local".
  const std::string folder(kPendingIdsFile.substr(0, kPendingIdsFile.rfind('/')));
  Status written = project_files_create_dirs_synced(files, folder);
  // Runs only if the folder exists by now; either failure ends up in the same log line.
  if (written.ok()) written = project_files_write_recorded(files, kPendingIdsFile, json_value_text(record, JsonLayout::pretty) + "\n");
  if (!written.ok()) log_line(std::string(kPendingIdsFile) + " not written: " + app_error_text(files, written.error()));
}

}  // namespace vorin
