/*
 * Turns the update file's text into an UpdateFile and back. Reading is strict about shape: a known
 * key of the wrong type or a repeated key rejects the whole text, and load_update_file then falls
 * back to the defaults. Keys without a meaning here travel in `extra`, so a load followed by a
 * write keeps them.
 */
#include "core/app/update_file.hpp"

#include <set>

#include "base/log_line.hpp"

namespace vorin {
namespace {

constexpr std::uint64_t kUpdateFileCap = 1024 * 1024;

using nlohmann::json;
using nlohmann::ordered_json;

// Parses like nlohmann, but a key given twice in any object fails the whole text.
std::optional<json> parse_without_repeats(std::string_view text) {
  // One set of seen keys for each object still open, the innermost last, so only repeats within
  // the same object count: {"a":{"x":1},"b":{"x":2}} passes, {"a":1,"a":2} does not.
  std::vector<std::set<std::string>> open;
  bool repeated = false;
  json::parser_callback_t check = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) open.emplace_back();
    if (event == json::parse_event_t::object_end) open.pop_back();
    if (event == json::parse_event_t::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second) {
      repeated = true;
    }
    // True keeps the value in the document; the callback only watches, and `repeated` is judged
    // after the parse.
    return true;
  };
  // With exceptions turned off by the last argument, bad syntax gives a discarded value instead of
  // a throw.
  json doc = json::parse(text, check, false);
  if (doc.is_discarded() || repeated) return std::nullopt;
  return doc;
}

// Two layers: the outer none means a wrong type, the inner none means a JSON null. Callers reject
// the first and accept the second.
std::optional<std::optional<std::string>> optional_text(const json& value) {
  if (value.is_null()) return std::optional<std::string>();
  if (!value.is_string()) return std::nullopt;
  return std::optional<std::string>(value.get<std::string>());
}

std::optional<RestartNote> read_restart(const json& value) {
  // Presence is tested before the type because operator[] on a const object must not be given a
  // missing key.
  if (!value.is_object() || !value.contains("from") || !value.contains("to") || !value["from"].is_string() ||
      !value["to"].is_string())
    return std::nullopt;
  RestartNote note{value["from"].get<std::string>(), value["to"].get<std::string>(), std::nullopt};
  if (value.contains("reopen")) {
    auto reopen = optional_text(value["reopen"]);
    if (!reopen) return std::nullopt;
    note.reopen = *reopen;
  }
  return note;
}

}  // namespace

std::filesystem::path update_file_path(const std::filesystem::path& data_root) {
  return data_root / std::string(kUpdateFileName);
}

std::string update_time_text(const DateTime& time) {
  return format_rfc3339(utc_date_time(time.unix_seconds, time.nanos), Fraction::Auto);
}

std::optional<UpdateFile> read_update_file(std::string_view text) {
  const auto doc = parse_without_repeats(text);
  if (!doc || !doc->is_object()) return std::nullopt;
  UpdateFile file;
  // An absent key leaves the member's default in place, so "{}" is a valid file.
  for (const auto& [key, value] : doc->items()) {
    if (key == "auto" || key == "note_seen") {
      if (!value.is_boolean()) return std::nullopt;
      (key == "auto" ? file.auto_update : file.note_seen) = value.get<bool>();
    } else if (key == "checked_at") {
      auto given = optional_text(value);
      if (!given) return std::nullopt;
      if (*given) file.checked_at = parse_rfc3339(**given);
    } else if (key == "last_found") {
      auto given = optional_text(value);
      if (!given) return std::nullopt;
      file.last_found = *given;
    } else if (key == "restart") {
      if (value.is_null()) continue;
      file.restart = read_restart(value);
      if (!file.restart) return std::nullopt;
    } else {
      // The five known names are taken by the branches above, so a value kept here cannot
      // overwrite one of them when the file is written.
      file.extra[key] = value;
    }
  }
  return file;
}

std::string write_update_file_text(const UpdateFile& file) {
  ordered_json doc = ordered_json::object();
  doc["auto"] = file.auto_update;
  doc["note_seen"] = file.note_seen;
  doc["checked_at"] = file.checked_at ? ordered_json(update_time_text(*file.checked_at)) : ordered_json();
  doc["last_found"] = file.last_found ? ordered_json(*file.last_found) : ordered_json();
  if (file.restart) {
    doc["restart"] = {{"from", file.restart->from},
                      {"to", file.restart->to},
                      {"reopen", file.restart->reopen ? ordered_json(*file.restart->reopen) : ordered_json()}};
  } else {
    doc["restart"] = nullptr;
  }
  // The detour through text converts from the key-sorted json type to the insertion-ordered one.
  for (const auto& [key, value] : file.extra.items()) doc[key] = ordered_json::parse(value.dump());
  // The replace handler puts U+FFFD where a string holds invalid UTF-8; the default handler would
  // throw.
  return doc.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

UpdateFile load_update_file(ProjectFs& fs, const std::filesystem::path& data_root) {
  auto bytes = fs.read_regular_capped(update_file_path(data_root), kUpdateFileCap);
  // A failed read or an oversized text gives the defaults without a log line; only a text that was
  // read and then rejected is logged.
  if (!bytes || bytes.value().size() > kUpdateFileCap) return {};
  if (auto file = read_update_file(bytes.value())) return *file;
  log_line("update: update.json unreadable, using the defaults");
  return {};
}

Status write_update_file(ProjectFs& fs, const std::filesystem::path& data_root, const UpdateFile& file) {
  // The folder has to exist before the file can be written into it; if it cannot be made, nothing
  // is written.
  if (auto made = fs.create_dir_all(data_root); !made) return AppError::io(data_root.string(), made.error());
  return fs.write_atomic(update_file_path(data_root), write_update_file_text(file));
}

}  // namespace vorin
