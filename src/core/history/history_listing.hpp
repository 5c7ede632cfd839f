#pragma once
// The history as the front end reads it: the versions of the project or of
// one document, the documents a version differs in from now, and the state
// of the history.

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/project/history_context.hpp"
#include "core/history/history_records.hpp"
#include "core/history/project_history.hpp"

namespace vorin {

struct NodeStore;

Result<std::vector<Version>> history_list(HistoryContext& context, const std::optional<std::string>& doc_id);
Result<std::vector<VersionDoc>> history_changes(HistoryContext& context, std::string_view version_id);
Result<HistoryStatus> history_status(HistoryContext& context);

// The store's document ids: depth first from the manuscript root, then from
// each top-level trash item, then the documents no folder holds, by id.
std::vector<std::string> store_doc_ids_in_binder_order(const NodeStore& store);

}  // namespace vorin
