#pragma once
// A key-value store file: one plain JSON object, kept in memory and written whole and
// atomically. The shell's page store and the per-user files (recent projects, device name)
// use it.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vorin {

class KvStore {
 public:
  // Opens the store at `path`: a missing file is an empty store; a file that is not a JSON
  // object is the format error and loses nothing (the file stays until the next save).
  static Result<KvStore> open(std::filesystem::path path, bool auto_save);

  const std::filesystem::path& path() const { return path_; }
  bool auto_save() const { return auto_save_; }

  std::optional<nlohmann::ordered_json> get(const std::string& key) const;
  bool has(const std::string& key) const;
  std::vector<std::string> keys() const;
  std::vector<nlohmann::ordered_json> values() const;
  std::vector<std::pair<std::string, nlohmann::ordered_json>> entries() const;
  std::size_t length() const;
  const nlohmann::ordered_json& object() const { return data_; }

  // Changes; with auto save on, each change is written at once.
  Status set(const std::string& key, nlohmann::ordered_json value);
  // True when the key was there.
  Result<bool> remove(const std::string& key);
  Status clear();
  // Back to the defaults, which are empty.
  Status reset();

  // Reads the file again, dropping unsaved changes.
  Status reload();
  // Writes the file (creating its folder) atomically.
  Status save() const;

  // The file's bytes: two-space indented JSON and a final line feed.
  static std::string serialize(const nlohmann::ordered_json& object);

 private:
  KvStore(std::filesystem::path path, bool auto_save) : path_(std::move(path)), auto_save_(auto_save) {}
  Status changed();

  std::filesystem::path path_;
  bool auto_save_ = true;
  nlohmann::ordered_json data_ = nlohmann::ordered_json::object();
};

}  // namespace vorin
