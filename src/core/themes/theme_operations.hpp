#pragma once
// The theme files of the per-user themes folder: listed with their texts, copied in under a
// cleaned name, moved out to its "removed" folder. Their content is never parsed here; the front
// end reads it. The folder is made only when a file is imported or removed.

#include <cstdint>
#include <string_view>

#include "base/result.hpp"
#include "core/files/project_fs.hpp"
#include "core/themes/theme_records.hpp"

namespace vorin {

// The theme files in name order (letter case folded, then by bytes), the first 100.
Result<ThemesListing> themes_list(ProjectFs& fs, const Path& themes);
// Copies the file at the absolute `source` in; an equal file already there is left as it is.
// Another file of the same name is `already_exists` unless `replace`, when it moves to "removed".
Result<ThemeFile> theme_import(ProjectFs& fs, const Path& themes, std::string_view source, bool replace);
// Moves the named file to "removed" and answers the listing without it.
Result<ThemesListing> theme_remove(ProjectFs& fs, const Path& themes, std::string_view file);

// One file of the listing, read within the cap; a file that cannot be used carries its error.
ThemeFile read_theme_file(ProjectFs& fs, const Path& themes, std::string_view name, std::uint64_t size);
// Moves the file to "removed", replacing an earlier copy of that name.
Status remove_theme_file(ProjectFs& fs, const Path& themes, std::string_view name);

}  // namespace vorin
