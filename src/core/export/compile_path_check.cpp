#include "core/export/compile_path_check.hpp"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace vorin {
namespace {

namespace fs = std::filesystem;

// The normalized folder, with as much of it as exists resolved on disk (links included).
fs::path resolved_folder(const fs::path& folder) {
  const fs::path normal = path_components(folder);
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(normal, error);
  return error || resolved.empty() ? normal : path_components(resolved);
}

bool is_same_or_below(const fs::path& path, const fs::path& folder) {
  std::vector<fs::path> inner(path.begin(), path.end());
  std::vector<fs::path> outer(folder.begin(), folder.end());
  // A trailing separator gives an empty last component; it names the same folder.
  while (!inner.empty() && inner.back().empty()) inner.pop_back();
  while (!outer.empty() && outer.back().empty()) outer.pop_back();
  return outer.size() <= inner.size() && std::equal(outer.begin(), outer.end(), inner.begin());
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
  const fs::path folder = resolved_folder(output.parent_path());
  const fs::path root = resolved_folder(project_root);
  for (const char* fixed : {"manuscript", "trash", "codex", "templates"}) {
    if (is_same_or_below(folder, root / fixed))
      return AppError::invalid(std::string("a compiled file can't go inside the project's ") + fixed + "/ folder");
  }
  return {};
}

}  // namespace vorin
