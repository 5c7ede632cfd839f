#pragma once
// Names in the research folder: stems and extensions of file names, the kind
// an extension gives, and the syntax of research paths.

#include <string>
#include <string_view>

#include "core/research/research_records.hpp"

namespace vorin {

inline constexpr std::string_view kResearchFolder = "research";

// The name before its last "." when that "." is not the first character, else
// the whole name: "a.tar.gz" gives "a.tar", ".env" gives ".env", "notes." gives "notes".
std::string_view file_stem(std::string_view name);
// The text after that last "." in Unicode lower case; empty when there is none.
std::string extension_lower(std::string_view name);
// What follows the stem: "." and the extension, or empty.
std::string_view file_extension_with_dot(std::string_view name);

// note for md and markdown, pdf, image for png, jpg, jpeg, gif and webp; other for anything else.
ResearchKind research_kind_of_name(std::string_view name);

// The extension research storage keeps a file under: "md" for "txt", else the
// lower-case extension (possibly empty).
std::string note_extension(std::string_view name);

// "research/" and one or more parts, none empty, "." or ".."; no "\", no ":",
// not absolute.
bool is_valid_research_path(std::string_view path);

// The last "/"-separated part of a path (all of it without a "/").
std::string_view last_path_part(std::string_view path);

}  // namespace vorin
