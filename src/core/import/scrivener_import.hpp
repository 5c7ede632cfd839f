#pragma once
// Reading a Scrivener 3 project (a ".scriv" folder): locating its project
// file, reading the ".scrivx" XML with its label, status and keyword settings,
// and converting its binder into an imported tree.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "core/files/project_fs.hpp"
#include "core/import/import_progress.hpp"
#include "core/import/imported_tree.hpp"

namespace vorin {

inline constexpr std::uint64_t kMaxScrivenerFileBytes = 52'428'800;

struct ScrivenerLocation {
  Path source;
  Path scrivx;
};

// The project file of the source folder, or a refusal (`scrivener_2`, `no_scrivx`).
Result<ScrivenerLocation> scrivener_locate(ProjectFs& fs, const Path& source);

// The whole project as an imported tree; fails only when the project file
// cannot be used.
Result<ImportedTree> read_scrivx(ProjectFs& fs, const ScrivenerLocation& location, const ImportProgressFn& progress);

// Lower case, letters and digits kept, other runs one "-", no "-" at the ends.
std::string tag_slug(std::string_view text);
std::optional<std::string> scrivener_status_id(std::string_view title);
std::optional<std::string> scrivener_label_id(std::string_view title);

using ScrivenerPairs = std::vector<std::pair<std::string, std::string>>;

// The new project's list: the default ids kept, then one new entry (no colour)
// per used Scrivener title whose id is not yet taken.
std::vector<LenientTag> scrivener_tag_list(const std::vector<std::string>& default_ids, const ScrivenerPairs& pairs,
                                           const std::vector<std::string>& used_titles,
                                           std::optional<std::string> (*id_of)(std::string_view));

}  // namespace vorin
