#include "core/history/work_tree_scan.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string_view>

#include "core/history/history_repository.hpp"
#include "core/history/index_refresh.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/parallel/yielding_threads.hpp"

namespace vorin {

namespace {

constexpr std::size_t kScanThreads = 8;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

std::int64_t nanos_of(const git_index_time& time) {
  return static_cast<std::int64_t>(time.seconds) * kNanosPerSecond + time.nanoseconds;
}

// The folders the repository's own exclusions leave out whole, from the work tree's top.
bool is_excluded_folder(std::string_view path) {
  std::string_view rules = kInfoExclude;
  while (!rules.empty()) {
    const auto end = rules.find('\n');
    const std::string_view rule = rules.substr(0, end);
    rules = end == std::string_view::npos ? std::string_view() : rules.substr(end + 1);
    if (rule.size() > 1 && rule.back() == '/' && rule.find('*') == std::string_view::npos &&
        path == rule.substr(0, rule.size() - 1)) {
      return true;
    }
  }
  return false;
}

bool is_plain_file_mode(std::uint32_t mode) {
  return mode == GIT_FILEMODE_BLOB || mode == GIT_FILEMODE_BLOB_EXECUTABLE;
}

struct IndexedEntry {
  std::string_view path;
  const git_index_entry* entry;
};

struct Scan {
  std::vector<IndexedEntry> entries;  // in the order of their paths' bytes, as the index keeps them
  std::vector<char> seen;  // beside `entries`; each set by the one folder that lists the entry
  std::int64_t racy_from_ns = 0;  // an entry changed this late may hold other bytes under the same stat data
  std::mutex mutex;               // guards the five below
  std::condition_variable changed;
  std::vector<std::string> folders;  // listed by no thread yet
  std::size_t listing = 0;           // the folders being listed now
  std::vector<std::string> candidates;
  bool vouched = true;
};

// Where `path` is among the entries from `from` on, or none. The steps from `from`
// double until they pass the path, so a path a few entries on is found in a few
// looks, without a search of the whole index.
std::optional<std::size_t> entry_at(const Scan& scan, std::size_t from, std::string_view path) {
  const std::vector<IndexedEntry>& entries = scan.entries;
  std::size_t low = from;  // every entry before it sorts before `path`
  std::size_t high = from;
  for (std::size_t step = 1; high < entries.size() && entries[high].path < path; step *= 2) {
    low = high + 1;
    high = from + step;
  }
  high = std::min(high, entries.size());
  const auto found = std::lower_bound(entries.begin() + static_cast<std::ptrdiff_t>(low),
                                      entries.begin() + static_cast<std::ptrdiff_t>(high), path,
                                      [](const IndexedEntry& entry, std::string_view p) { return entry.path < p; });
  if (found == entries.end() || found->path != path) return std::nullopt;
  return static_cast<std::size_t>(found - entries.begin());
}

// One folder's entries: its files judged, its folders handed back to be listed.
void scan_folder(ProjectHistory& history, Scan& scan, const std::string& folder, std::vector<std::string>& below) {
  auto listed = history.fs->list_dir_counted(folder.empty() ? history.root : history.root / folder);
  std::vector<std::string> candidates;
  bool vouched = listed.ok() && listed->left_out == 0;
  if (vouched) {
    std::string path = folder.empty() ? std::string() : folder + "/";
    const std::size_t prefix = path.size();
    // The listing comes in the order of the names' bytes, as the entries do: each
    // search starts where the one before ended.
    std::size_t from = 0;
    std::string_view before;
    for (const FsEntry& item : listed->entries) {
      if (item.name == ".git") {
        // The repository's own folder at the top; anywhere else, another repository.
        if (folder.empty()) continue;
        vouched = false;
        break;
      }
      path.resize(prefix);
      path += item.name;
      if (item.is_dir) {
        if (!is_excluded_folder(path)) below.push_back(path);
        continue;
      }
      if (std::string_view(item.name) < before) from = 0;
      before = item.name;
      const auto found = entry_at(scan, from, path);
      if (!found) {
        candidates.push_back(path);
        continue;
      }
      from = *found;
      scan.seen[*found] = 1;
      const git_index_entry& entry = *scan.entries[*found].entry;
      if (item.is_file && !item.stamp) {
        vouched = false;
        break;
      }
      if (!item.is_file || !is_plain_file_mode(entry.mode) || !stat_data_matches(entry, *item.stamp) ||
          nanos_of(entry.mtime) >= scan.racy_from_ns) {
        candidates.push_back(path);
      }
    }
  }
  std::lock_guard lock(scan.mutex);
  if (!vouched) {
    scan.vouched = false;
    return;
  }
  for (std::string& path : candidates) scan.candidates.push_back(std::move(path));
}

// One thread's part of the walk: folders taken until none is left and no other
// thread can find more, or until one did not vouch.
void scan_folders(ProjectHistory& history, Scan& scan) {
  std::unique_lock lock(scan.mutex);
  for (;;) {
    scan.changed.wait(lock, [&] { return !scan.folders.empty() || scan.listing == 0 || !scan.vouched; });
    if (scan.folders.empty() || !scan.vouched) break;
    std::string folder = std::move(scan.folders.back());
    scan.folders.pop_back();
    ++scan.listing;
    lock.unlock();
    std::vector<std::string> below;
    try {
      scan_folder(history, scan, folder, below);
    } catch (...) {
      lock.lock();
      --scan.listing;
      scan.vouched = false;
      scan.changed.notify_all();
      throw;
    }
    lock.lock();
    --scan.listing;
    for (std::string& path : below) scan.folders.push_back(std::move(path));
    scan.changed.notify_all();
  }
  scan.changed.notify_all();
}

}  // namespace

std::optional<std::vector<std::string>> work_tree_candidates(ProjectHistory& history, git_index* index,
                                                             bool in_background) {
  // The index as last written: an entry whose file changed within a second of that
  // may have changed again unseen by its times, and is compared whatever they say.
  auto written = history.fs->stat(history.git_dir / "index");
  if (!written.ok() || !written.value() || !written.value()->stamp) return std::nullopt;
  Scan scan;
  scan.racy_from_ns = written.value()->stamp->modified_ns - kNanosPerSecond;
  const std::size_t count = git_index_entrycount(index);
  scan.entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const git_index_entry* entry = git_index_get_byindex(index, i);
    if (entry == nullptr || entry->path == nullptr || GIT_INDEX_ENTRY_STAGE(entry) != 0) return std::nullopt;
    scan.entries.push_back(IndexedEntry{entry->path, entry});
  }
  // An index that folds case keeps another order: the entries are put in byte order here.
  const auto by_path = [](const IndexedEntry& a, const IndexedEntry& b) { return a.path < b.path; };
  if (!std::is_sorted(scan.entries.begin(), scan.entries.end(), by_path)) {
    std::sort(scan.entries.begin(), scan.entries.end(), by_path);
  }
  scan.seen.assign(count, 0);
  scan.folders.emplace_back();
  const std::size_t threads = std::min(available_threads(), kScanThreads);
  if (in_background) {
    // The walk gives way to the writer: a save made meanwhile takes no longer.
    run_on_yielding_threads(threads, [&] { scan_folders(history, scan); });
  } else {
    // A walk somebody waits for (a restore's, a version asked for) is not starved
    // by a busy machine; each thread keeps its stats to itself all the same.
    parallel_for(threads, threads, [&](std::size_t) {
      SerialLoops own_stats;
      scan_folders(history, scan);
    });
  }
  if (!scan.vouched) return std::nullopt;
  // The entries no listing named: their files are gone, or sit where a folder is
  // left out or could not be told apart.
  for (std::size_t i = 0; i < count; ++i) {
    if (scan.seen[i] == 0) scan.candidates.emplace_back(scan.entries[i].path);
  }
  for (const std::string& path : history.unreadable) scan.candidates.push_back(path);
  std::sort(scan.candidates.begin(), scan.candidates.end());
  scan.candidates.erase(std::unique(scan.candidates.begin(), scan.candidates.end()), scan.candidates.end());
  return std::move(scan.candidates);
}

}  // namespace vorin
