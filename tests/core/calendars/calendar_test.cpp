#include "core/calendars/calendar.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "core/calendars/gregorian_days.hpp"
#include "core/calendars/stored_when.hpp"

namespace vorin {
namespace {

using P = DatePrecision;

Calendar calendar_of(CalendarSystem system, LabelLang lang = LabelLang::english) {
  return read_calendar_config({system, std::nullopt, std::nullopt}, lang).value();
}

StoryInstant at(const char* stored) { return parse_stored_when(stored).value(); }
std::int64_t day_of(const char* stored) { return at(stored).day; }

TEST(GregorianCalendar, Displays) {
  const Calendar en = calendar_of(CalendarSystem::gregorian);
  const Calendar id = calendar_of(CalendarSystem::gregorian, LabelLang::indonesian);
  EXPECT_EQ(calendar_format_long(en, at("0001-01-01")), "Mon, 1 Jan 1");
  EXPECT_EQ(format_when(en, at("0000-12-31")), "31 Dec 1 BCE");
  EXPECT_EQ(calendar_format_long(en, at("2024-03-05")), "Tue, 5 Mar 2024");
  EXPECT_EQ(calendar_format_long(id, at("2024-03-05")), "Sel, 5 Mar 2024");
  EXPECT_EQ(format_when(id, at("0000")), "1 SM");
  EXPECT_EQ(format_when(id, at("2024-03")), "Mar 2024");
  EXPECT_EQ(format_when(id, at("2024-05")), "Mei 2024");
  EXPECT_EQ(format_when(en, at("~2024")), "c. 2024");
  EXPECT_EQ(format_when(en, at("era:-0043")), "c. 44 BCE");
  EXPECT_EQ(format_when(en, at("2024-03-05T14:05")), "5 Mar 2024, 14:05");
  EXPECT_EQ(calendar_format_short(en, at("~2024-03-05T14")), "c. 5 Mar, 14:00");
  EXPECT_EQ(calendar_format_short(en, at("2024-03")), "Mar 2024");
}

TEST(GregorianCalendar, Parts) {
  const Calendar c = calendar_of(CalendarSystem::gregorian);
  EXPECT_EQ(calendar_parse_parts(c, "BC", 44, 3, 15).value(), fixed_from_gregorian(-43, 3, 15));
  EXPECT_EQ(calendar_parse_parts(c, "AD", 2024, 3, 5).value(), 738950);
  EXPECT_EQ(calendar_parse_parts(c, std::nullopt, 1900, 2, 29).error().message(), "that day is not in the calendar");
  EXPECT_EQ(calendar_parse_parts(c, std::nullopt, 10'000'002, 1, 1).error().message(), "that date is too far away");
  // Counting back from an era start by the most negative year overflows; it is refused, not wrapped.
  EXPECT_EQ(calendar_parse_parts(c, "BC", INT64_MIN, 1, 1).error().message(), "that date is too far away");
  EXPECT_EQ(calendar_parse_parts(c, "AD", INT64_MAX, 1, 1).error().message(), "that date is too far away");
  EXPECT_EQ(calendar_era_year(c, 738950), (DateParts{std::nullopt, 2024, 3, 5}));
  EXPECT_EQ(calendar_age_years(c, day_of("2000-03-05"), day_of("2024-03-04")), 23);
  EXPECT_EQ(calendar_age_years(c, day_of("2000-03-05"), day_of("2024-03-05")), 24);
}

TEST(GregorianCalendar, RulerMarks) {
  const Calendar c = calendar_of(CalendarSystem::gregorian);
  const std::int64_t d = day_of("2024-03-05");
  EXPECT_EQ(calendar_year_marks(c, d, d, 80),
            (std::vector<TimelineMark>{{day_of("2024-01-01"), "2024"}, {day_of("2025-01-01"), "2025"}}));
  EXPECT_TRUE(calendar_year_marks(c, d, d - 1, 80).empty());
  const auto wide = calendar_year_marks(c, day_of("1800-06-01"), day_of("2024-01-01"), 10);
  ASSERT_FALSE(wide.empty());
  EXPECT_EQ(wide.front().label, "1800");
  EXPECT_EQ(wide[1].label, "1850");
  EXPECT_EQ(calendar_month_marks(c, d).size(), 12U);
}

TEST(RelativeCalendar, CountsDaysFromItsAnchor) {
  const Calendar c =
      read_calendar_config({CalendarSystem::relative, "2024-01-01", std::nullopt}, LabelLang::english).value();
  EXPECT_EQ(format_when(c, at("2024-01-01")), "Day 1");
  EXPECT_EQ(format_when(c, at("2023-12-31")), "Day 0");
  EXPECT_EQ(format_when(c, {day_of("2024-01-01"), 600, P::hour, false}), "Day 1, 10:00");
  EXPECT_EQ(calendar_format_long(c, at("2024-01-03")), "Day 3");
  EXPECT_EQ(calendar_parse_parts(c, std::nullopt, 1, 1, 1).error().message(), "a relative calendar counts days only");
  EXPECT_FALSE(calendar_era_year(c, 5));
  EXPECT_TRUE(calendar_month_name_list(c).empty());
  EXPECT_EQ(calendar_era_names(c).size(), 6U);
  EXPECT_EQ(read_calendar_config({CalendarSystem::relative, "1-1-1", std::nullopt}, LabelLang::english)
                .error()
                .message(),
            "not a canonical date: 1-1-1");
  EXPECT_EQ(read_calendar_config({CalendarSystem::custom, std::nullopt, std::nullopt}, LabelLang::english)
                .error()
                .message(),
            "a custom calendar needs its months");
  const auto marks = calendar_year_marks(c, day_of("2024-01-01"), day_of("2024-01-01") + 100, 10);
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.front().label, "Day 1");
  EXPECT_EQ(marks[1].label, "Day 11");
}

struct WorldCase {
  CalendarSystem system;
  const char* gregorian;
  const char* display;
};

class WorldCalendar : public testing::TestWithParam<WorldCase> {};

TEST_P(WorldCalendar, ShowsADayAndReadsItsPartsBack) {
  const Calendar c = calendar_of(GetParam().system);
  const std::int64_t day = day_of(GetParam().gregorian);
  EXPECT_EQ(format_when(c, {day, std::nullopt, P::day, false}), GetParam().display);
  if (auto parts = calendar_era_year(c, day)) {
    EXPECT_EQ(calendar_parse_parts(c, parts->era, parts->year, parts->month, parts->day).value(), day);
  } else {
    ADD_FAILURE() << "no parts for " << GetParam().display;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldCalendar,
    testing::Values(WorldCase{CalendarSystem::chinese, "2024-03-05", "25 Month 1 2024 甲辰"},
                    WorldCase{CalendarSystem::japanese, "2024-03-05", "5 Mar Reiwa 6"},
                    WorldCase{CalendarSystem::buddhist, "2024-03-05", "5 Mar 2567 BE"},
                    WorldCase{CalendarSystem::persian, "2024-03-05", "15 Esfand 1402 AP"},
                    WorldCase{CalendarSystem::hebrew, "2024-03-05", "25 Adar I 5784 AM"},
                    WorldCase{CalendarSystem::hijri_umm_al_qura, "2024-03-22", "12 Ramadan 1445 AH"},
                    WorldCase{CalendarSystem::japanese, "1989-01-08", "8 Jan Heisei 1"},
                    WorldCase{CalendarSystem::buddhist, "1000-03-05", "5 Mar 1543 BE"},
                    WorldCase{CalendarSystem::dangi, "2024-03-05", "25 Month 1 2024 甲辰"}));

TEST(WorldCalendar, HebrewMonthsAndRefusals) {
  const Calendar c = calendar_of(CalendarSystem::hebrew);
  const std::int64_t adar_one = calendar_parse_parts(c, std::nullopt, 5784, 6, 1).value();
  EXPECT_EQ(format_when(c, {adar_one, std::nullopt, P::day, false}), "1 Adar I 5784 AM");
  EXPECT_EQ(calendar_parse_parts(c, std::nullopt, 5783, 6, 1).error().message(), "that day is not in the calendar");
  EXPECT_EQ(calendar_parse_parts(c, std::nullopt, 5784, 6, 31).error().message(), "that day is not in the calendar");
  const std::int64_t nisan = calendar_parse_parts(c, "AM", 5784, 8, 1).value();
  EXPECT_EQ(calendar_era_year(c, nisan), (DateParts{"AM", 5784, 8, 1}));
  EXPECT_EQ(calendar_month_name_list(c).size(), 13U);
  EXPECT_EQ(calendar_month_marks(c, adar_one).size(), 13U);
  // Past the platform's range a day shows as the range's last day.
  EXPECT_EQ(format_when(c, {fixed_from_gregorian(1'500'000, 1, 1), std::nullopt, P::day, false}),
            format_when(c, {365'242'134, std::nullopt, P::day, false}));
  const Calendar hijri = calendar_of(CalendarSystem::hijri_umm_al_qura);
  EXPECT_EQ(calendar_parse_parts(hijri, std::nullopt, 2'000'000, 1, 1).error().message(),
            "that day is not in the calendar");
  EXPECT_EQ(calendar_parse_parts(hijri, std::nullopt, 1445, 13, 1).error().message(),
            "that day is not in the calendar");
}

TEST(WorldCalendar, EraListsAndPickers) {
  const Calendar japanese = calendar_of(CalendarSystem::japanese);
  std::vector<std::string> names;
  for (const EraEntry& e : calendar_era_names(japanese)) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Reiwa", "Heisei", "Shōwa", "showa", "Showa", "Taishō", "taisho",
                                             "Taisho", "Meiji"}));
  EXPECT_EQ(calendar_parse_parts(japanese, "Showa", 64, 1, 7).value(), day_of("1989-01-07"));
  EXPECT_EQ(calendar_era_picker_names(japanese).front(), "Reiwa");
  // Before the modern eras the year is the Gregorian one.
  EXPECT_EQ(format_when(japanese, at("1500-03-05")), "5 Mar 1500");
  EXPECT_EQ(calendar_parse_parts(japanese, "Before Christ", 1, 1, 1).error().message(), "unknown era: Before Christ");
  EXPECT_TRUE(calendar_month_vocabulary(calendar_of(CalendarSystem::chinese)).empty());
  EXPECT_EQ(calendar_year_start(calendar_of(CalendarSystem::chinese), 2024), day_of("2024-02-10"));
  EXPECT_EQ(calendar_date_from_fixed(calendar_of(CalendarSystem::chinese), day_of("2024-03-05")),
            (CalendarDate{2024, 1, 25}));
}

