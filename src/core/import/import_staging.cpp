#include "core/import/import_staging.hpp"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <optional>

#include "base/log_line.hpp"
#include "platform/process/process_ended.hpp"

namespace vorin {
namespace {

constexpr std::string_view kProjectFolder = "project";
constexpr std::uint64_t kMarkerCap = 64 * 1024;

std::atomic<std::uint64_t> g_staging_number{0};

// Removes the path with everything below it, depth first; failures are logged
// and the walk goes on.
void remove_path_tree(ProjectFs& fs, const Path& path) {
  struct Step {
    Path path;
    bool listed = false;
  };
  std::vector<Step> stack{{path}};
  while (!stack.empty()) {
    Step& step = stack.back();
    if (step.listed) {
      const Path folder = step.path;
      stack.pop_back();
      if (auto removed = fs.remove_dir(folder); !removed.ok()) {
        log_line(folder.string() + " not removed: " + removed.error().text);
      }
      continue;
    }
    auto found = fs.stat(step.path);
    bool link = false;
    if (auto is_link = fs.is_link(step.path); is_link.ok()) link = is_link.value();
    if (!link && (!found.ok() || !found.value())) {
      stack.pop_back();
      continue;
    }
    if (!link && found.value()->is_dir) {
      step.listed = true;
      const Path folder = step.path;
      auto entries = fs.list_dir(folder);
      if (entries.ok()) {
        // Pushed in reverse, so that they are removed in listing order.
        for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
          stack.push_back(Step{folder / entry->name});
        }
      }
      continue;
    }
    const Path file = step.path;
    stack.pop_back();
    auto removed = link ? fs.remove_link(file) : fs.remove_file(file);
    if (!removed.ok()) log_line(file.string() + " not removed: " + removed.error().text);
  }
}

// The process in "<pid>-<number>" after the prefix, none for any other name.
std::optional<pid_t> staging_writer_pid(std::string_view name) {
  if (!name.starts_with(kImportStagingPrefix)) return std::nullopt;
  name.remove_prefix(kImportStagingPrefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return std::nullopt;
  long pid = 0;
  const std::string_view pid_text = name.substr(0, dash);
  const auto [end, error] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
  if (error != std::errc() || end != pid_text.data() + pid_text.size() || pid <= 0) return std::nullopt;
  for (const char c : name.substr(dash + 1)) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return static_cast<pid_t>(pid);
}

// A folder itself (not a link to one).
bool is_plain_folder(ProjectFs& fs, const Path& path) {
  auto link = fs.is_link(path);
  if (!link.ok() || link.value()) return false;
  auto entry = fs.stat(path);
  return entry.ok() && entry.value() && entry.value()->is_dir;
}

enum class Leftover { not_ours, marked, unmarked };

// Whether the folder is what an import into `dest` left: marked (its marker names
// `dest`), or unmarked (killed before its marker was whole: nothing in it but a
// marker cut short, or nothing at all); anything else is not ours.
Leftover leftover_of(ProjectFs& fs, const Path& folder, const Path& dest) {
  const std::string expected = import_staging_marker_text(dest);
  auto text = fs.read_regular_capped(folder / kImportStagingMarker, kMarkerCap);
  if (text.ok() && text.value() == expected) return Leftover::marked;
  auto entries = fs.list_dir(folder);
  if (!entries.ok()) return Leftover::not_ours;
  if (entries->empty()) return Leftover::unmarked;
  const bool cut_marker = entries->size() == 1 && entries->front().name == kImportStagingMarker && text.ok() &&
                          expected.starts_with(text.value());
  return cut_marker ? Leftover::unmarked : Leftover::not_ours;
}

}  // namespace

std::string import_staging_marker_text(const Path& dest) {
  return "an unfinished import into " + dest.lexically_normal().string() + "\n";
}

Result<ImportStaging> import_staging_create(ProjectFs& fs, const Path& dest) {
  const Path parent = dest.parent_path();
  ImportStaging staging;
  staging.folder = parent / (std::string(kImportStagingPrefix) + std::to_string(::getpid()) + "-" +
                             std::to_string(g_staging_number.fetch_add(1) + 1));
  staging.project = staging.folder / kProjectFolder;
  if (auto made = fs.create_dir_all(parent); !made.ok()) return AppError::io(parent.string(), made.error());
  if (auto found = fs.stat(staging.folder); !found.ok() || found.value()) {
    return AppError::already_exists(staging.folder.string());
  }
  if (auto made = fs.create_dir_all(staging.folder); !made.ok()) {
    return AppError::io(staging.folder.string(), made.error());
  }
  // The marker is durable before anything of the project is written.
  if (auto marked = fs.write_new(staging.folder / kImportStagingMarker, import_staging_marker_text(dest));
      !marked.ok()) {
    const AppError error = AppError::io(staging.folder.string(), marked.error());
    import_staging_discard(fs, staging);
    return error;
  }
  if (auto synced = fs.sync_dir(parent); !synced.ok()) {
    const AppError error = AppError::io(parent.string(), synced.error());
    import_staging_discard(fs, staging);
    return error;
  }
  return staging;
}

Status import_staging_finish(ProjectFs& fs, const ImportStaging& staging, const Path& dest) {
  const Path parent = dest.parent_path();
  if (auto moved = fs.rename(staging.project, dest); !moved.ok()) {
    if (moved.error().code == ENOTEMPTY || moved.error().code == EEXIST || moved.error().code == ENOTDIR) {
      return AppError::already_exists(dest.string());
    }
    return AppError::io(dest.string(), moved.error());
  }
  if (auto synced = fs.sync_dir(parent); !synced.ok()) return AppError::io(parent.string(), synced.error());
  // The project is in place; what is left is only the marker in its folder.
  import_staging_discard(fs, staging);
  return {};
}

void import_staging_discard(ProjectFs& fs, const ImportStaging& staging) { remove_path_tree(fs, staging.folder); }

void clear_interrupted_imports(ProjectFs& fs, const Path& dest) {
  const Path parent = dest.parent_path();
  auto entries = fs.list_dir(parent);
  if (!entries.ok()) return;
  for (const FsEntry& entry : *entries) {
    const std::optional<pid_t> writer = staging_writer_pid(entry.name);
    if (!writer || !process_has_ended(*writer)) continue;
    const Path folder = parent / entry.name;
    if (!is_plain_folder(fs, folder)) continue;
    switch (leftover_of(fs, folder, dest)) {
      case Leftover::not_ours:
        continue;
      case Leftover::marked:
        log_line("import: removing what an interrupted import left: " + folder.string());
        remove_path_tree(fs, folder);
        continue;
      case Leftover::unmarked:
        // Only an empty folder goes, so nothing put there since can be lost.
        (void)fs.remove_file(folder / kImportStagingMarker);
        (void)fs.remove_dir(folder);
        continue;
    }
  }
}

}  // namespace vorin
