/*
 * Builds the paths of a device's current and rotated logs, turns one row into a CSV line and reads
 * rows back from a log's text. Writing and reading share one column order, characters before
 * words, while StatsRow holds words first, so the two deltas change places in each direction. The
 * functions keep no state and open no files; their callers do that.
 */
#include "core/stats/stats_log_file.hpp"

#include <charconv>
#include <cstdio>

#include "platform/unicode/trim.hpp"

namespace vorin {

std::string stats_dir_path(std::string_view label) {
  return std::string(kStatsFolder) + "/" + std::string(label) + ".csv";
}

std::string stats_log_path(std::string_view label, std::string_view stamp) {
  return std::string(kStatsFolder) + "/" + std::string(label) + "." + std::string(stamp) + ".csv";
}

// For 2024-03-05T14:07:09 the slices give "20240305-1407"; midnight_sums compares the first eight
// digits with today's date.
std::string stats_rotation_stamp(const DateTime& local_now) {
  // The RFC 3339 text at the time's own offset gives the local fields.
  std::string text = format_rfc3339(local_now, Fraction::None);
  // YYYY-MM-DDTHH:MM:SS...
  return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2) + "-" + text.substr(11, 2) + text.substr(14, 2);
}

std::string stats_row_line(const StatsRow& row) {
  DateTime ts = row.ts;
  ts.nanos = 0;
  std::string line = format_rfc3339(ts, Fraction::None, false);
  line += ',';
  line += row.doc_id;
  line += ',';
  line += std::to_string(row.delta_chars);
  line += ',';
  line += std::to_string(row.delta_words);
  line += '\n';
  return line;
}

namespace {

// std::from_chars takes a minus but no plus, so one plus is removed first and a second, as in
// "++5", is refused. Text left after the digits or a value beyond 64 bits gives none.
std::optional<std::int64_t> parse_i64(std::string_view text) {
  text = trim_white_space(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<StatsRow> parse_stats_rows(std::string_view text) {
  std::vector<StatsRow> rows;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Without a final newline, end is the text's size, so pos passes it and the loop stops.
    pos = end + 1;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // A fifth column is ignored, because the fourth field ends at its own comma.
    while (fields.size() < 4) {
      std::size_t comma = line.find(',', start);
      fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    if (fields.size() < 4) continue;
    auto ts = parse_rfc3339(fields[0]);
    auto chars = parse_i64(fields[2]);
    auto words = parse_i64(fields[3]);
    if (!ts || !chars || !words) continue;
    rows.push_back({std::string(fields[1]), *ts, *words, *chars});
  }
  return rows;
}

}  // namespace vorin
