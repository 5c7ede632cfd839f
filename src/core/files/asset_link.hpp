#pragma once
// Link destinations of pictures: where a Markdown link target written in a
// document points inside the project.

#include <optional>
#include <string>
#include <string_view>

namespace vorin {

// The project-relative path a link target written in the document at
// `doc_path` names, or none. Angle brackets are unwrapped, the part from the
// first "?" or "#" dropped and percent escapes decoded; a component "_assets"
// gives "_assets/" and what follows its last occurrence; other targets are
// resolved against the document's folder. Backslashes, NUL, a leading "/",
// URL schemes and paths leaving the project are refused.
std::optional<std::string> parse_asset_link(std::string_view doc_path, std::string_view target);

// The lower-cased extension is png, jpg, jpeg, gif or webp.
bool is_image_name(std::string_view name);

}  // namespace vorin
