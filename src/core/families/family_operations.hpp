#pragma once
// The family commands' operations on the open project: a plan's entries made
// in one step, and one tie added or the ties between two entries removed.
// Each holds the project lock for its whole run, refreshes the codex index
// once and hands the queued events over after the lock is released; they
// answer the entry list themselves, so the refresh queues no list of its own.

#include <optional>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/codex/codex_entry.hpp"
#include "core/codex/family_link.hpp"
#include "core/families/family_plan.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

Result<FamilyCreated> family_create(OpenProject& project, const FamilyPlan& plan);

// Makes `from_id` the `relation` of `of_id`; only `from_id`'s file is written.
Result<std::vector<CodexEntry>> codex_family_link(OpenProject& project, std::string_view from_id,
                                                  FamilyRelation relation, std::string_view of_id);

// Removes the ties between the two entries (of the relation and its inverse,
// or all of them), first in `a_id`'s file, then in `b_id`'s when that is a character entry.
Result<std::vector<CodexEntry>> codex_family_unlink(OpenProject& project, std::string_view a_id,
                                                    std::string_view b_id, std::optional<FamilyRelation> relation);

}  // namespace vorin
