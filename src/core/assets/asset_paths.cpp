/*
 * Collects the image links of a text and resolves them against the document's path, keeping those
 * that lead to pictures in the assets folder.
 */
#include "core/assets/asset_paths.hpp"

#include <algorithm>

#include "core/files/asset_link.hpp"
#include "core/assets/image_links.hpp"

namespace vorin {

std::optional<std::string> asset_link_path(std::string_view doc_path, std::string_view destination) {
  auto path = parse_asset_link(doc_path, destination);
  // Tested on the resolved path, not on the destination as written.
  if (!path || !path->starts_with("_assets/") || !is_image_name(*path)) return std::nullopt;
  return path;
}

// Destinations stay unresolved, and repeated ones are kept.
std::vector<std::string> asset_paths_in_text(std::string_view text) {
  std::vector<std::string> out;
  for (auto& link : image_links_in_text(text)) out.push_back(std::move(link.destination));
  return out;
}

std::vector<std::string> asset_paths_of_text(std::string_view doc_path, std::string_view text) {
  std::vector<std::string> out;
  for (const auto& link : image_links_in_text(text))
    if (auto path = asset_link_path(doc_path, link.destination)) out.push_back(std::move(*path));
  // unique drops only equal neighbours, so the sort must come first: b, a, b becomes a, b.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace vorin
