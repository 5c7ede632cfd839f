/*
 * Drops one final ".md" by shortening the view, so the result still points into the caller's text.
 */
#include "mcp/view_listing.hpp"

namespace vorin::mcp {

std::string_view strip_md_suffix(std::string_view name) {
  // The match is case-sensitive: "a.md" gives "a", "a.MD" stays.
  if (name.ends_with(".md")) name.remove_suffix(3);
  return name;
}

}  // namespace vorin::mcp
