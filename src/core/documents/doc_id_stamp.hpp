#pragma once
// Ids in project files: stamping a fresh id into a document, reading the id of
// a document or folder file.

#include <optional>
#include <string>
#include <string_view>

namespace vorin {

// Adds "id: <id>" as the first line of the front matter (keeping the byte-order
// mark and the fence's line end), or puts a front matter holding only the id
// in front of a text without one. Callers stamp only texts without an id.
std::string stamp_doc_id(std::string_view text, std::string_view id);

// The id of a document (path ending in ".md") or of a folder-style YAML file;
// none when it has none or does not read.
std::optional<std::string> read_file_id(std::string_view path, std::string_view bytes);

}  // namespace vorin
