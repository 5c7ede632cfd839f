// Minute buckets, due rows, the CSV lines and their reading, and device labels.

#include "core/stats/stats_state.hpp"

#include <gtest/gtest.h>

#include "core/stats/device_label.hpp"
#include "core/stats/stats_log_file.hpp"

namespace vorin {
namespace {

// Seconds count from the Unix epoch in UTC, and the offset, also in seconds, changes the written
// local time but not the moment.
DateTime at(std::int64_t seconds, std::int32_t offset = 0) { return DateTime{seconds, 0, offset}; }

// A whole multiple of 60, so +0 to +59 fall in one bucket and +61 opens the next minute.
constexpr std::int64_t kMinute = 1'700'000'040;  // 22:14:00 UTC

TEST(StatsState, BucketsPerDocumentAndMinute) {
  StatsState state = stats_state_new(at(kMinute));
  EXPECT_TRUE(stats_record_change(state, "b", 3, 10, at(kMinute + 5)).empty());
  EXPECT_TRUE(stats_record_change(state, "b", 2, 5, at(kMinute + 50)).empty());
  EXPECT_TRUE(stats_record_change(state, "a", 4, -4, at(kMinute + 59)).empty());
  // Typing and deleting within the minute still makes a row of zeros.
  EXPECT_TRUE(stats_record_change(state, "c", 1, 1, at(kMinute + 10)).empty());
  EXPECT_TRUE(stats_record_change(state, "c", -1, -1, at(kMinute + 20)).empty());
  // An unchanged save in the next minute hands back the finished buckets, sorted by id.
  auto rows = stats_record_change(state, "d", 0, 0, at(kMinute + 61));
  // Each row carries the start of its minute, not the time of a change. Document b sums its two
  // saves to 3 + 2 words and 10 + 5 characters.
  EXPECT_EQ(rows, (std::vector<StatsRow>{{"a", at(kMinute), 4, -4}, {"b", at(kMinute), 5, 15}, {"c", at(kMinute), 0, 0}}));
  // A change of zero words and characters opens no bucket for d, though it does close the older
  // ones.
  EXPECT_TRUE(state.buckets.empty());
  // The running totals outlive the buckets: 3 + 2 + 4 + 1 - 1 words make 9, and 10 + 5 - 4 + 1 - 1
  // characters make 11.
  EXPECT_EQ(state.opened_words, 9);
  EXPECT_EQ(state.opened_chars, 11);
  (void)stats_record_change(state, "a", 1, 1, at(kMinute + 70));
  // Rows kept back come out ahead of the open buckets, so z stands before a here. Taking the rows
  // also empties the pending list, or they would be handed out twice.
  stats_keep_pending(state, {{"z", at(kMinute - 60), 1, 1}});
  EXPECT_EQ(stats_take_all_rows(state),
            (std::vector<StatsRow>{{"z", at(kMinute - 60), 1, 1}, {"a", at(kMinute + 60), 1, 1}}));
  EXPECT_TRUE(state.pending.empty());
}

TEST(StatsState, MinuteKeepsTheOffset) {
  EXPECT_EQ(stats_minute_of(DateTime{kMinute + 59, 500, 5 * 3600 + 1800}), (DateTime{kMinute, 0, 5 * 3600 + 1800}));
  // Times before the epoch round down, not towards zero: second -1 belongs to the minute that
  // starts at -60.
  EXPECT_EQ(stats_minute_of(DateTime{-1, 0, 0}), (DateTime{-60, 0, 0}));
}

TEST(StatsState, MidnightCacheCountsRowsInsideItsDay) {
  StatsState state = stats_state_new(at(0));
  // Until a midnight is set, rows leave the cache untouched.
  stats_update_midnight_cache(state, {{"a", at(10), 1, 1}});
  EXPECT_EQ(state.midnight_words, 0);
  state.midnight_since = at(86400);
  // The day runs from second 86400 up to but not including 172800. The first row is one second
  // early and the last falls on the next midnight, so just the middle one counts.
  stats_update_midnight_cache(state, {{"a", at(86399), 1, 1}, {"a", at(86400), 2, 3}, {"a", at(2 * 86400), 5, 5}});
  EXPECT_EQ(state.midnight_words, 2);
  EXPECT_EQ(state.midnight_chars, 3);
}

TEST(StatsLogFile, LinesWrittenAndRead) {
  // The row holds -3 words and 12 characters, and the line writes the characters first. The time
  // is written in the row's own offset: 22:14 UTC becomes 17:14 at -05:00.
  StatsRow row{"doc1", DateTime{kMinute, 0, -5 * 3600}, -3, 12};
  EXPECT_EQ(stats_row_line(row), "2023-11-14T17:14:00-05:00,doc1,12,-3\n");
  EXPECT_EQ(stats_row_line({"d", at(kMinute), 0, 0}), "2023-11-14T22:14:00+00:00,d,0,0\n");
  // Reading accepts CRLF, Z for the offset, a space in place of the T, blanks round the numbers,
  // extra columns and a last line without a newline. A bad time or a missing column drops that
  // line alone, so a and d remain.
  std::string text = std::string(kStatsHeader) +
                     "\r\n2023-11-14T22:14:00Z,a, +5 , -2 ,extra\r\n"
                     "not-a-time,b,1,1\n2023-11-14T22:15:00+01:00,c,7\n2023-11-14 22:16:00+00:00,d,1,2";
  auto rows = parse_stats_rows(text);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].doc_id, "a");
  EXPECT_EQ(rows[0].delta_chars, 5);
  EXPECT_EQ(rows[0].delta_words, -2);
  EXPECT_EQ(rows[1].doc_id, "d");
  EXPECT_EQ(stats_dir_path("desk-ab12"), ".vorin/stats/desk-ab12.csv");
  EXPECT_EQ(stats_log_path("desk-ab12", "20240102-0304"), ".vorin/stats/desk-ab12.20240102-0304.csv");
  // The stamp uses the local time: 22:14 UTC plus seven hours is 05:14 on the next day.
  EXPECT_EQ(stats_rotation_stamp(DateTime{kMinute, 0, 7 * 3600}), "20231115-0514");
}

TEST(DeviceLabel, FromHostNames) {
  struct Case {
    std::string host;
    std::string label;
  };
  // A run of other characters becomes one dash, so the two bytes of ü give a single one, and
  // dashes at the ends are dropped. If nothing is left, the name is "device". The long name is cut
  // after its first 23 letters, with one dash before the suffix.
  const std::vector<Case> cases = {
      {"B\xC3\xBCro PC", "b-ro-pc-ab12"},
      {"--My--Host--", "my-host-ab12"},
      {"", "device-ab12"},
      {"!!!", "device-ab12"},
      {"My Laptop.local", "my-laptop-local-ab12"},
      {"abcdefghijklmnopqrstuvw-xyz", "abcdefghijklmnopqrstuvw-ab12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stats_device_label(c.host, "ab12"), c.label) << c.host;
    EXPECT_TRUE(is_short_token(c.label));
  }
  // An empty text, a capital letter, a dot and a length of 41 each disqualify a token.
  EXPECT_FALSE(is_short_token(""));
  EXPECT_FALSE(is_short_token("Desk"));
  EXPECT_FALSE(is_short_token("desk.1"));
  EXPECT_FALSE(is_short_token(std::string(41, 'a')));
}

}  // namespace
}  // namespace vorin
