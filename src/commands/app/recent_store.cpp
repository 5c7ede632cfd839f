/*
 * Keeps two values, "projects" and "reopen", in one store file through a shared pair of templates.
 * A read opens the store afresh and turns any failure into nothing, which the callers replace with
 * an empty list or mark. A write loads the store, changes one key and saves it all, under a mutex.
 * `remember_opened_project` ties these together after an open: it reads the list, puts the project
 * first, writes it back, then updates the mark.
 */
#include "commands/app/recent_store.hpp"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/files/atomic_file.hpp"
#include "core/app/data_folders.hpp"
#include "core/app/kv_store.hpp"
#include "base/log_line.hpp"
#include "platform/json/json_io.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {
namespace {

// Serves both keys, since they share a file.
std::mutex g_recent_write_mutex;

Result<std::filesystem::path, std::string> recent_file(const EnvLookup& env) {
  auto folder = app_data_dir(env);
  if (!folder.ok()) return std::move(folder).error();
  return *folder / profiled_store_file_name("recent", profile_from_env(env));
}

Result<KvStore, std::string> open_recent_store(const EnvLookup& env) {
  auto path = recent_file(env);
  if (!path.ok()) return std::move(path).error();
  auto store = KvStore::open(*path, /*auto_save=*/false);
  if (!store.ok()) return store.error().display();
  return std::move(store).value();
}

// A stored value read into a record; nothing when the store, the key or the value does not read.
template <class T>
std::optional<T> read_stored(const EnvLookup& env, const std::string& key) {
  auto store = open_recent_store(env);
  if (!store.ok()) return std::nullopt;
  const auto stored = store->get(key);
  if (!stored) return std::nullopt;
  // The store hands out ordered JSON while the record reader takes the plain kind, hence the
  // conversion.
  auto value = read_json_value<T>(nlohmann::json(*stored));
  if (!value.ok()) return std::nullopt;
  return std::move(value).value();
}

// Changes one key and leaves the other as loaded, unless the file had to be started afresh.
template <class T>
Result<void, std::string> write_stored(const EnvLookup& env, const std::string& key, const T& value) {
  // Taken before the file is opened: two writers loading the same old content would otherwise each
  // save it with only their own key changed, and the later save would undo the earlier.
  std::lock_guard lock(g_recent_write_mutex);
  auto path = recent_file(env);
  if (!path.ok()) return std::move(path).error();
  auto store = KvStore::open(*path, /*auto_save=*/false);
  // Only a format error resets the file. Any other failure to open is returned below with the file
  // left alone, so a passing read problem doesn't wipe the list.
  if (!store.ok() && store.error().kind() == ErrorKind::Format) {
    // Unreadable data reads as empty, so the next write starts the file afresh.
    if (auto reset = write_file_atomically(*path, KvStore::serialize(nlohmann::ordered_json::object())); !reset.ok())
      return reset.error().display();
    store = KvStore::open(*path, /*auto_save=*/false);
  }
  // Covers both the first open and the one after a reset.
  if (!store.ok()) return store.error().display();
  nlohmann::ordered_json json;
  try {
    // Stored as plain JSON values, whose objects keep their keys in byte order
    // ("opened_at", "path", "title"; "last", "trying"). The record's own JSON form
    // writes them; the sorted reading puts its keys in that order.
    json = nlohmann::ordered_json(nlohmann::json::parse(to_json_string(value)));
  } catch (const nlohmann::json::exception& e) {
    return std::string(e.what());
  }
  if (auto set = store->set(key, std::move(json)); !set.ok()) return set.error().display();
  // With auto save off, `set` changes the store in memory and this call writes it out.
  if (auto saved = store->save(); !saved.ok()) return saved.error().display();
  return {};
}

}  // namespace

std::vector<RecentProject> read_recent_projects(const EnvLookup& env) {
  return read_stored<std::vector<RecentProject>>(env, "projects").value_or(std::vector<RecentProject>{});
}

Reopen read_reopen_mark(const EnvLookup& env) { return read_stored<Reopen>(env, "reopen").value_or(Reopen{}); }

Result<void, std::string> write_recent_projects(const EnvLookup& env, const std::vector<RecentProject>& projects) {
  return write_stored(env, "projects", projects);
}

bool write_reopen_mark(const EnvLookup& env, const Reopen& mark) {
  auto written = write_stored(env, "reopen", mark);
  if (!written.ok()) log_line("reopen state not saved: " + written.error());
  return written.ok();
}

bool is_existing_folder(const std::string& path) {
  std::error_code error;
  // The error code overload makes a path that can't be examined count as no folder instead of
  // throwing.
  return !path.empty() && std::filesystem::is_directory(path, error);
}

// Opening C with A, B, C stored gives C, A, B. With ten other live entries stored, the new one and
// the first nine stay and the tenth drops out.
std::vector<RecentProject> recent_list_after_open(std::vector<RecentProject> list, RecentProject entry) {
  std::vector<RecentProject> kept;
  kept.push_back(std::move(entry));
  for (auto& project : list) {
    // Tested before the folder check, so the disk isn't asked about entries that no longer fit.
    if (kept.size() == kRecentProjectsKept) break;
    // Compares with `kept.front()` because `entry` has been moved from.
    if (project.path == kept.front().path || !is_existing_folder(project.path)) continue;
    kept.push_back(std::move(project));
  }
  return kept;
}

std::string opened_at_text(std::int64_t unix_seconds) {
  // A clock set before 1970 gives "1970-01-01T00:00:00Z".
  return format_rfc3339(utc_date_time(unix_seconds < 0 ? 0 : unix_seconds), Fraction::None, true);
}

void remember_opened_project(const EnvLookup& env, const std::string& root, const std::string& title) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  auto list = recent_list_after_open(read_recent_projects(env), RecentProject{root, title, opened_at_text(now)});
  // A failed list save is only logged, and the mark is still updated.
  if (auto written = write_recent_projects(env, list); !written.ok())
    log_line("recent projects not saved: " + written.error());
  const Reopen old = read_reopen_mark(env);
  // If `trying` is "/a", opening "/a" keeps it while opening "/b" clears it; `last` becomes the
  // opened root in both cases.
  Reopen mark{root, old.trying == root ? old.trying : std::nullopt};
  write_reopen_mark(env, mark);
}

}  // namespace vorin
