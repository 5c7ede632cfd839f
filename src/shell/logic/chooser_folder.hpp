#pragma once
// Where the file choosers start: the folder of the last pick, kept in the app config folder
// ("chooser-folder.json", {"folder": "<absolute path>"}), else the user's documents folder,
// else home. Never the process's working directory.

#include <filesystem>
#include <functional>
#include <optional>

#include "base/result.hpp"

namespace vorin {

// The first of `last_used`, `documents` and `home` that is absolute and a folder by
// `is_folder`; nothing when none is.
std::optional<std::filesystem::path> chooser_start_folder(
    const std::optional<std::filesystem::path>& last_used, const std::optional<std::filesystem::path>& documents,
    const std::optional<std::filesystem::path>& home,
    const std::function<bool(const std::filesystem::path&)>& is_folder);

// The folder to remember after a pick: the folder holding the picked path; nothing for a
// path that is not absolute.
std::optional<std::filesystem::path> folder_of_pick(const std::filesystem::path& picked);

// The remembered folder; nothing when the file is missing, unreadable or holds no absolute path.
std::optional<std::filesystem::path> read_chooser_folder(const std::filesystem::path& file);
// Replaces the file atomically with `folder` (an absolute path).
Status write_chooser_folder(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace vorin
