/*
 * Lists large folders on pool threads while a change goes on, so that the rescan can pick up
 * listings already made. `start` hands out one job per folder, and `take` waits for that job and
 * gives its result out once. As the folder file may have changed since the listing, `take` stats
 * it again and puts the fresh entry in.
 */
#include "core/project/touched_listings.hpp"

#include <algorithm>

#include "core/binder/file_names.hpp"

namespace vorin {

void TouchedListings::start(const ProjectState& state, const std::vector<std::string>& folder_ids) {
  for (const std::string& id : folder_ids) {
    auto found = state.store.nodes.find(id);
    if (found == state.store.nodes.end() || !found->second.is_folder() ||
        found->second.children.size() < kChildrenWorthListingAhead) {
      continue;
    }
    auto folder = project_files_resolve(state.files, found->second.path);
    if (!folder.ok()) continue;
    // Held by pointer because the job writes through its address, which must not move when
    // `listings_` grows.
    auto listing = std::make_unique<Listing>();
    listing->path = found->second.path;
    // The thread is handed what it reads, so it shares nothing the change goes on writing.
    auto run = [fs = state.files.fs, folder = std::move(folder).value(), into = listing.get()] {
      auto listed = fs->list_dir(folder);
      if (listed.ok()) into->entries = std::move(listed).value();
    };
    listing->work = std::make_unique<PoolWork>(std::move(run));
    if (listing->work->hand_out(1) == 0) continue;  // no thread: the rescan lists the folder itself
    listings_.push_back(std::move(listing));
  }
}

// The jobs write into the listings, so they must have ended before these are freed.
TouchedListings::~TouchedListings() {
  for (auto& listing : listings_) listing->work->wait_for_helpers();
}

TouchedListings::Listing* TouchedListings::find(std::string_view folder_path) const {
  auto found = std::find_if(listings_.begin(), listings_.end(),
                            [&](const auto& listing) { return listing->path == folder_path; });
  return found == listings_.end() ? nullptr : found->get();
}

// True until `take` is called, even while the job still runs or after it has failed.
bool TouchedListings::holds(std::string_view folder_path) const {
  const Listing* listing = find(folder_path);
  return listing && !listing->taken;
}

std::optional<std::vector<FsEntry>> TouchedListings::take(const ProjectFiles& files, std::string_view folder_path) {
  Listing* found = find(folder_path);
  if (!found || found->taken) return std::nullopt;
  Listing& listing = *found;
  // Set before anything can fail, so a listing is tried only once and later calls get none.
  listing.taken = true;
  // `entries` is written by the pool thread and must not be read before this wait ends.
  listing.work->wait_for_helpers();
  if (!listing.entries || listing.work->failure()) return std::nullopt;
  auto folder_file = project_files_stat(files, join_rel_path(listing.path, kFolderFileName));
  if (!folder_file.ok()) return std::nullopt;
  std::vector<FsEntry> entries = std::move(*listing.entries);
  replace_folder_file_entry(entries, std::move(folder_file.value()));
  return entries;
}

// Needs entries sorted by name, as the binary search relies on it, and keeps them so. Replaces,
// adds or removes the one entry according to whether the folder file exists now and was listed; if
// neither, nothing changes.
void replace_folder_file_entry(std::vector<FsEntry>& entries, std::optional<FsEntry> now) {
  auto at = std::lower_bound(entries.begin(), entries.end(), kFolderFileName,
                             [](const FsEntry& entry, std::string_view name) { return entry.name < name; });
  const bool listed = at != entries.end() && at->name == kFolderFileName;
  if (now && listed) {
    *at = std::move(*now);
  } else if (now) {
    entries.insert(at, std::move(*now));
  } else if (listed) {
    entries.erase(at);
  }
}

}  // namespace vorin
