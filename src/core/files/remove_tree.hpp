#pragma once
// Removing a folder with everything in it, following no link: a link is removed as a
// link, a folder emptied and removed, anything else removed as a file.

#include "base/result.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

// The first failure ends it with an io error naming the path; what went before stays removed.
Status remove_tree(ProjectFs& fs, const Path& folder);

// One entry of a listed folder removed as remove_tree removes what it finds.
Status remove_entry(ProjectFs& fs, const Path& folder, const FsEntry& entry);

}  // namespace vorin
