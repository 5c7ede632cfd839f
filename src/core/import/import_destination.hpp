#pragma once
// The checks an import makes before it writes anything: both paths absolute,
// the destination named, neither inside the other once links are resolved,
// the source a folder and the destination free (a missing path or an empty
// folder, after clearing what a killed import into it left).

#include <memory>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/files/project_fs.hpp"
#include "core/import/import_report.hpp"

namespace vorin {

struct ImportPaths {
  Path source;
  Path dest;              // without the slashes that may end it
  std::string dest_name;  // its last name component
};

Result<ImportPaths> check_import_paths(ProjectFs& fs, ImportKind kind, std::string_view source,
                                       std::string_view dest);

}  // namespace vorin
