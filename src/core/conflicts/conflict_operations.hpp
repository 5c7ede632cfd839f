#pragma once
// The conflict operations of the open project that the commands run: listing,
// reading and comparing one conflict, and acknowledging its notice. Each takes
// the project lock itself.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/conflicts/conflict_compare.hpp"
#include "core/conflicts/conflict_list.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// The current list; with `instance`, only for the open it names.
Result<ConflictList> conflicts_open(OpenProject& project, const std::optional<std::string>& instance);
Result<ConflictList> conflicts_list(OpenProject& project);

Result<ConflictDetail> conflict_read(OpenProject& project, const std::string& instance, std::string_view id,
                                          DiffGranularity granularity);

// The comparison; the conflict counts as compared from then on.
Result<ConflictCompare> conflict_compare(OpenProject& project, const std::string& instance, std::string_view id,
                                             DiffGranularity granularity);

// Marks an unread notice as read (the notice file holds the hash of the sidecar).
Result<ConflictList> conflict_acknowledge(OpenProject& project, const std::string& instance, std::string_view id);

}  // namespace vorin
