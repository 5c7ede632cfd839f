#pragma once
// The folder an import builds its project in: a hidden sibling of the
// destination, ".vorin-import-<process>-<number>", holding a marker that names
// the destination and the project under "project/". Only when the project is
// whole is it renamed to the destination (one rename of a folder: the
// destination is the new project or nothing), so an interrupted import never
// passes for a finished one. A later import into the same destination clears
// what an ended process left this way, and nothing else.

#include <string>

#include "base/result.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

inline constexpr std::string_view kImportStagingPrefix = ".vorin-import-";
inline constexpr std::string_view kImportStagingMarker = ".vorin-import";

struct ImportStaging {
  Path folder;   // the hidden sibling
  Path project;  // where the project is built, inside it
};

// The marker's text for imports into `dest`.
std::string import_staging_marker_text(const Path& dest);

// Makes a new staging folder beside `dest` and its marker; nothing of the
// project yet.
Result<ImportStaging> import_staging_create(ProjectFs& fs, const Path& dest);

// Renames the built project to `dest` (a missing path or an empty folder) and
// removes the staging folder.
Status import_staging_finish(ProjectFs& fs, const ImportStaging& staging, const Path& dest);

// Removes the staging folder with everything in it (an import that failed).
void import_staging_discard(ProjectFs& fs, const ImportStaging& staging);

// Removes the staging folders beside `dest` that imports into `dest` left when
// their process ended: a folder (not a link) of our name whose process is gone
// and whose marker names `dest`. Anything else is left alone.
void clear_interrupted_imports(ProjectFs& fs, const Path& dest);

}  // namespace vorin
