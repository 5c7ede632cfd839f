/*
 * Walks a project's folders for small text files and reads them on several threads, either just to
 * have them fetched or to hand their bytes to the later load. The walk gathers paths folder by
 * folder and passes over whatever it cannot list, then the paths are sorted so that files of one
 * folder mostly stand side by side. The reading step relies on that order: when bytes are kept,
 * neighbours are grouped into batches that share one folder. Threads share only a counter and a
 * vector with one slot per file, and the caller's store is filled after they finish.
 */
#include "core/project/warm_files.hpp"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "core/parallel/parallel_for.hpp"

namespace vorin {

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Changes only the bytes A to Z, so other UTF-8 bytes pass through untouched.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The path below the project folder ("" for the folder itself); none elsewhere.
std::optional<std::string> relative_to(const Path& project_folder, const Path& path) {
  const std::string& base = project_folder.native();
  const std::string& text = path.native();
  if (text == base) return std::string();
  // The slash check keeps a sibling out: with the base "/p/novel", "/p/novel2/a.md" shares the
  // prefix but has "2" where the slash must be.
  if (text.size() > base.size() + 1 && text.compare(0, base.size(), base) == 0 && text[base.size()] == '/') {
    return text.substr(base.size() + 1);
  }
  return std::nullopt;
}

}  // namespace

void collect_files(ProjectFs& fs, const Path& folder, const std::vector<std::string_view>& extensions,
                   bool into_subfolders, std::vector<Path>& out) {
  std::vector<Path> stack{folder};
  while (!stack.empty()) {
    Path current = std::move(stack.back());
    stack.pop_back();
    auto entries = fs.list_dir(current);
    if (!entries.ok()) continue;
    for (const FsEntry& entry : entries.value()) {
      // Tests only the names found inside a folder, not the starting folder, which is why
      // ".vorin/stats" can still be walked when it is passed in directly.
      if (entry.name.empty() || entry.name.front() == '.' || ends_with(entry.name, kTmpSuffix)) continue;
      if (entry.is_dir) {
        if (into_subfolders) stack.push_back(current / entry.name);
        continue;
      }
      if (!entry.is_file || entry.len > kWarmFileMaxBytes) continue;
      // The last dot counts: "notes.draft.MD" gives "md", to be matched against extensions listed
      // in lower case without a dot.
      auto dot = entry.name.rfind('.');
      if (dot == std::string::npos) continue;
      std::string extension = ascii_lower(std::string_view(entry.name).substr(dot + 1));
      if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
        out.push_back(current / entry.name);
      }
    }
  }
}

std::vector<Path> warm_file_list(ProjectFs& fs, const Path& project_folder) {
  const std::vector<std::string_view> text_files{"md", "markdown", "yaml", "yml"};
  const std::vector<std::string_view> markdown{"md", "markdown"};
  std::vector<Path> out;
  // Not into subfolders: the ones wanted are walked below, and would otherwise be listed twice.
  collect_files(fs, project_folder, text_files, false, out);
  collect_files(fs, project_folder / "manuscript", text_files, true, out);
  collect_files(fs, project_folder / "trash", text_files, true, out);
  collect_files(fs, project_folder / "codex", text_files, true, out);
  collect_files(fs, project_folder / "research", markdown, true, out);
  collect_files(fs, project_folder / ".vorin" / "stats", {"csv"}, true, out);
  // Sorted as paths sort (component by component), on keys made once: the text
  // with each "/" as a NUL, which sorts below every byte a name may hold.
  std::vector<std::pair<std::string, std::size_t>> keys;
  // With plain text "a-b/x" would sort before "a/x", since "-" is below "/"; with the NUL "a/x"
  // comes first.
  keys.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::string key = out[i].native();
    std::replace(key.begin(), key.end(), '/', '\0');
    keys.emplace_back(std::move(key), i);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<Path> sorted;
  sorted.reserve(out.size());
  for (const auto& [key, index] : keys) sorted.push_back(std::move(out[index]));
  return sorted;
}

void warm_files(ProjectFs& fs, const std::vector<Path>& files, std::size_t workers, const ProgressFn& progress,
                OpenPrefetch* keep, const Path& project_folder) {
  std::atomic<std::size_t> done{0};
  auto one_done = [&] {
    // Each call gets its own count, but threads may report out of order, so progress can see 5
    // before 4.
    std::size_t now_done = done.fetch_add(1) + 1;
    if (progress) progress(now_done, files.size());
  };
  if (!keep) {
    parallel_for(files.size(), workers, [&](std::size_t index) {
      (void)fs.read(files[index]);
      one_done();
    });
    return;
  }
  // Files of one folder (neighbours in the sorted list) are read in batches, the
  // folder opened once per batch.
  constexpr std::size_t kBatch = 32;
  std::vector<std::size_t> batch_starts;
  for (std::size_t index = 0; index < files.size(); ++index) {
    // Seventy neighbours in one folder start batches at 0, 32 and 64; a change of parent folder
    // starts one early.
    if (batch_starts.empty() || index - batch_starts.back() == kBatch ||
        files[index].parent_path() != files[batch_starts.back()].parent_path()) {
      batch_starts.push_back(index);
    }
  }
  // Each thread writes only its own batch's slots, so no lock is needed.
  std::vector<std::optional<PrefetchedFile>> kept(files.size());
  parallel_for(batch_starts.size(), workers, [&](std::size_t b) {
    const std::size_t first = batch_starts[b];
    const std::size_t end = b + 1 < batch_starts.size() ? batch_starts[b + 1] : files.size();
    std::vector<std::string> names;
    for (std::size_t index = first; index < end; ++index) names.push_back(files[index].filename().native());
    // Taken before the batch is read, so the time kept with a file is never later than the start
    // of its read.
    const auto read_start = std::chrono::system_clock::now();
    auto reads = fs.read_regular_stamped_in(files[first].parent_path(), names, kWarmFileMaxBytes);
    for (std::size_t index = first; index < end; ++index) {
      auto& read = reads[index - first];
      // A file that failed, has no stamp or grew past the limit since it was listed is not kept,
      // yet still counts as done.
      if (read && read.value().stamp && read.value().bytes.size() <= kWarmFileMaxBytes) {
        kept[index] = PrefetchedFile{std::move(read).value(), read_start};
      }
      one_done();
    }
  });
  for (std::size_t index = 0; index < kept.size(); ++index) {
    if (!kept[index]) continue;
    if (auto rel = relative_to(project_folder, files[index])) keep->files.emplace(std::move(*rel), std::move(*kept[index]));
  }
}

}  // namespace vorin
