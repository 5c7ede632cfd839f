/*
 * Loads and saves the recent list and the reopen mark, two keys of one JSON file. Nothing is
 * cached: each read and each write opens the file again, and a write puts back the whole file with
 * one key changed. Reads take no lock and rely on saves being atomic, while writes queue on one
 * mutex. The list helpers at the end work on a list in memory and look at the disk only to see
 * which folders exist.
 */
#include "core/app/recent_store.hpp"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "core/app/atomic_file.hpp"
#include "core/app/data_folders.hpp"
#include "core/app/kv_store.hpp"
#include "core/log/log_line.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

constexpr const char* kProjectsKey = "projects";
constexpr const char* kReopenKey = "reopen";

std::mutex& write_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<nlohmann::ordered_json> read_key(const RecentStore& store, const char* key) {
  if (!store.file) return std::nullopt;
  auto opened = KvStore::open(*store.file, false);
  if (!opened) return std::nullopt;
  return opened->get(key);
}

// Invalid UTF-8 is replaced while dumping, where the default handler would throw, so a damaged
// string can't turn a read into an exception.
template <class T>
std::optional<T> read_as(const nlohmann::ordered_json& value) {
  // The stored value is read by its JSON form; the text round trip keeps the reader strict.
  auto read = read_json_text<T>(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (!read) return std::nullopt;
  return std::move(*read);
}

nlohmann::ordered_json optional_text(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

// Opens the store for a change, sets the key and saves. A file that does not read as a store
// is replaced by one holding only this key.
Status write_key(const RecentStore& store, const char* key, nlohmann::ordered_json value) {
  if (!store.file) return AppError::io("recent.json", OsError::custom("the app data folder is unknown"));
  // Taken before the open, because the save writes both keys: if two threads opened the same old
  // file, the later save would put back the other key as it was before the earlier one.
  std::lock_guard lock(write_mutex());
  auto opened = KvStore::open(*store.file, false);
  if (!opened) {
    // Only content that isn't a store may be overwritten. After another error, such as a failed
    // read, the file may still hold good data, so it is left alone.
    if (opened.error().kind() != ErrorKind::Format) return opened.error();
    nlohmann::ordered_json fresh = nlohmann::ordered_json::object();
    fresh[key] = std::move(value);
    // The error code is there to avoid an exception; its value is not looked at, and the write
    // below gives the result.
    std::error_code ec;
    std::filesystem::create_directories(store.file->parent_path(), ec);
    return write_file_atomically(*store.file, KvStore::serialize(fresh));
  }
  TRY(opened->set(key, std::move(value)));  // automatic saving is off: this only changes memory
  return opened->save();
}

bool is_existing_folder(const std::string& path) {
  std::error_code ec;
  // With an error code, is_directory answers false instead of throwing, so a folder that can't be
  // examined counts as gone.
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

RecentStore recent_store_for(const EnvLookup& env) {
  auto folder = app_data_dir(env);
  if (!folder) return {};
  // The same lookup chooses folder and profile, so both come from one environment.
  return {*folder / profiled_store_file_name("recent", profile_from_env(env))};
}

std::vector<RecentProject> recent_read_projects(const RecentStore& store) {
  auto value = read_key(store, kProjectsKey);
  if (!value) return {};
  return read_as<std::vector<RecentProject>>(*value).value_or(std::vector<RecentProject>{});
}

Reopen recent_read_reopen(const RecentStore& store) {
  auto value = read_key(store, kReopenKey);
  if (!value) return {};
  return read_as<Reopen>(*value).value_or(Reopen{});
}

Status recent_write_projects(const RecentStore& store, const std::vector<RecentProject>& projects) {
  // Stored as plain JSON values, whose keys come in name order.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& p : projects)
    list.push_back(nlohmann::ordered_json{{"opened_at", p.opened_at}, {"path", p.path}, {"title", p.title}});
  return write_key(store, kProjectsKey, std::move(list));
}

bool recent_write_reopen(const RecentStore& store, const Reopen& mark) {
  auto written = write_key(store, kReopenKey,
                           nlohmann::ordered_json{{"last", optional_text(mark.last)},
                                                  {"trying", optional_text(mark.trying)}});
  if (!written) {
    log_line("reopen state not saved: " + written.error().display());
    return false;
  }
  return true;
}

std::vector<RecentProject> recent_list_with(std::vector<RecentProject> list, RecentProject entry) {
  // Dropping the entry's own path here keeps it from appearing twice after the insert. The new
  // entry's folder is not checked.
  std::erase_if(list, [&](const RecentProject& p) { return !is_existing_folder(p.path) || p.path == entry.path; });
  list.insert(list.begin(), std::move(entry));
  // Cut only after the insert, so the oldest entry goes: ten existing folders plus a new one make
  // eleven and the last is dropped, while reopening one of the ten leaves nine plus one.
  if (list.size() > kRecentProjectsMax) list.resize(kRecentProjectsMax);
  return list;
}

std::vector<RecentProject> recent_existing(std::vector<RecentProject> list) {
  std::erase_if(list, [](const RecentProject& p) { return !is_existing_folder(p.path); });
  return list;
}

}  // namespace vorin
