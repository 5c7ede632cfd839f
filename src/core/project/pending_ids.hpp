#pragma once
// Ids the binder holds for files that do not carry them yet: a rescan leaves a
// file another program may still be writing alone for a while before it writes
// the file's id into it. Until then the id lives only in memory, so it is kept in
// ".vorin/local" as well: a program that ends before the write gives the file
// the same id when the project opens again, and a copy's id never falls back on
// the one its original keeps.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/project_files.hpp"

namespace vorin {

inline constexpr std::string_view kPendingIdsFile = ".vorin/local/pending-ids.json";

struct PendingId {
  std::string path;                  // the node's project-relative path
  std::string id;                    // the id the binder gave it
  std::optional<std::string> claim;  // the id its file claimed meanwhile, if any
  bool operator==(const PendingId&) const = default;
};

// The ids as stored, by path; empty when there is no record. None for a record
// that does not read (logged), which the next store replaces.
std::optional<std::vector<PendingId>> read_pending_ids(const ProjectFiles& files);

// Stores `ids` (sorted by path) in place of `stored`, what the record held: no
// write when they are the same, the record removed when `ids` is empty. A failure
// is logged.
void store_pending_ids(ProjectFiles& files, const std::vector<PendingId>& ids,
                       const std::optional<std::vector<PendingId>>& stored);

}  // namespace vorin
