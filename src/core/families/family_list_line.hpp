#pragma once
// The one-line `family` list of an entry's front matter, grown in place: new
// links go inside the line's own flow list, so its old items and its trailing
// comment stay as the writer left them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codex/family_link.hpp"

namespace vorin {

// The line (given without its line end) with the links appended inside its
// brackets; none when the line is not "family:" with a flow list, or no link is given.
std::optional<std::string> write_family_list(std::string_view line, const std::vector<FamilyLink>& links);

}  // namespace vorin
