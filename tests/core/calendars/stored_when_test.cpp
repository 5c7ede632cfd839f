/*
 * Checks the canonical text form of story dates, the sort keys made from them and the day count
 * beneath both. Texts are parsed into instants, compared field by field and written back, while
 * refused texts must name themselves in the error. The Gregorian conversions are run both ways,
 * since stored dates and sort keys both come down to the same day number. The last tests cover
 * ordering: of two keys, and of an end against its start.
 */
#include "core/calendars/stored_when.hpp"

#include <gtest/gtest.h>

#include "core/calendars/gregorian_days.hpp"
#include "core/calendars/story_sort.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

using P = DatePrecision;

// The year, month and day are the Gregorian date expected for the parsed day, with parts missing
// from the text filled in as 1. The minute counts from midnight, so 14:05 is 14 * 60 + 5 = 845.
struct StoredCase {
  const char* text;
  std::int64_t year, month, day;
  std::optional<std::uint32_t> minute;
  P precision;
  bool circa;
  const char* written;  // nullptr: written back as given
};

class StoredForm : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredForm, ReadsAndWritesBack) {
  const StoredCase& c = GetParam();
  auto read = parse_stored_when(c.text);
  // This must stop the test on failure, because the lines after it dereference the result.
  ASSERT_TRUE(read.ok()) << c.text << ": " << read.error().message();
  EXPECT_EQ(read->day, fixed_from_gregorian(c.year, static_cast<std::uint32_t>(c.month),
                                            static_cast<std::uint32_t>(c.day)));
  EXPECT_EQ(read->minute, c.minute);
  EXPECT_EQ(read->precision, c.precision);
  EXPECT_EQ(read->circa, c.circa);
  EXPECT_EQ(format_stored_when(*read), c.written ? c.written : c.text);
}

// A suffix appears where the shape of the text does not tell the precision: a bare 1850 already
// means 1 January at year precision, but 1 June at year precision needs /year. Hour 25 is accepted
// (25 * 60 + 30 = 1530), as this form knows no calendar and custom days may be longer than 24
// hours.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredForm,
    testing::Values(StoredCase{"1850", 1850, 1, 1, std::nullopt, P::year, false, nullptr},
                    StoredCase{"1850-06-01/year", 1850, 6, 1, std::nullopt, P::year, false, nullptr},
                    StoredCase{"1850-06", 1850, 6, 1, std::nullopt, P::month, false, nullptr},
                    StoredCase{"1850-06-15/month", 1850, 6, 15, std::nullopt, P::month, false, nullptr},
                    StoredCase{"1850-06-15/era", 1850, 6, 15, std::nullopt, P::era, false, nullptr},
                    StoredCase{"~ era: 0044", 44, 1, 1, std::nullopt, P::era, true, "~era:0044"},
                    StoredCase{"-0044-03-15", -44, 3, 15, std::nullopt, P::day, false, nullptr},
                    StoredCase{"0000-01-01", 0, 1, 1, std::nullopt, P::day, false, nullptr},
                    StoredCase{"2024-02-29", 2024, 2, 29, std::nullopt, P::day, false, nullptr},
                    StoredCase{"2024-03-05T07", 2024, 3, 5, 420, P::hour, false, nullptr},
                    StoredCase{"2024-03-05T25:30", 2024, 3, 5, 1530, P::minute, false, nullptr},
                    StoredCase{"+2024-03-05", 2024, 3, 5, std::nullopt, P::day, false, "2024-03-05"},
                    StoredCase{" 12000-01-02 ", 12000, 1, 2, std::nullopt, P::day, false, "12000-01-02"},
                    StoredCase{"-12000", -12000, 1, 1, std::nullopt, P::year, false, nullptr},
                    StoredCase{"~1850-06-01T14:05", 1850, 6, 1, 845, P::minute, true, nullptr}));

// Years need at least four digits, months, days, hours and minutes two, and a suffix that adds
// nothing, such as /day on a full date, is refused. The message repeats the text unchanged, even
// when it is empty.
TEST(StoredForm, RefusesWhatIsNotCanonical) {
  for (const char* text : {"1850/year", "era:0044-03", "2023-02-29", "2024-2-05", "44-03-15", "2024-03-05T07:60",
                           "2024-03-05T7:05", "2024-03-05/day", "era:1850-01-01/year", "2024-03T10", "2024-13-01",
                           "2024-01-32", "1-1-1", "2024-01-01-01", "", "~", "99999999999", "9999999999"}) {
    auto read = parse_stored_when(text);
    ASSERT_FALSE(read.ok()) << text;
    EXPECT_EQ(read.error().message(), std::string("not a canonical date: ") + text);
  }
}

// Day 1 is 0001-01-01. Year 0 is a leap year of 366 days ending on day 0, so its first day is 0 -
// 365 = -365.
TEST(StoredForm, DaysAndTheirJson) {
  EXPECT_EQ(parse_stored_when("0000-12-31")->day, 0);
  EXPECT_EQ(parse_stored_when("0001-01-01")->day, 1);
  EXPECT_EQ(parse_stored_when("0000-01-01")->day, -365);
  EXPECT_EQ(parse_stored_when("2024-03-05")->day, 738950);
  // Minute precision without a minute is still written with a time, as midnight.
  EXPECT_EQ(format_stored_when({1, std::nullopt, P::minute, false}), "0001-01-01T00:00");
  EXPECT_EQ(to_json_string(StoryInstant{5, std::nullopt, P::day, false}),
            R"({"day":5,"minute":null,"precision":"day","circa":false})");
}

