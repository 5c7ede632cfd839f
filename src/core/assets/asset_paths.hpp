#pragma once
// Which assets a document's text refers to.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

// The picture under "_assets/" that a link destination written in the
// document at `doc_path` names, or none.
std::optional<std::string> asset_link_path(std::string_view doc_path, std::string_view destination);

// The destinations of the text's image links, in the order found.
std::vector<std::string> asset_paths_in_text(std::string_view text);

// The distinct pictures under "_assets/" that the text's image links name,
// resolved against the document's path, sorted.
std::vector<std::string> asset_paths_of_text(std::string_view doc_path, std::string_view text);

}  // namespace vorin
