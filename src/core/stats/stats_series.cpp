/*
 * Turns log rows into totals per day, streaks and session sums, and works out local dates and
 * midnights. Days are handled as whole numbers, with 0 for 1970-01-01, so neighbouring dates
 * differ by one and streaks need no calendar rules. A row counts for the date at its own offset,
 * whatever the offset of `now` is. No state is kept between calls.
 */
#include "core/stats/stats_series.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>

#include "core/stats/stats_log_file.hpp"
#include "platform/time/civil_days.hpp"

namespace vorin {
namespace {

// The day number of an instant's date at its own offset.
std::int64_t local_day(const DateTime& time) { return floor_div(time.unix_seconds + time.offset_seconds, 86400); }

std::string day_text(std::int64_t day, bool compact) {
  const CivilDate c = civil_from_days(day);
  char buf[32];
  std::snprintf(buf, sizeof buf, compact ? "%04lld%02u%02u" : "%04lld-%02u-%02u", static_cast<long long>(c.year),
                c.month, c.day);
  return buf;
}

// Totals are added up in 64 bits and only narrowed for DayStat, where a larger value stops at the
// limit and does not wrap.
std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string local_date_text(const DateTime& time, bool compact) { return day_text(local_day(time), compact); }

StatsSeries stats_series_compute(const std::vector<std::string>& log_texts, const std::vector<StatsRow>& in_memory,
                                 const DateTime& now, std::uint32_t days) {
  // The map's ascending order is needed by the longest-streak loop below.
  std::map<std::int64_t, CountSums> totals;
  auto add = [&](const StatsRow& row) {
    CountSums& sums = totals[local_day(row.ts)];
    sums.words += row.delta_words;
    sums.chars += row.delta_chars;
  };
  for (const std::string& text : log_texts)
    for (const StatsRow& row : parse_stats_rows(text)) add(row);
  for (const StatsRow& row : in_memory) add(row);

  // The day's net change decides: 300 words added and 400 removed, with characters also down, is
  // not a writing day.
  auto is_writing_day = [&](std::int64_t day) {
    auto it = totals.find(day);
    return it != totals.end() && (it->second.words > 0 || it->second.chars > 0);
  };

  const std::int64_t today = local_day(now);
  StatsSeries series;
  // Days without rows get a zero entry, so the list has exactly `days` items. With 7 days, i goes
  // from 6 to 0; it is signed so that it can reach -1 and end the loop.
  for (std::int64_t i = static_cast<std::int64_t>(days) - 1; i >= 0; --i) {
    const std::int64_t day = today - i;
    auto it = totals.find(day);
    DayStat stat{day_text(day, false), 0, 0};
    if (it != totals.end()) {
      stat.words = clamp32(it->second.words);
      stat.chars = clamp32(it->second.chars);
    }
    series.days.push_back(std::move(stat));
  }
  series.today = day_text(today, false);

  // A today without writing does not end the streak yet: with writing on days 10, 11 and 12 and
  // today 13, counting starts at 12 and gives 3.
  std::int64_t day = is_writing_day(today) ? today : today - 1;
  while (is_writing_day(day)) {
    ++series.streak.current;
    --day;
  }
  std::uint32_t run = 0;
  std::optional<std::int64_t> previous;
  for (const auto& [d, sums] : totals) {
    if (!is_writing_day(d)) continue;
    // Writing on days 5, 6, 8, 9 and 10 gives runs of 1, 2, 1, 2 and 3, so the longest is 3. The
    // whole history counts, not just the requested days.
    run = previous && *previous + 1 == d ? run + 1 : 1;
    previous = d;
    series.streak.longest = std::max(series.streak.longest, run);
  }
  return series;
}

CountSums session_counts(std::string_view log_text, const DateTime& since) {
  DateTime end = since;
  end.unix_seconds += 86400;
  CountSums sums;
  for (const StatsRow& row : parse_stats_rows(log_text)) {
    if (row.ts.is_before(since) || !row.ts.is_before(end)) continue;
    sums.words += row.delta_words;
    sums.chars += row.delta_chars;
  }
  return sums;
}

DateTime local_midnight_of(const DateTime& now) {
  const CivilDate c = civil_from_days(local_day(now));
  std::tm tm{};
  tm.tm_year = static_cast<int>(c.year - 1900);
  tm.tm_mon = static_cast<int>(c.month) - 1;
  tm.tm_mday = static_cast<int>(c.day);
  // A negative value lets mktime find out whether daylight saving applies on that date; 0 would
  // state that it does not and could move the result by an hour.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return now;
  return local_date_time(static_cast<std::int64_t>(t));
}

}  // namespace vorin
