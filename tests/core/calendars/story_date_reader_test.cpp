/*
 * Checks the reading of dates as people type them, across several calendars. Each row gives a
 * calendar and a group of texts that must all come out the same, once read strictly and once
 * leniently. Results and errors are both turned into strings, so one table can expect either. The
 * final test covers the callers built around the reader, which add an error prefix, return an
 * optional or choose between two texts.
 */
#include "core/calendars/story_date_reader.hpp"

#include <gtest/gtest.h>

#include "core/calendars/stored_when.hpp"

namespace vorin {
namespace {

struct ReadCase {
  CalendarConfig calendar;
  std::vector<const char*> texts;
  const char* strict;   // stored form of the result, or "!" + the error message
  const char* lenient;  // nullptr: as strict
};

CalendarConfig gregorian() { return {}; }
// The start date is Day 1, not Day 0: Day 12 is 2024-01-12 and Day 0 falls on 2023-12-31.
CalendarConfig relative() { return {CalendarSystem::relative, "2024-01-01", std::nullopt}; }
CalendarConfig world(CalendarSystem system) { return {system, std::nullopt, std::nullopt}; }

// A year here has 30 + 30 + 5 = 65 days, and 1 Frostmoon 1 AR is day 1 of the shared count. 12 AR
// therefore begins on day 11 * 65 + 1 = 716, which is 0002-12-17, and 3 Frostmoon two days later.
// The hours decide whether 30:00 exists.
CalendarConfig aster(std::uint32_t hours = 24) {
  CustomCalendar c;
  c.months = {{"Frostmoon", 30}, {"Thawmoon", 30}, {"Hollowtide", 5}};
  c.eras = {{"Before Rising", "BR", 0, true}, {"After Rising", "AR", 1, false}};
  c.hours_per_day = hours;
  return {CalendarSystem::custom, std::nullopt, c};
}

// A stored form cannot begin with "!", so an expected error is never confused with a date.
std::string outcome(const Result<StoryInstant>& read) {
  if (!read) return "!" + read.error().message();
  return format_stored_when(*read);
}

class FreeText : public testing::TestWithParam<ReadCase> {};

// The last argument of parse_story_date switches to lenient reading, in which unknown words are
// skipped instead of refused. The text is added to each message because one row holds many.
TEST_P(FreeText, Reads) {
  const Calendar calendar = read_calendar_config(GetParam().calendar, LabelLang::english).value();
  for (const char* text : GetParam().texts) {
    EXPECT_EQ(outcome(parse_story_date(calendar, text, false)), GetParam().strict) << text;
    EXPECT_EQ(outcome(parse_story_date(calendar, text, true)),
              GetParam().lenient ? GetParam().lenient : GetParam().strict)
        << text << " (lenient)";
  }
}

// Years BC are counted without a year 0, stored years with one, so 44 BC becomes 1 - 44 = -43,
// while a typed -44 stays -44. Lenient reading drops whole words: "Se 1850" leaves 1850, but
// "c1850" is a single word and leaves nothing to read. With two month names the later one wins.
// "1850 March 5" is refused like 31 February, not rearranged. The largest numbers must end in an
// error rather than overflow, among them the lowest 64-bit value as a year BC.
INSTANTIATE_TEST_SUITE_P(
    Gregorian, FreeText,
    testing::Values(
        ReadCase{gregorian(),
                 {"5 March 1850", "March 5 1850", "March 5, 1850", "5/March/1850", "1850 5 March", "5 1850 March",
                  "5 Maret 1850", "5 Mar. 1850", "5march 1850", "5 MARCH 1850"},
                 "1850-03-05", nullptr},
        ReadCase{gregorian(), {"1850 March 5", "31 February 1850"}, "!that day is not in the calendar", nullptr},
        ReadCase{gregorian(), {"Sept 1850", "September 1850"}, "1850-09", nullptr},
        ReadCase{gregorian(), {"marc 1850"}, "1850-03", nullptr},
        ReadCase{gregorian(), {"Se 1850"}, "!unrecognised word: se", "1850"},
        ReadCase{gregorian(), {"44 BC", "44 bc", "BC 44", "44 SM"}, "-0043", nullptr},
        ReadCase{gregorian(), {"15 March 44 BC"}, "-0043-03-15", nullptr},
        ReadCase{gregorian(), {"44BC"}, "!unrecognised word: bc", "0044"},
        ReadCase{gregorian(), {"-44"}, "-0044", nullptr},
        ReadCase{gregorian(), {"44", "44 AD"}, "0044", nullptr},
        ReadCase{gregorian(), {"1850 AD", "1850 M"}, "1850", nullptr},
        ReadCase{gregorian(),
                 {"c. 1850", "ca 1850", "circa 1850", "sekitar 1850", "kira-kira 1850", "around 1850", "~1850",
                  "c.1850", "circa c. 1850"},
                 "~1850", nullptr},
        ReadCase{gregorian(), {"c. 5 March 1850"}, "~1850-03-05", nullptr},
        ReadCase{gregorian(), {"c1850"}, "!unrecognised word: c1850", "!could not read that date"},
        ReadCase{gregorian(), {"1850 circa"}, "!unrecognised word: circa", "1850"},
        ReadCase{gregorian(), {"era 1850", "1850 era"}, "era:1850", nullptr},
        ReadCase{gregorian(), {"5 March 1850 14:30"}, "1850-03-05T14:30", nullptr},
        ReadCase{gregorian(), {"5 March 1850 7:5"}, "1850-03-05T07:05", nullptr},
        ReadCase{gregorian(), {"1850-03-05 14:30", "1850-03-05\t 14:30"}, "1850-03-05T14:30", nullptr},
        ReadCase{gregorian(), {"c. 1850-03-05 14:30"}, "~1850-03-05T14:30", nullptr},
        ReadCase{gregorian(), {"1850-03-05 24:00"}, "!that time is past the end of the day", nullptr},
        ReadCase{gregorian(), {"1850-03 14:30"}, "!could not read that date", nullptr},
        ReadCase{gregorian(), {"14:30", "5/3/1850", "5 3 1850", "March"}, "!could not read that date", nullptr},
        ReadCase{gregorian(), {"March 1850 14:30", "1850 14:30"}, "!a time needs a full date", nullptr},
        ReadCase{gregorian(), {"5 March 1850 24:00"}, "!that time is past the end of the day", nullptr},
        ReadCase{gregorian(), {"5 March 1850 7:60", "5 March 1850 99999999999:00"}, "!bad time", nullptr},
        ReadCase{gregorian(), {"5 March April 1850"}, "1850-04-05", nullptr},
        ReadCase{gregorian(), {"c. 5 Maret 1850 14:30"}, "~1850-03-05T14:30", nullptr},
        ReadCase{gregorian(), {"99999999999999999999"}, "!that number is too large", nullptr},
        ReadCase{gregorian(), {"Day 12"}, "!Day N needs the Relative calendar", nullptr},
        ReadCase{gregorian(), {"  ", ""}, "!empty date", nullptr},
        ReadCase{gregorian(), {"Hello."}, "!unrecognised word: hello", "!could not read that date"},
        ReadCase{gregorian(), {"-9223372036854775808 BC"}, "!that date is too far away", nullptr},
        ReadCase{gregorian(), {"1 March 3650000000"}, "!that date is too far away", nullptr}));

// A year without its era is read as an ordinary year: 5784 AM starts on 2023-09-16, but 5784 alone
// is stored as 5784. The /year suffix is needed there because the year does not begin on 1
// January. 5784 is a Hebrew leap year, so plain Adar means the second Adar, a month after Adar I.
// In the Chinese calendar "March" is unknown, and skipping it leaves 20 to be read as a year.
INSTANTIATE_TEST_SUITE_P(
    OtherCalendars, FreeText,
    testing::Values(
        ReadCase{relative(), {"Day 12", "hari 12", "day 12", "12"}, "2024-01-12", nullptr},
        ReadCase{relative(), {"Day 0"}, "2023-12-31", nullptr},
        ReadCase{relative(), {"Day 12 14:30"}, "2024-01-12T14:30", nullptr},
        ReadCase{relative(), {"Day 3 4", "Day"}, "!write a day number, like Day 3", nullptr},
        ReadCase{relative(), {"March 3", "44 BC"}, "!a relative calendar counts days only", nullptr},
        ReadCase{relative(), {"2024"}, "2024", nullptr},
        ReadCase{relative(), {"Day 9223372036854775807"}, "!that date is too far away", nullptr},
        ReadCase{world(CalendarSystem::japanese), {"Shōwa 20", "showa 20", "SHOWA 20"}, "1945", nullptr},
        ReadCase{world(CalendarSystem::japanese), {"1945"}, "1945", nullptr},
        ReadCase{world(CalendarSystem::hebrew), {"1 Tishrei 5784 AM"}, "2023-09-16", nullptr},
        ReadCase{world(CalendarSystem::hebrew), {"5784 AM"}, "2023-09-16/year", nullptr},
        ReadCase{world(CalendarSystem::hebrew), {"5784"}, "5784", nullptr},
        ReadCase{world(CalendarSystem::hebrew), {"1 Adar I 5784"}, "2024-02-10", nullptr},
        ReadCase{world(CalendarSystem::hebrew), {"1 Adar 5784"}, "2024-03-11", nullptr},
        ReadCase{world(CalendarSystem::chinese), {"March 20"}, "!unrecognised word: march", "0020-02-10/year"},
        ReadCase{world(CalendarSystem::persian), {"15 Esfand 1402 AP"}, "2024-03-05", nullptr},
        ReadCase{world(CalendarSystem::hijri_umm_al_qura), {"12 Ramadan 1445", "12 ramadan 1445 AH"},
                 "2024-03-22", nullptr},
        ReadCase{aster(), {"3 Frostmoon 12 AR", "3 frostmoon 12 after rising", "Frostmoon 3, 12 AR"}, "0002-12-19",
                 nullptr},
        ReadCase{aster(), {"12 AR"}, "0002-12-17/year", nullptr},
        ReadCase{aster(), {"3 Frostmoon 12 AR 30:00"}, "!that time is past the end of the day", nullptr},
        ReadCase{aster(36), {"3 Frostmoon 12 AR 30:00"}, "0002-12-19T30:00", nullptr}));

TEST(FreeText, CallersOfTheReader) {
  // This local hides the helper function of the same name for the rest of the test.
  const Calendar gregorian{};
  EXPECT_EQ(parse_when_text(gregorian, "hello").error().message(), "date: unrecognised word: hello");
  EXPECT_EQ(parse_when_text(gregorian, "").error().message(), "date: empty date");
  EXPECT_FALSE(parse_when_lenient(gregorian, "nothing here"));
  EXPECT_EQ(format_stored_when(*parse_when_lenient(gregorian, "1850 circa")), "1850");
  // Words after the date are skipped here, so a scene date is read leniently.
  EXPECT_EQ(format_stored_when(*read_scene_when("2024-03-05 evening", std::nullopt)), "2024-03-05");
  EXPECT_EQ(format_stored_when(*read_scene_when(std::nullopt, "5 March 1850")), "1850-03-05");
  // The first text wins when it can be read, and it may be a sort key: 10^12 stands for day 0, the
  // last day of year 0. Two blank texts give no date.
  EXPECT_EQ(format_stored_when(*read_scene_when("0000.1000000000000", "1850")), "0000-12-31");
  EXPECT_FALSE(read_scene_when(" ", " "));
  // Folding lowers the case and drops apostrophes and macrons, which lets "Shōwa" and "showa"
  // match.
  EXPECT_EQ(fold_era_text("Sha'ban SHŌWA"), "shaban showa");
}

}  // namespace
}  // namespace vorin
