#pragma once
// The paths a comparison of index and work tree has to look at, found by listing
// each folder of the work tree once (a folder's stats taken together, the folders
// of one depth on several threads) instead of the comparison's own walk, which
// looks at every file in turn: every index entry whose file is gone, is no longer
// a plain file, carries other stat data than the entry or changed too shortly
// before the index was written to be told apart by its times, and every file no
// entry names. The comparison then looks at those paths only; what it finds there
// is what comparing the whole work tree would have found.

#include <optional>
#include <string>
#include <vector>

#include <git2.h>

#include "core/history/project_history.hpp"

namespace vorin {

// None where the listing cannot vouch for the files it did not name: a folder
// that does not list, names the listing leaves out, a nested repository, stat
// data the file layer does not keep, an index never written, an entry of a
// merge. The whole work tree is compared then. `in_background`: nobody waits for
// the answer (a checkpoint of the history's own timing), and the walk gives way
// to every other thread of the machine; otherwise it runs at the caller's priority.
std::optional<std::vector<std::string>> work_tree_candidates(ProjectHistory& history, git_index* index,
                                                             bool in_background);

}  // namespace vorin
