#pragma once
// Bringing the index's stat data up to date when most of the work tree's files
// carry other stat data than the index holds for them (a folder copied with
// `cp -a`, restored from a backup, every file touched): each such file is read
// on several threads through the file layer, and where its bytes are the blob
// the index names, its entry takes the file's stat data, as a refresh by git
// would. The comparison of index and work tree then reads only what changed,
// instead of hashing every file again one after another.

#include <git2.h>

#include "core/history/project_history.hpp"

namespace vorin {

// Whether the file's stat data are the entry's in the fields the comparison of
// index and work tree checks before it hashes a file (in the index's widths).
bool stat_data_matches(const git_index_entry& entry, const FileStamp& stamp);

// A few entries spread over the index are looked at first: when at most half of
// them are stale, nothing more is done (the comparison hashes those few itself).
// Only what could be read and matched is changed (nothing else fails); the index
// is not written here.
void refresh_stale_index(ProjectHistory& history, git_index* index);

}  // namespace vorin