CustomCalendar aster() {
  CustomCalendar c;
  c.name = "Aster";
  c.months = {{"Frostmoon", 30}, {"Thawmoon", 30}, {"Hollowtide", 5}};
  c.eras = {{"After Rising", "AR", 1, false}, {"Before Rising", "BR", 0, true}, {"  ", "X", 5, false}};
  c.weekdays = {"Moonday", "Emberday", "Tideday", "Starday", "Restday"};
  return c;
}

TEST(CustomCalendar, Arithmetic) {
  const CheckedCustomCalendar c = validate_custom_calendar(aster()).value();
  EXPECT_EQ(c.year_length, 65);
  EXPECT_EQ(c.eras.size(), 2U);
  EXPECT_EQ(custom_date_from_fixed(c, 1), (CustomDate{1, 1, 1}));
  EXPECT_EQ(custom_date_from_fixed(c, 66), (CustomDate{2, 1, 1}));
  EXPECT_EQ(custom_date_from_fixed(c, 0), (CustomDate{0, 3, 5}));
  EXPECT_EQ(custom_format_date(c, 1, P::day), "1 Frostmoon 1 AR");
  EXPECT_EQ(custom_format_date(c, 0, P::day), "5 Hollowtide 1 BR");
  EXPECT_EQ(custom_format_date(c, -65, P::year), "2 BR");
  EXPECT_EQ(custom_weekday(c, 1), "Moonday");
  EXPECT_EQ(custom_weekday(c, 0), "Restday");
  const EraEntry br{"BR", 0, true};
  EXPECT_EQ(custom_date_to_fixed(c, &br, 3, 1, 1).value(), custom_calendar_day_number(c, -2));
  EXPECT_EQ(custom_date_to_fixed(c, nullptr, 2, 1, 1).value(), 66);
  EXPECT_EQ(custom_date_to_fixed(c, nullptr, 1, 2, 31).error().message(), "that day is not in the calendar");
  EXPECT_EQ(custom_date_to_fixed(c, &br, INT64_MIN, 1, 1).error().message(), "that date is too far away");
  for (std::int64_t n = -5000; n <= 5000; n += 3) {
    const CustomDate d = custom_date_from_fixed(c, n);
    const EraEntry plain{"", 1, false};
    ASSERT_EQ(custom_date_to_fixed(c, &plain, d.year, d.month, d.day).value(), n) << n;
  }
  CustomCalendar leap = aster();
  leap.leap = LeapRule{4, 1, 1};
  const CheckedCustomCalendar l = validate_custom_calendar(leap).value();
  EXPECT_EQ(custom_calendar_day_number(l, 5), custom_calendar_day_number(c, 5) + 1);
  EXPECT_EQ(custom_calendar_month_lengths(l, 0)[1], 31);
  EXPECT_EQ(custom_calendar_month_lengths(l, -4)[1], 31);
  EXPECT_EQ(custom_calendar_month_lengths(l, 3)[1], 30);
  CustomCalendar odd_week = aster();
  odd_week.weekdays = {" One ", "", "Two", "One"};
  EXPECT_EQ(validate_custom_calendar(odd_week)->weekdays, (std::vector<std::string>{"One", "Two", "One"}));
}

