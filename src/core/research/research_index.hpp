#pragma once
// Listing the research folder: every file below "research" (hidden names and
// temporary files left out) as an item, sorted by title in natural order.
// Lookups by path search every item; only the listing answered to the front
// end is capped. All of these run under the project lock.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/files/fs_entry.hpp"
#include "core/project/project_state.hpp"
#include "core/research/research_records.hpp"

namespace vorin {

// The most items a listing answers.
inline constexpr std::size_t kResearchListingCap = 5000;

struct ResearchFileEntry {
  std::string path;  // "research/..."
  FsEntry entry;
};

// Every regular file below "research", in visiting order; empty when
// "research" is missing or no folder. A sub-folder that cannot be listed is
// logged and passed over; "research" itself failing fails the scan.
Result<std::vector<ResearchFileEntry>> research_scan(ProjectState& state);

// Every item, sorted: by title with accents removed and lower-cased, in
// natural order, then by path.
Result<std::vector<ResearchItem>> research_index_items(ProjectState& state);

// The first kResearchListingCap items.
ResearchListing research_listing_of(std::vector<ResearchItem> items);

// research_index_items as the capped listing.
Result<ResearchListing> research_index_scan(ProjectState& state);

// The item at `path`, or `not_found` with the path.
Result<ResearchItem> research_item_at_path(const std::vector<ResearchItem>& items, std::string_view path);

}  // namespace vorin
