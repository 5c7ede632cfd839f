#pragma once
// Writing the id a rescan pass gave a node into its file (the front matter of
// a document, the folder file of a folder), only once the file has been still
// for a while and only while it holds the bytes read. An id not written now is
// kept in the pending record, and the pass looks again.

#include <chrono>
#include <vector>

#include "core/files/project_files.hpp"
#include "core/project/pending_ids.hpp"
#include "core/project/reconcile_scan_node.hpp"

namespace vorin {

// How long a file found by a rescan must stay unchanged before its id is written
// into it: another program may be writing it in parts.
inline constexpr auto kAdoptSettleTime = std::chrono::seconds(3);

struct IdAdoption {
  ProjectFiles& files;
  std::chrono::system_clock::time_point now;
  bool first_load = false;  // while opening every file counts as settled
  bool look_again = false;  // an id was not written: the pass must run again
  std::vector<PendingId> deferred;  // the ids this pass leaves unwritten
};

void adopt_id(IdAdoption& adoption, ScanNode& node);

}  // namespace vorin
