#pragma once
// The built-in guide: a small project that teaches the program, kept in the project data folder
// under "guide"/<language>. It is built when missing, outdated or broken, and otherwise opened as
// it stands, with whatever the writer added to it. An old or half-built folder is never deleted:
// it is moved aside to its first free "<name>.old-<n>".

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "core/files/project_fs.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// The guide's version: a marker holding a lower number is rebuilt.
inline constexpr std::uint32_t kGuideVersion = 13;

enum class GuideLanguage { English, Indonesian };

// "id" is Indonesian; every other text, the empty one too, English.
GuideLanguage guide_language_of(std::string_view lang);
std::string_view guide_language_code(GuideLanguage language);

// data/"guide"/"en" or data/"guide"/"id".
Path guide_folder(const Path& project_data, GuideLanguage language);
// The guide project's ".vorin"/"guide-version".
Path guide_version_path(const Path& guide);

// Makes sure the current guide exists in its folder and opens it.
Result<OpenProjectPtr> write_guide_project(const std::shared_ptr<ProjectFs>& fs, const Path& project_data,
                                           GuideLanguage language);

// Which guide folder `path` is, if any: by text, by components, then with links resolved.
std::optional<GuideLanguage> guide_language(const Path& project_data, const Path& path);

// Moves `folder` to the sibling name + ".old-" + n, n the smallest free number from 1.
Status retire_old_guide(ProjectFs& fs, const Path& folder, std::string_view name);

}  // namespace vorin
