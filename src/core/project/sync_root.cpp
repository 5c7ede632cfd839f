/*
 * Finds the first candidate folder that is the project folder or one of its parents, comparing
 * whole path components rather than raw text. Candidates come from the environment and then from a
 * process-wide list, which is guarded by a mutex and handed out only as a copy.
 */
#include "core/project/sync_root.hpp"

#include <cstdlib>
#include <mutex>
#include <shared_mutex>

#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

// Held shared to copy the list and exclusively to clear it; extras_list() itself takes no lock, so
// its callers must.
std::shared_mutex extras_mutex;
std::vector<std::string>& extras_list() {
  static std::vector<std::string> list;
  return list;
}

std::string_view strip_trailing_slashes(std::string_view text) {
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return text;
}

// "/a//b" gives "/", "a" and "b": empty parts vanish, and the leading slash stays as a part so
// that an absolute path never matches a relative one. The parts are views into `path`, which must
// outlive them.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  if (!path.empty() && path.front() == '/') parts.push_back("/");
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string_view::npos) next = path.size();
    if (next > pos) parts.push_back(path.substr(pos, next - pos));
    pos = next + 1;
  }
  return parts;
}

}  // namespace

std::optional<std::string> known_sync_root(std::string_view project_folder,
                                           const std::vector<std::string>& candidates) {
  auto subject = components(strip_trailing_slashes(project_folder));
  for (const auto& candidate : candidates) {
    std::string_view trimmed = trim_white_space(candidate);
    if (trimmed.empty()) continue;
    auto root = components(strip_trailing_slashes(trimmed));
    // A lone "/" or a single name is too broad to count as a root; "/home" has two parts and
    // passes.
    if (root.size() < 2) continue;
    // std::equal below reads as many parts of the subject as the root has, so the subject must not
    // be shorter.
    if (root.size() > subject.size()) continue;
    // "/a/One" contains "/a/One/b" but not "/a/OneTwo", which a plain prefix test would accept.
    if (std::equal(root.begin(), root.end(), subject.begin())) return std::string(trimmed);
  }
  return std::nullopt;
}

std::optional<std::string> detect_sync_root(std::string_view project_folder, const EnvLookup& env,
                                            bool sync_flag) {
  std::vector<std::string> candidates;
  for (const char* name : {"OneDrive", "OneDriveConsumer", "OneDriveCommercial"}) {
    if (auto value = env(name)) candidates.push_back(std::move(*value));
  }
  // The strings are moved out of a copy, so the shared list keeps its own.
  for (auto& extra : sync_root_extras()) candidates.push_back(std::move(extra));
  return known_sync_root(project_folder, candidates);
}

std::vector<std::string> sync_root_extras() {
  std::shared_lock lock(extras_mutex);
  return extras_list();
}

void clear_sync_root_extras() {
  std::unique_lock lock(extras_mutex);
  extras_list().clear();
}

}  // namespace vorin
