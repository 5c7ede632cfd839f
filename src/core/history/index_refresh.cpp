#include "core/history/index_refresh.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/history/commit_version.hpp"
#include "core/parallel/parallel_for.hpp"

namespace vorin {

namespace {

constexpr std::size_t kSampled = 8;
constexpr std::size_t kRefreshThreads = 8;
constexpr std::size_t kEntriesPerTask = 64;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

bool is_plain_file(const git_index_entry& entry) {
  return GIT_INDEX_ENTRY_STAGE(&entry) == 0 &&
         (entry.mode == GIT_FILEMODE_BLOB || entry.mode == GIT_FILEMODE_BLOB_EXECUTABLE);
}

git_index_time index_time(std::int64_t ns) {
  std::int64_t seconds = ns / kNanosPerSecond;
  std::int64_t nanos = ns % kNanosPerSecond;
  if (nanos < 0) {
    nanos += kNanosPerSecond;
    --seconds;
  }
  return git_index_time{static_cast<std::int32_t>(seconds), static_cast<std::uint32_t>(nanos)};
}

// The entry with the stat data libgit2 records for a file of this stamp, in the
// index's widths; its mode, owner and group stay as they were (where those changed
// the comparison still sees it and hashes the file).
git_index_entry restamped(const git_index_entry& entry, const FileStamp& stamp) {
  git_index_entry out = entry;
  out.ctime = index_time(stamp.changed_ns);
  out.mtime = index_time(stamp.modified_ns);
  out.ino = static_cast<std::uint32_t>(stamp.inode);
  out.file_size = static_cast<std::uint32_t>(stamp.size);
  return out;
}

bool same_time(const git_index_time& a, const git_index_time& b) {
  return a.seconds == b.seconds && a.nanoseconds == b.nanoseconds;
}

std::optional<FileStamp> stamp_of(ProjectFs& fs, const Path& path) {
  auto looked = fs.stat(path);
  if (!looked.ok() || !looked.value() || !looked.value()->is_file) return std::nullopt;
  return looked.value()->stamp;
}

// The entry with the file's stat data when the file holds the entry's blob and
// its stat data differ; none otherwise (unchanged, changed, unreadable).
std::optional<git_index_entry> refreshed_entry(ProjectHistory& history, const git_index_entry& entry) {
  const Path path = history.root / entry.path;
  const std::optional<FileStamp> now = stamp_of(*history.fs, path);
  if (!now || stat_data_matches(entry, *now) || static_cast<std::uint32_t>(now->size) != entry.file_size) {
    return std::nullopt;
  }
  // The stamp kept is the one taken on the opened file before its bytes were read:
  // a change after it moves the file's times, and the next comparison sees that.
  auto read = history.fs->read_regular_stamped(path, kLargestKeptFile);
  if (!read.ok() || !read->stamp || read->bytes.size() > kLargestKeptFile || read->bytes.size() != read->stamp->size) {
    return std::nullopt;
  }
  git_oid id;
  if (git_odb_hash(&id, read->bytes.data(), read->bytes.size(), GIT_OBJECT_BLOB) < 0) return std::nullopt;
  if (git_oid_equal(&id, &entry.id) == 0) return std::nullopt;
  return restamped(entry, *read->stamp);
}

// Whether more than half of a few entries spread over the index are stale.
bool mostly_stale(ProjectHistory& history, const std::vector<const git_index_entry*>& files) {
  const std::size_t sampled = std::min(kSampled, files.size());
  std::size_t stale = 0;
  for (std::size_t k = 0; k < sampled; ++k) {
    const git_index_entry& entry = *files[k * files.size() / sampled];
    auto looked = history.fs->stat(history.root / entry.path);
    const bool file = looked.ok() && looked.value() && looked.value()->is_file;
    if (file && !looked.value()->stamp) return false;  // a layer that keeps no stamps: nothing to match
    // A file gone or no longer a regular file counts as changed.
    if (!file || !stat_data_matches(entry, *looked.value()->stamp)) ++stale;
  }
  return sampled > 0 && stale * 2 > sampled;
}

}  // namespace

bool stat_data_matches(const git_index_entry& entry, const FileStamp& stamp) {
  const git_index_entry fresh = restamped(entry, stamp);
  return fresh.file_size == entry.file_size && fresh.ino == entry.ino && same_time(fresh.mtime, entry.mtime) &&
         same_time(fresh.ctime, entry.ctime);
}

void refresh_stale_index(ProjectHistory& history, git_index* index) {
  std::vector<const git_index_entry*> files;
  const std::size_t count = git_index_entrycount(index);
  files.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const git_index_entry* entry = git_index_get_byindex(index, i);
    if (entry != nullptr && entry->path != nullptr && is_plain_file(*entry)) files.push_back(entry);
  }
  if (!mostly_stale(history, files)) return;

  const std::size_t tasks = (files.size() + kEntriesPerTask - 1) / kEntriesPerTask;
  std::vector<std::vector<std::pair<std::size_t, git_index_entry>>> found(tasks);
  parallel_for(tasks, std::min(available_threads(), kRefreshThreads), [&](std::size_t task) {
    const std::size_t end = std::min(files.size(), (task + 1) * kEntriesPerTask);
    for (std::size_t i = task * kEntriesPerTask; i < end; ++i) {
      if (auto entry = refreshed_entry(history, *files[i])) found[task].emplace_back(i, *entry);
    }
  });
  // Only the stat data change, in the index's own entries: their paths, blobs and
  // order stay, so neither the entries' order nor the index's tree cache is touched.
  // (git_index_add would read each blob from the store again to check it is there.)
  // The index is written after the comparison, as when libgit2 refreshes an entry.
  for (const auto& task : found) {
    for (const auto& [i, fresh] : task) {
      auto* entry = const_cast<git_index_entry*>(files[i]);
      entry->ctime = fresh.ctime;
      entry->mtime = fresh.mtime;
      entry->ino = fresh.ino;
      entry->file_size = fresh.file_size;
    }
  }
}

}  // namespace vorin
