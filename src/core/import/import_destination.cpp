#include "core/import/import_destination.hpp"

#include <filesystem>
#include <optional>
#include <vector>

#include "core/import/import_refusal.hpp"
#include "core/import/import_staging.hpp"

namespace vorin {
namespace {

// The path without "." components, each ".." taking the one before it.
Path lexical_form(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t slash = text.find('/', start);
    if (slash == std::string_view::npos) slash = text.size();
    const std::string_view part = text.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = slash + 1;
  }
  Path path = "/";
  for (const std::string& part : parts) path /= part;
  return path;
}

// The lexical form with the links of its longest existing part resolved.
Path resolved_form(std::string_view text) {
  const Path lexical = lexical_form(text);
  std::error_code error;
  Path resolved = std::filesystem::weakly_canonical(lexical, error);
  return error ? lexical : resolved;
}

bool is_within(const Path& inner, const Path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// The destination as given, without the slashes that may end it ("/" stays).
std::string_view without_trailing_slashes(std::string_view dest) {
  while (dest.size() > 1 && dest.back() == '/') dest.remove_suffix(1);
  return dest;
}

// The last name component of the destination, none for "/" or a path ending in "." or "..".
std::optional<std::string> last_name(std::string_view dest) {
  dest = without_trailing_slashes(dest);
  const std::size_t slash = dest.rfind('/');
  const std::string_view name = dest.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return std::string(name);
}

}  // namespace

Result<ImportPaths> check_import_paths(ProjectFs& fs, ImportKind kind, std::string_view source,
                                       std::string_view dest) {
  const std::optional<std::string> dest_name = last_name(dest);
  if (source.empty() || dest.empty() || source.front() != '/' || dest.front() != '/' || !dest_name) {
    return import_refusal(ImportRefusal::not_absolute);
  }
  ImportPaths paths{Path{std::string(source)}, Path{std::string(without_trailing_slashes(dest))}, *dest_name};
  auto source_entry = fs.stat(paths.source);
  if (!source_entry.ok()) return AppError::io(std::string(source), source_entry.error());
  if (!source_entry.value()) return AppError::not_found(std::string(source));

  const Path source_resolved = resolved_form(source);
  const Path dest_resolved = resolved_form(dest);
  if (is_within(dest_resolved, source_resolved) || is_within(source_resolved, dest_resolved)) {
    return import_refusal(ImportRefusal::nested);
  }

  // What an import into this destination left when it was killed is not the writer's.
  clear_interrupted_imports(fs, paths.dest);
  auto dest_entry = fs.stat(paths.dest);
  if (!dest_entry.ok()) return AppError::io(std::string(dest), dest_entry.error());
  if (dest_entry.value()) {
    if (!dest_entry.value()->is_dir) return AppError::already_exists(std::string(dest));
    auto entries = fs.list_dir(paths.dest);
    if (!entries.ok()) return AppError::io(std::string(dest), entries.error());
    if (!entries->empty()) return AppError::already_exists(std::string(dest));
  }
  if (!source_entry.value()->is_dir) {
    return import_refusal(kind == ImportKind::scrivener ? ImportRefusal::not_scrivener : ImportRefusal::not_folder);
  }
  return paths;
}

}  // namespace vorin
