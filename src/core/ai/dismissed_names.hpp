#pragma once
// The names a writer dismissed from the codex suggestions, kept per project
// in .vorin/ai/codex-dismissed.json so that they are not proposed again.
// Stored normalised (trimmed, NFC, lower case), sorted by bytes, each once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/files/project_fs.hpp"
#include "platform/json/json_read_error.hpp"

namespace vorin {

struct Dismissed {
  std::optional<std::uint32_t> v;  // 1 when written; a file without it still reads
  std::vector<std::string> names;
  bool operator==(const Dismissed&) const = default;
};

constexpr auto json_form(JsonFormOf<Dismissed>) {
  return json_record("Dismissed", json_field("v", &Dismissed::v), json_field("names", &Dismissed::names));
}

// The file's text: pretty JSON, two spaces per level, one final line feed.
std::string ser_dismissed(const Dismissed& dismissed);
Result<Dismissed, JsonReadError> read_dismissed(std::string_view text);

// root/.vorin/ai/codex-dismissed.json
Path dismissed_names_path(const Path& root);

// Adds the names (normalised; blank ones skipped) to the project's file,
// creating its folder; the previous file stays on a failure.
Status dismiss_codex_names(ProjectFs& fs, const Path& root, const std::vector<std::string>& names);

}  // namespace vorin
