#pragma once
// The per-user recent-projects file ("recent.json", or "recent-{}.json" with a profile) in the
// app data folder: "projects", the recent list newest first, and "reopen", the reopen mark.
// Reads never fail: unreadable data reads as an empty list or an empty mark. The two writes
// hold one process-wide lock from opening the file to the end of saving, so that concurrent
// opens, closes and start-up commands do not interleave their changes.

#include <filesystem>
#include <optional>
#include <vector>

#include "core/app/profile.hpp"
#include "core/app/recent_project.hpp"
#include "core/error/result.hpp"

namespace vorin {

inline constexpr std::size_t kRecentProjectsMax = 10;

struct RecentStore {
  // None when the app data folder is unknown: nothing reads, every write fails.
  std::optional<std::filesystem::path> file;
};

// The store of this user and profile.
RecentStore recent_store_for(const EnvLookup& env);

std::vector<RecentProject> recent_read_projects(const RecentStore& store);
Reopen recent_read_reopen(const RecentStore& store);

// Replace the key's whole value and save the file.
Status recent_write_projects(const RecentStore& store, const std::vector<RecentProject>& projects);
// Logs "reopen state not saved: {}" on failure; answers whether the mark was stored.
bool recent_write_reopen(const RecentStore& store, const Reopen& mark);

// The list after opening `entry`: entries whose folder is gone dropped, any entry with the same
// path (exact text) removed, the new one first, at most ten.
std::vector<RecentProject> recent_list_with(std::vector<RecentProject> list, RecentProject entry);
// The entries whose path is an existing folder (symbolic links followed), in stored order.
std::vector<RecentProject> recent_existing(std::vector<RecentProject> list);

}  // namespace vorin
