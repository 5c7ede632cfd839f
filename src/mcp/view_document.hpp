#pragma once
// One Markdown document of the project as the view reads it.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/documents/doc_meta.hpp"
#include "core/files/project_fs.hpp"

namespace vorin::mcp {

struct ViewDoc {
  DocMeta meta;  // empty when the front matter does not read as document metadata
  std::string body;
  std::string front_matter_yaml;  // the text between the fences; empty when none
};

// A front matter's YAML mapping as JSON; {} when it is empty, not a mapping or does not convert.
nlohmann::json front_matter_json(std::string_view yaml);

// The document, or none when it is left out: it cannot be read (a missing or
// busy file is tried five times, 10 ms apart), it is no regular file, it is
// larger than the read cap, or it is not UTF-8 text.
std::optional<ViewDoc> view_read_doc(ProjectFs& fs, const Path& path);
// As view_read_doc, with its first read already made (`first`, as read_within_cap
// answers); `path` is only read again when that read failed.
std::optional<ViewDoc> view_doc_from_read(ProjectFs& fs, const Path& path, FsResult<std::string> first);

// The document parsed from its bytes (none when they are not UTF-8).
std::optional<ViewDoc> view_parse_doc(std::string_view bytes);

// The title given (when not blank), else the fallback.
std::string display_title(const std::optional<std::string>& title, std::string_view fallback);

// The id when it is a valid id.
std::optional<std::string> valid_id(const std::optional<std::string>& id);

}  // namespace vorin::mcp
