#pragma once
// What a bug report says about the installation: version, edition, system, processor, the
// install id and the recent crash-log lines.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/data_folders.hpp"
#include "core/reports/report_records.hpp"

namespace vorin {

// The first PRETTY_NAME line's value, unquoted and trimmed, at most 80 characters; none when
// there is no such line or its value is empty.
std::optional<std::string> read_os_release(std::string_view text);

ReportDetails gather_report_details(const DataRoot& data_root, std::string_view version);

}  // namespace vorin
