/*
 * Keeps a JSON object in memory and mirrors it to one file. Opening loads the file, reads are
 * served from memory, and changes go through `changed`, which saves at once when auto-save is on.
 * Otherwise they wait for `save`. Keys keep the order in which they were first added.
 */
#include "core/app/kv_store.hpp"

#include <system_error>

#include "core/files/atomic_file.hpp"

namespace vorin {
namespace {

Result<nlohmann::ordered_json> load_object(const std::filesystem::path& path) {
  auto bytes = read_whole_file(path);
  if (!bytes) {
    // Only a missing or empty file counts as an empty store. Other failures are returned, so that
    // a later save can't replace content that was never loaded.
    if (bytes.error().kind() == ErrorKind::NotFound) return nlohmann::ordered_json::object();
    return bytes.error();
  }
  if (bytes->empty()) return nlohmann::ordered_json::object();
  try {
    auto value = nlohmann::ordered_json::parse(*bytes);
    if (!value.is_object()) return AppError::format(path.string(), "the store is not a JSON object");
    return value;
  } catch (const nlohmann::json::exception& e) {
    return AppError::format(path.string(), e.what());
  }
}

}  // namespace

Result<KvStore> KvStore::open(std::filesystem::path path, bool auto_save) {
  KvStore store(std::move(path), auto_save);
  store.data_ = TRY(load_object(store.path_));
  return store;
}

// Returns a copy, so changing it doesn't touch the store. A stored JSON null is a value and
// differs from no value.
std::optional<nlohmann::ordered_json> KvStore::get(const std::string& key) const {
  auto it = data_.find(key);
  if (it == data_.end()) return std::nullopt;
  return *it;
}

bool KvStore::has(const std::string& key) const { return data_.contains(key); }

std::vector<std::string> KvStore::keys() const {
  std::vector<std::string> out;
  for (auto it = data_.begin(); it != data_.end(); ++it) out.push_back(it.key());
  return out;
}

std::vector<nlohmann::ordered_json> KvStore::values() const {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& v : data_) out.push_back(v);
  return out;
}

std::vector<std::pair<std::string, nlohmann::ordered_json>> KvStore::entries() const {
  std::vector<std::pair<std::string, nlohmann::ordered_json>> out;
  for (auto it = data_.begin(); it != data_.end(); ++it) out.emplace_back(it.key(), it.value());
  return out;
}

std::size_t KvStore::length() const { return data_.size(); }

// The change is made in memory first and stays there even when the save fails.
Status KvStore::set(const std::string& key, nlohmann::ordered_json value) {
  data_[key] = std::move(value);
  return changed();
}

Result<bool> KvStore::remove(const std::string& key) {
  const bool had = data_.erase(key) > 0;
  // Removing an unknown key leaves the file alone and answers false.
  if (had) TRY(changed());
  return had;
}

Status KvStore::clear() {
  data_ = nlohmann::ordered_json::object();
  return changed();
}

Status KvStore::reset() { return clear(); }

// Discards unsaved changes. When loading fails, the early return leaves the data in memory as it
// was.
Status KvStore::reload() {
  data_ = TRY(load_object(path_));
  return {};
}

std::string KvStore::serialize(const nlohmann::ordered_json& object) {
  // Invalid UTF-8 is written as the replacement character, since the default handler would throw
  // in the middle of a save.
  return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

Status KvStore::save() const {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) return app_error_io_errno(path_.parent_path().string(), ec.value());
  return write_file_atomically(path_, serialize(data_));
}

Status KvStore::changed() {
  if (!auto_save_) return {};
  return save();
}

}  // namespace vorin
