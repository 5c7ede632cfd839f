#pragma once
// "update.json" of the data root: the updater's two settings and its check history, with every
// other key kept as it was. A file that cannot be read gives the defaults.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/files/project_fs.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {

inline constexpr std::string_view kUpdateFileName = "update.json";

struct RestartNote {
  std::string from;
  std::string to;
  std::optional<std::string> reopen;
  bool operator==(const RestartNote&) const = default;
};

constexpr auto json_form(JsonFormOf<RestartNote>) {
  return json_record("RestartNote", json_field("from", &RestartNote::from), json_field("to", &RestartNote::to),
                     json_field("reopen", &RestartNote::reopen));
}

struct UpdateFile {
  bool auto_update = true;
  bool note_seen = false;
  std::optional<DateTime> checked_at;  // a text that is not RFC 3339 reads as never
  std::optional<std::string> last_found;
  std::optional<RestartNote> restart;
  nlohmann::json extra = nlohmann::json::object();  // the other keys, in key order
  bool operator==(const UpdateFile&) const = default;
};

std::filesystem::path update_file_path(const std::filesystem::path& data_root);
// None when the text is not an object of the file's shape (a key given twice included).
std::optional<UpdateFile> read_update_file(std::string_view text);
// Two-space indents, the five keys first, then the kept ones, and a line feed.
std::string write_update_file_text(const UpdateFile& file);
// The checked_at form: UTC, "+00:00", fractions only when not zero.
std::string update_time_text(const DateTime& time);

UpdateFile load_update_file(ProjectFs& fs, const std::filesystem::path& data_root);
Status write_update_file(ProjectFs& fs, const std::filesystem::path& data_root, const UpdateFile& file);

}  // namespace vorin
