#include "core/history/work_tree_scan.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "core/history/history_repository.hpp"
#include "core/history/index_refresh.hpp"
#include "core/parallel/parallel_for.hpp"

namespace vorin {

namespace {

constexpr std::size_t kScanThreads = 4;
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

struct Scan {
  std::unordered_map<std::string_view, const git_index_entry*> entries;
  std::int64_t racy_from_ns = 0;  // an entry changed this late may hold other bytes under the same stat data
  std::mutex mutex;               // guards the three below
  std::vector<std::string> candidates;
  std::vector<std::string_view> seen;
  bool vouched = true;
};

// One folder's entries: its files judged, its folders answered for the next depth.
void scan_folder(ProjectHistory& history, Scan& scan, const std::string& folder, std::vector<std::string>& below) {
  auto listed = history.fs->list_dir_counted(folder.empty() ? history.root : history.root / folder);
  std::vector<std::string> candidates;
  std::vector<std::string_view> seen;
  bool vouched = listed.ok() && listed->left_out == 0;
  if (vouched) {
    for (const FsEntry& item : listed->entries) {
      std::string path = folder.empty() ? item.name : folder + "/" + item.name;
      if (item.name == ".git") {
        // The repository's own folder at the top; anywhere else, another repository.
        if (folder.empty()) continue;
        vouched = false;
        break;
      }
      if (item.is_dir) {
        if (!is_excluded_folder(path)) below.push_back(std::move(path));
        continue;
      }
      const auto found = scan.entries.find(path);
      if (found == scan.entries.end()) {
        candidates.push_back(std::move(path));
        continue;
      }
      seen.push_back(found->first);
      const git_index_entry& entry = *found->second;
      if (item.is_file && !item.stamp) {
        vouched = false;
        break;
      }
      if (!item.is_file || !is_plain_file_mode(entry.mode) || !stat_data_matches(entry, *item.stamp) ||
          nanos_of(entry.mtime) >= scan.racy_from_ns) {
        candidates.push_back(std::move(path));
      }
    }
  }
  std::lock_guard lock(scan.mutex);
  if (!vouched) {
    scan.vouched = false;
    return;
  }
  for (std::string& path : candidates) scan.candidates.push_back(std::move(path));
  scan.seen.insert(scan.seen.end(), seen.begin(), seen.end());
}

}  // namespace

std::optional<std::vector<std::string>> work_tree_candidates(ProjectHistory& history, git_index* index) {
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
    scan.entries.emplace(entry->path, entry);
  }
  std::vector<std::string> depth{std::string()};
  while (!depth.empty() && scan.vouched) {
    std::vector<std::vector<std::string>> below(depth.size());
    parallel_for(depth.size(), std::min(available_threads(), kScanThreads),
                 [&](std::size_t i) { scan_folder(history, scan, depth[i], below[i]); });
    depth.clear();
    for (auto& folders : below) {
      for (std::string& folder : folders) depth.push_back(std::move(folder));
    }
  }
  if (!scan.vouched) return std::nullopt;
  // The entries no listing named: their files are gone, or sit where a folder is
  // left out or could not be told apart.
  std::sort(scan.seen.begin(), scan.seen.end());
  for (const auto& [path, entry] : scan.entries) {
    if (!std::binary_search(scan.seen.begin(), scan.seen.end(), path)) scan.candidates.emplace_back(path);
  }
  for (const std::string& path : history.unreadable) scan.candidates.push_back(path);
  std::sort(scan.candidates.begin(), scan.candidates.end());
  scan.candidates.erase(std::unique(scan.candidates.begin(), scan.candidates.end()), scan.candidates.end());
  return std::move(scan.candidates);
}

}  // namespace vorin
