#pragma once
// A new project folder: "vorin.yaml", "manuscript" with its folder file,
// "trash", ".gitignore", ".gitattributes" and ".vorin", then opened.

#include <memory>
#include <string_view>

#include "core/project/open_project.hpp"

namespace vorin {

inline constexpr std::string_view kNewGitignore =
    ".vorin/local/\n.vorin/cache/\n.vorin/conflicts/\n.vorin/recovery/\n*.vorin-tmp\n*.sync-conflict-*\n"
    "*conflicted copy*\n";

inline constexpr std::string_view kNewGitattributes =
    "* text=auto eol=lf\n*.pdf binary\n*.png binary\n*.jpg binary\n*.jpeg binary\n*.gif binary\n"
    "*.webp binary\n*.heic binary\n*.docx binary\n*.epub binary\n*.zip binary\n";

// Refuses a blank title (`invalid` "the title is empty") and a target that is
// a file or a folder holding anything (`already_exists`).
Result<OpenProjectPtr> project_create_with_fs(std::shared_ptr<ProjectFs> fs, const Path& root, std::string_view title,
                                              const SyncDetectOptions& detect = {},
                                              const ProjectLoadOptions& options = {});
// project_create_with_fs on the disk.
Result<OpenProjectPtr> project_create(const Path& root, std::string_view title);

}  // namespace vorin
