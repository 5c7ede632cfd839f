#pragma once
// The statistics log files under ".vorin/stats": names, the CSV lines written
// and how rows are read back.

#include <string>
#include <string_view>
#include <vector>

#include "core/stats/stats_row.hpp"

namespace vorin {

inline constexpr std::string_view kStatsFolder = ".vorin/stats";
inline constexpr std::string_view kStatsHeader = "ts,doc_id,delta_chars,delta_words";
// A log of this size or larger is renamed before new rows are added.
inline constexpr std::uint64_t kStatsRotateBytes = 262144;

// ".vorin/stats/<label>.csv"
std::string stats_dir_path(std::string_view label);
// ".vorin/stats/<label>.<stamp>.csv"
std::string stats_log_path(std::string_view label, std::string_view stamp);
// The local time as "%Y%m%d-%H%M".
std::string stats_rotation_stamp(const DateTime& local_now);

// "ts,doc_id,delta_chars,delta_words\n" for one row (ts at whole seconds, numeric offset).
std::string stats_row_line(const StatsRow& row);
// The rows of a log text; lines that do not read (the header among them) are skipped.
std::vector<StatsRow> parse_stats_rows(std::string_view text);

}  // namespace vorin
