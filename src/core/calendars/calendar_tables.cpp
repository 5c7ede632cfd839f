/*
 * Holds the fixed name tables and the small lookups over them. Month lookups go through one helper
 * that turns a 1-based number into a table index and forces it into range, so they return a name
 * for any input. Gregorian lookups choose a table by language, while world calendar labels have a
 * single spelling. The era entries and labels feed both the display of dates and the parser that
 * reads them back, so a changed spelling affects both.
 */
#include "core/calendars/calendar_tables.hpp"

#include <algorithm>
#include <array>

#include "core/calendars/gregorian_days.hpp"

namespace vorin {
namespace {

// In this and the other month tables, position is month number minus 1.
constexpr std::array<std::string_view, 12> kMonthsEn = {"January", "February", "March",     "April",
                                                        "May",     "June",     "July",      "August",
                                                        "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> kMonthsId = {"Januari", "Februari", "Maret",     "April",
                                                        "Mei",     "Juni",     "Juli",      "Agustus",
                                                        "September", "Oktober", "November", "Desember"};
constexpr std::array<std::string_view, 12> kShortEn = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kShortId = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                                       "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
// Starts on Monday, matching the index gregorian_weekday_name takes.
constexpr std::array<std::string_view, 7> kWeekdaysEn = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kWeekdaysId = {"Sen", "Sel", "Rab", "Kam", "Jum", "Sab", "Min"};
constexpr std::array<std::string_view, 12> kHijri = {"Muharram", "Safar",  "Rabi I",  "Rabi II",
                                                     "Jumada I", "Jumada II", "Rajab", "Shaban",
                                                     "Ramadan",  "Shawwal", "Dhu al-Qadah", "Dhu al-Hijjah"};
constexpr std::array<std::string_view, 12> kPersian = {"Farvardin", "Ordibehesht", "Khordad", "Tir",
                                                       "Mordad",    "Shahrivar",   "Mehr",    "Aban",
                                                       "Azar",      "Dey",         "Bahman",  "Esfand"};
constexpr std::array<std::string_view, 13> kHebrew = {"Tishrei", "Heshvan", "Kislev", "Tevet", "Shevat",
                                                      "Adar I",  "Adar",    "Nisan",  "Iyar",  "Sivan",
                                                      "Tammuz",  "Av",      "Elul"};
// The ten stems and twelve branches advance together, one place a year, and cycle_year_name pairs
// them.
constexpr std::array<std::string_view, 10> kStems = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr std::array<std::string_view, 12> kBranches = {"子", "丑", "寅", "卯", "辰", "巳",
                                                        "午", "未", "申", "酉", "戌", "亥"};

// Clamping comes before the subtraction because the type is unsigned: month 0 would otherwise wrap
// to a huge index. With a count of 12, month 15 gives index 11.
std::size_t month_index(std::uint32_t month, std::size_t count) {
  return std::clamp<std::size_t>(month, 1, count) - 1;
}

}  // namespace

std::string_view gregorian_month_name(std::uint32_t month, LabelLang lang) {
  return (lang == LabelLang::indonesian ? kMonthsId : kMonthsEn)[month_index(month, 12)];
}

std::string_view gregorian_short_month_name(std::uint32_t month, LabelLang lang) {
  return (lang == LabelLang::indonesian ? kShortId : kShortEn)[month_index(month, 12)];
}

// Wraps instead of clamping, so index 7 is Monday again.
std::string_view gregorian_weekday_name(std::uint32_t index, LabelLang lang) {
  return (lang == LabelLang::indonesian ? kWeekdaysId : kWeekdaysEn)[index % 7];
}

// Era spellings for the Gregorian parser in both languages, matched without regard to ASCII case.
// Start and direction are what gregorian_parse computes with: the backward eras start at 0, so
// their year 1 is year 0, and the forward ones start at 1, which leaves the year unchanged. The
// list is static, so the reference stays valid.
const std::vector<EraEntry>& gregorian_era_entries() {
  static const std::vector<EraEntry> entries = {{"BCE", 0, true}, {"BC", 0, true}, {"SM", 0, true},
                                                {"CE", 1, false}, {"AD", 1, false}, {"M", 1, false}};
  return entries;
}

// Year 0 exists in the count but not in the label: 0 shows as 1 BCE, and -44 as 1 + 44 = 45 BCE.
std::string gregorian_year_label(std::int64_t year, LabelLang lang) {
  if (year >= 1) return std::to_string(year);
  return std::to_string(1 - year) + (lang == LabelLang::indonesian ? " SM" : " BCE");
}

std::string_view hijri_month_label(std::uint32_t month) { return kHijri[month_index(month, 12)]; }
std::string_view persian_month_label(std::uint32_t month) { return kPersian[month_index(month, 12)]; }
std::string_view hebrew_month_label(std::uint32_t month) { return kHebrew[month_index(month, 13)]; }

// A code without an entry comes back unchanged, so an unlisted era still shows something. Lowering
// a label and dropping its long vowels must give the code again, because calendar_parse_date
// rebuilds the code from the label.
std::string era_code_label(std::string_view code) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kLabels = {{
      {"reiwa", "Reiwa"}, {"heisei", "Heisei"}, {"showa", "Shōwa"}, {"taisho", "Taishō"}, {"meiji", "Meiji"},
      {"be", "BE"}, {"am", "AM"}, {"ah", "AH"}, {"bh", "BH"}, {"ap", "AP"}, {"ce", "CE"}, {"bce", "BCE"},
  }};
  for (const auto& [c, label] : kLabels)
    if (c == code) return std::string(label);
  return std::string(code);
}

// Counts from 1 and repeats every 60 years, the least common multiple of 10 and 12. Year 1 is 甲子;
// year 41 takes stem 40 mod 10 = 0 and branch 40 mod 12 = 4, giving 甲辰. Floor_mod keeps the
// indexes in range for zero and negative years too.
std::string cycle_year_name(std::int64_t cyclic_year) {
  return std::string(kStems[static_cast<std::size_t>(floor_mod(cyclic_year - 1, 10))]) +
         std::string(kBranches[static_cast<std::size_t>(floor_mod(cyclic_year - 1, 12))]);
}

std::string_view month_word(LabelLang lang) { return lang == LabelLang::indonesian ? "Bulan" : "Month"; }
std::string_view day_word(LabelLang lang) { return lang == LabelLang::indonesian ? "Hari" : "Day"; }

}  // namespace vorin
