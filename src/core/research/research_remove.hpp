#pragma once
// Taking a file out of the research folder without losing it: a checkpoint
// first, then the file is removed only when the history's newest version holds
// it; otherwise (no history, a head that does not read, a file the history
// leaves out such as one over its size limit) it is moved under
// ".vorin/kept/<local time>/research/...".

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/project/history_context.hpp"
#include "core/project/open_project.hpp"
#include "core/research/research_records.hpp"
#include "core/trash/trash_history.hpp"

namespace vorin {

// Holds the history lock throughout, the project lock only for the listing,
// the flush and the file step. `history` is null when the project has none.
Result<ResearchRemoved> research_remove_with_history(HistoryContext& context, DeleteHistory* history,
                                                    std::string_view path);

// The removal from the open project, with the versions of its history.
Result<ResearchRemoved> research_remove(OpenProject& project, const std::string& path);

}  // namespace vorin