TEST(GregorianDays, AgreeBothWaysOverLongRuns) {
  // 800,000 days reach roughly 2190 years to either side of day 0, so the run crosses year 0 and
  // several 400-year cycles. ASSERT ends it at the first mismatch instead of reporting thousands.
  for (std::int64_t n = -800'000; n <= 800'000; n += 7) {
    const GregorianDate g = gregorian_from_fixed(n);
    ASSERT_EQ(fixed_from_gregorian(g.year, g.month, g.day), n) << n;
    ASSERT_LE(g.day, gregorian_month_length(g.year, g.month));
  }
  EXPECT_FALSE(is_gregorian_leap_year(1900));
  EXPECT_TRUE(is_gregorian_leap_year(2000));
  EXPECT_TRUE(is_gregorian_leap_year(0));
  EXPECT_TRUE(is_gregorian_leap_year(-4));
  const GregorianDate far = gregorian_from_fixed(kMinStoryDay);
  EXPECT_EQ(fixed_from_gregorian(far.year, far.month, far.day), kMinStoryDay);
}

// From day 1 on, the key is the plain date. Earlier days become "0000." and 10^12 plus the day,
// padded to 13 digits, so that larger still means later as text: day -20000 gives 0999999980000. A
// minute follows as four digits. Circa and precision are not kept in such a key, so the hour
// written here reads back as a minute.
TEST(StorySort, KeysOfBothEras) {
  EXPECT_EQ(format_story_sort(*parse_stored_when("0001-01-01")), "0001-01-01");
  EXPECT_EQ(format_story_sort(*parse_stored_when("~era:1850")), "1850");
  EXPECT_EQ(format_story_sort({0, std::nullopt, P::day, false}), "0000.1000000000000");
  EXPECT_EQ(format_story_sort({-20000, std::nullopt, P::year, true}), "0000.0999999980000");
  EXPECT_EQ(format_story_sort({-20000, 840, P::hour, false}), "0000.0999999980000.0840");
  EXPECT_EQ(parse_story_sort("0000.1000000000000"), (StoryInstant{0, std::nullopt, P::day, false}));
  EXPECT_EQ(parse_story_sort("0000.0999999980000.0840"), (StoryInstant{-20000, 840, P::minute, false}));
  EXPECT_EQ(parse_story_sort(" 1850-06 "), parse_stored_when("1850-06").value());
  // The first key would mean day 1, which belongs to the plain date form, so there is one spelling
  // per day.
  for (const char* bad : {"0000.1000000000001", "0000.", "0000.12a", "0000.0999999980000.", "nope",
                          "0000.99999999999999999999", "0000.0999999980000.99999999999"})
    EXPECT_FALSE(parse_story_sort(bad)) << bad;
}

TEST(StorySort, ADayOutsideTheRangeIsNoInstant) {
  // 0 - 10^12 would be a day no stored form can hold.
  EXPECT_FALSE(parse_story_sort("0000.0000000000000"));
  // 996349999999 - 10^12 is -3650000001, one day below the lowest accepted day, -3650000000, which
  // the next line reads.
  EXPECT_FALSE(parse_story_sort("0000.0996349999999"));
  EXPECT_TRUE(parse_story_sort("0000.0996350000000"));
}

// Comparing the keys as plain text would put 12000 before 2024, so they are read first. Precision
// does not count, and a key that cannot be read sorts after one that can.
TEST(StorySort, KeysCompareByTheirInstants) {
  EXPECT_LT(compare_story_sort_keys("2024-01-01", "12000-01-01"), 0);
  EXPECT_LT(compare_story_sort_keys("0000.0999999980000", "0001-01-01"), 0);
  EXPECT_EQ(compare_story_sort_keys("1850", "1850-01-01"), 0);
  EXPECT_LT(compare_story_sort_keys("1850-01-01T10", "1850-01-01T11"), 0);
  EXPECT_LT(compare_story_sort_keys("1850", "nope"), 0);
  EXPECT_GT(compare_story_sort_keys("nope", "1850"), 0);
}

// The start comes first, the end second. On the same day, an end without a time counts as before a
// timed start, while equal minutes do not.
TEST(EndBeforeStart, OrderRule) {
  const StoryInstant day{100, std::nullopt, P::day, false};
  const StoryInstant noon{100, 720, P::hour, false};
  EXPECT_TRUE(end_before_start(day, {99, std::nullopt, P::year, true}));
  EXPECT_FALSE(end_before_start(day, {100, 0, P::minute, false}));
  EXPECT_TRUE(end_before_start(noon, day));
  EXPECT_TRUE(end_before_start(noon, {100, 719, P::minute, false}));
  EXPECT_FALSE(end_before_start(noon, {100, 720, P::minute, false}));
  EXPECT_FALSE(end_before_start(noon, {101, std::nullopt, P::day, false}));
}

}  // namespace
}  // namespace vorin
