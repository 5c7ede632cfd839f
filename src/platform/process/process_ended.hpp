#pragma once
// Whether a process that left something behind (a temporary file, a half-built
// folder) has ended.

#include <sys/types.h>

namespace vorin {

// True only when no process with this id runs (and it is not this one); a
// process we may not signal counts as running.
bool process_has_ended(pid_t pid);

}  // namespace vorin
