#pragma once
// Comparing one document between a version and another version, or between a
// version and its text now, by words or by characters.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/history/diff_records.hpp"
#include "core/project/history_context.hpp"
#include "core/history/history_records.hpp"
#include "core/history/project_history.hpp"

namespace vorin {

Result<Diff> history_compare(HistoryContext& context, std::string_view doc_id, std::string_view from,
                              const std::optional<std::string>& to, DiffGranularity granularity);

}  // namespace vorin
