#pragma once
// The request body of a bug report, built from the writer's form and the installation's
// details. The form's checks come first and the first that fails is the answer; diagnostic
// entries that do not fit their patterns are dropped without a word.

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "core/reports/report_records.hpp"

namespace vorin {

inline constexpr std::size_t kMaxStoryChars = 10'000;
inline constexpr std::size_t kMaxScreenshotBytes = 2'097'152;

// An object whose keys are written in ascending byte order; `invalid` with the form's message.
Result<nlohmann::json> build_bug_report(const ReportDraft& draft, const ReportDetails& details);

}  // namespace vorin