TEST(CustomCalendar, FormatsThroughTheCalendarLayer) {
  const Calendar c = read_calendar_config({CalendarSystem::custom, std::nullopt, aster()}, LabelLang::english).value();
  std::vector<std::string> shown;
  for (const char* stored : {"0001-01-01", "0000-12-31"}) shown.push_back(format_when(c, at(stored)));
  EXPECT_EQ(shown, (std::vector<std::string>{"1 Frostmoon 1 AR", "5 Hollowtide 1 BR"}));
  EXPECT_EQ(calendar_era_year(c, 0), (DateParts{"Before Rising", 1, 3, 5}));
  EXPECT_EQ(calendar_parse_parts(c, "br", 1, 3, 5).value(), 0);
  std::vector<std::string> eras;
  for (const EraEntry& e : calendar_era_names(c)) eras.push_back(e.name);
  EXPECT_EQ(eras, (std::vector<std::string>{"Before Rising", "BR", "After Rising", "AR"}));
}

TEST(CustomCalendar, ChecksInOrder) {
  struct Case {
    std::function<void(CustomCalendar&)> change;
    const char* message;
  };
  const std::vector<Case> cases = {
      {[](CustomCalendar& c) { c.months.assign(41, {"M", 10}); }, "a custom calendar needs 1 to 40 months"},
      {[](CustomCalendar& c) { c.months.clear(); }, "a custom calendar needs 1 to 40 months"},
      {[](CustomCalendar& c) { c.months[1].name = " "; }, "a month needs a name"},
      {[](CustomCalendar& c) { c.months[1].days = 0; }, "a month has 1 to 400 days"},
      {[](CustomCalendar& c) { c.months[1].days = 401; }, "a month has 1 to 400 days"},
      {[](CustomCalendar& c) { c.leap = LeapRule{0, 0, 1}; }, "a leap rule repeats every 1 to 10,000 years"},
      {[](CustomCalendar& c) { c.leap = LeapRule{4, 3, 1}; }, "the leap month is not in the calendar"},
      {[](CustomCalendar& c) { c.leap = LeapRule{4, 0, 0}; }, "a leap adds 1 to 400 days"},
      {[](CustomCalendar& c) { c.hours_per_day = 100; }, "a day has 1 to 99 hours"},
      {[](CustomCalendar& c) { c.hours_per_day = 0; }, "a day has 1 to 99 hours"},
      {[](CustomCalendar& c) { c.epoch = "1-1-1"; }, "not a canonical date: 1-1-1"},
      {[](CustomCalendar& c) { c.eras.push_back({"Far", "", 4'000'000'000, false}); }, "an era starts too far away"},
  };
  for (const Case& k : cases) {
    CustomCalendar c = aster();
    k.change(c);
    auto checked = validate_custom_calendar(c);
    ASSERT_FALSE(checked.ok()) << k.message;
    EXPECT_EQ(checked.error().message(), k.message);
  }
}

}  // namespace
}  // namespace vorin
