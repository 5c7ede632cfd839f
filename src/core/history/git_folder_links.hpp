#pragma once
// Whether a history repository may be used as it stands: libgit2 follows
// symbolic links when it rewrites or appends to the files of its git folder,
// and appends to a reflog in place, so a link there (or a second name of an
// appended file, as a `cp -al` backup leaves) would have the history write
// outside the project. Such a repository is refused, with the reason.

#include "core/files/project_fs.hpp"
#include "core/history/git_error.hpp"

namespace vorin {

// Fails, saying which entry and why, when an entry of the git folder that
// libgit2 writes is a symbolic link (the index, HEAD, the settings, the
// references and the reflogs with everything below them, the objects folder
// and its folders) or when the index, the settings or a reflog has another name.
GitStatus refuse_linked_git_folder(ProjectFs& fs, const Path& git_dir);

}  // namespace vorin
