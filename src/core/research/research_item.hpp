#pragma once
// One file of the research folder as a listing item.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/binder/node_store.hpp"
#include "core/files/fs_entry.hpp"
#include "core/research/research_records.hpp"

namespace vorin {

// Files longer than this are large (20 MiB).
inline constexpr std::uint64_t kLargeResearchBytes = 20'971'520;

// The item of the file at `path` as listed in `entry`. A note the binder knows
// (`node`) lends its id, its title when not blank, and its top-level
// front-matter keys "source" and "fetched" (trimmed, when non-blank texts);
// other kinds take nothing from a node.
ResearchItem research_item_of_path(std::string path, const FsEntry& entry, const StoredNode* node);

// The first item whose path is `path`, byte for byte; none when there is none.
std::optional<ResearchItem> find_research_item(const std::vector<ResearchItem>& items, std::string_view path);

}  // namespace vorin
