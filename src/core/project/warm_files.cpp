#include "core/project/warm_files.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/parallel/parallel_for.hpp"

namespace vorin {

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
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
      if (entry.name.empty() || entry.name.front() == '.' || ends_with(entry.name, kTmpSuffix)) continue;
      if (entry.is_dir) {
        if (into_subfolders) stack.push_back(current / entry.name);
        continue;
      }
      if (!entry.is_file || entry.len > kWarmFileMaxBytes) continue;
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
  collect_files(fs, project_folder, text_files, false, out);
  collect_files(fs, project_folder / "manuscript", text_files, true, out);
  collect_files(fs, project_folder / "trash", text_files, true, out);
  collect_files(fs, project_folder / "codex", text_files, true, out);
  collect_files(fs, project_folder / "research", markdown, true, out);
  collect_files(fs, project_folder / ".vorin" / "stats", {"csv"}, true, out);
  // Path's ordering compares component by component.
  std::sort(out.begin(), out.end());
  return out;
}

void warm_files(ProjectFs& fs, const std::vector<Path>& files, std::size_t workers, const ProgressFn& progress) {
  std::atomic<std::size_t> done{0};
  parallel_for(files.size(), workers, [&](std::size_t index) {
    (void)fs.read(files[index]);
    std::size_t now_done = done.fetch_add(1) + 1;
    if (progress) progress(now_done, files.size());
  });
}

}  // namespace vorin
