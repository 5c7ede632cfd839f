#include "core/export/compile_path_check.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vorin {
namespace {

namespace fs = std::filesystem;

// The folders the project reads or keeps, the first four in the order their refusals were
// always checked; and the files of its own at its top.
constexpr std::array<std::string_view, 8> kKeptFolders = {"manuscript", "trash",   "codex", "templates",
                                                          "research",   "_assets", ".vorin", ".git"};
constexpr std::array<std::string_view, 5> kKeptFiles = {"vorin.yaml", "timeline.yaml", "collections.yaml",
                                                        ".gitignore", ".gitattributes"};

// The path as the disk resolves it: the part that exists made canonical (its links
// and its ".." followed as the kernel follows them), the rest normalized. Only when
// the disk cannot tell is it normalized by its text alone.
fs::path resolved_path(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(path, error);
  return error || resolved.empty() ? path_components(path) : path_components(resolved);
}

// The components of `path` below `folder`, or none when it does not lie there.
std::optional<std::vector<fs::path>> components_below(const fs::path& path, const fs::path& folder) {
  std::vector<fs::path> inner(path.begin(), path.end());
  std::vector<fs::path> outer(folder.begin(), folder.end());
  // A trailing separator gives an empty last component; it names the same folder.
  while (!inner.empty() && inner.back().empty()) inner.pop_back();
  while (!outer.empty() && outer.back().empty()) outer.pop_back();
  if (outer.size() > inner.size() || !std::equal(outer.begin(), outer.end(), inner.begin())) return std::nullopt;
  return std::vector<fs::path>(inner.begin() + static_cast<std::ptrdiff_t>(outer.size()), inner.end());
}

}  // namespace

fs::path path_components(const fs::path& path) {
  std::vector<fs::path> parts;
  for (const fs::path& part : path) {
    if (part == ".") continue;
    if (part == "..") {
      const bool removable = !parts.empty() && parts.back() != path.root_path() && parts.back() != "..";
      if (removable) {
        parts.pop_back();
        continue;
      }
    }
    parts.push_back(part);
  }
  fs::path out;
  for (const fs::path& part : parts) out /= part;
  return out;
}

Status compile_path_check(const fs::path& project_root, const fs::path& output) {
  const std::string text = output.string();
  const fs::path name = output.filename();
  if (text.empty() || text.front() != '/' || name.empty() || name == "." || name == "..")
    return AppError::invalid("not an absolute file path: " + text);
  return compile_target_check(project_root, output);
}

Status compile_target_check(const fs::path& project_root, const fs::path& target) {
  // The folder is resolved and the name joined after, so that a link standing at
  // the name itself (which the write replaces, never follows) is not looked through.
  const fs::path file = resolved_path(target.parent_path()) / target.filename();
  const auto below = components_below(path_components(file), resolved_path(project_root));
  if (!below || below->empty()) return {};
  const std::string first = below->front().string();
  for (std::string_view folder : kKeptFolders) {
    if (first == folder)
      return AppError::invalid("a compiled file can't go inside the project's " + first + "/ folder");
  }
  if (below->size() == 1 && std::find(kKeptFiles.begin(), kKeptFiles.end(), first) != kKeptFiles.end())
    return AppError::invalid("a compiled file can't replace the project's " + first);
  return {};
}

}  // namespace vorin
