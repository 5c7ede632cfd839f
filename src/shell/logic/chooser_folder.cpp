/*
 * Remembers where the user last picked a file and decides where the next chooser opens. A picked
 * path goes through folder_of_pick and write_chooser_folder into a small JSON file, and
 * read_chooser_folder turns that file back into the value meant to be the first candidate of
 * chooser_start_folder.
 */
#include "shell/logic/chooser_folder.hpp"

#include <nlohmann/json.hpp>

#include "core/files/atomic_file.hpp"
#include "core/app/kv_store.hpp"

namespace vorin {

std::optional<std::filesystem::path> chooser_start_folder(
    const std::optional<std::filesystem::path>& last_used, const std::optional<std::filesystem::path>& documents,
    const std::optional<std::filesystem::path>& home,
    const std::function<bool(const std::filesystem::path&)>& is_folder) {
  for (const auto* candidate : {&last_used, &documents, &home}) {
    if (*candidate && candidate->value().is_absolute() && is_folder(candidate->value())) return *candidate;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> folder_of_pick(const std::filesystem::path& picked) {
  if (!picked.is_absolute()) return std::nullopt;
  // A trailing slash leaves the file name empty, so "/a/b/" is first reduced to "/a/b"; both
  // spellings then give "/a".
  const std::filesystem::path plain = picked.has_filename() ? picked : picked.parent_path();
  return plain.parent_path();
}

std::optional<std::filesystem::path> read_chooser_folder(const std::filesystem::path& file) {
  auto text = read_whole_file(file);
  if (!text) return std::nullopt;
  // Without exceptions, malformed text gives a discarded value, which is not an object and so
  // returns nothing below.
  const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto folder = json.find("folder");
  if (folder == json.end() || !folder->is_string()) return std::nullopt;
  std::filesystem::path path(folder->get<std::string>());
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

Status write_chooser_folder(const std::filesystem::path& file, const std::filesystem::path& folder) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["folder"] = folder.string();
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // A folder that already exists leaves ec clear; only a real failure stops the write here.
  if (ec) return app_error_io_errno(file.parent_path().string(), ec.value());
  return write_file_atomically(file, KvStore::serialize(json));
}

}  // namespace vorin
