#pragma once
// Path helpers of the project view. Which folder entries it reads is the
// walk filter it shares with the app's rescan (core/binder/walk_filter.hpp).

#include <string>
#include <string_view>

namespace vorin::mcp {

// The name without a final ".md".
std::string_view strip_md_suffix(std::string_view name);

}  // namespace vorin::mcp
