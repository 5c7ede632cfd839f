#pragma once
// Taking a picture file from anywhere on the machine into the project.

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

struct ImportedFile {
  std::string name;   // the last path component, empty when there is none
  std::string bytes;
};

// Reads the file at the absolute `path`: a folder and a file over 50 MiB are
// picture refusals, a missing file is `not_found` and other failures `io`,
// both with the path.
Result<ImportedFile> read_imported_file(ProjectFs& fs, const Path& path);

}  // namespace vorin
