// Calendar dates as numbers: from a fixed day to (era,) year, month and day
// and back, and the names the readers and pickers work with.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/calendars/calendar.hpp"
#include "core/calendars/gregorian_days.hpp"
#include "platform/calendar/world_calendar.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr std::int64_t kMaxGregorianYear = 10'000'001;
constexpr std::string_view kNotInCalendar = "that day is not in the calendar";

// Guards the years that world_parse and calendar_year_start hand to world_fixed_of_date.
bool fits_int32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Japanese era names with a long vowel are also read without it.
std::string fold_long_o(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The letter takes two bytes in UTF-8, so two are compared and the extra increment skips the
    // second one. Other multi-byte text is copied through byte by byte.
    if (text.substr(i, 2) == "ō") {
      out += 'o';
      ++i;
    } else if (text.substr(i, 2) == "Ō") {
      out += 'O';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Changes only A to Z, so bytes of multi-byte letters stay intact. "Shōwa" therefore becomes
// "shōwa", not "showa", unless fold_long_o runs as well.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

bool same_ascii_case_insensitive(std::string_view a, std::string_view b) { return ascii_lower(a) == ascii_lower(b); }

// Turns an era year into a plain year count that includes year 0, then checks the day against that
// year. A negative era counts backwards from its start: 45 BCE with start 0 gives 0 - 45 + 1 =
// -44. Other eras count forwards: 2024 CE with start 1 gives 2024 + 1 - 1 = 2024. Without an era
// the year is taken as it stands, zero and negatives included.
Result<std::int64_t> gregorian_parse(const EraEntry* era, std::int64_t year, std::int64_t month, std::int64_t day) {
  std::int64_t y = year;
  bool overflow = false;
  if (era && era->negative) {
    overflow = __builtin_sub_overflow(era->start_year, year, &y) || __builtin_add_overflow(y, 1, &y);
  } else if (era) {
    overflow = __builtin_add_overflow(year, era->start_year, &y) || __builtin_sub_overflow(y, 1, &y);
  }
  // The year must be bounded before the month length and the fixed day are computed from it.
  if (overflow || y > kMaxGregorianYear || y < -kMaxGregorianYear) return AppError::invalid("that date is too far away");
  // The month is tested first because gregorian_month_length is given it narrowed to 32 bits
  // unsigned, where a negative value would wrap.
  if (month < 1 || month > 12 || day < 1 || day > gregorian_month_length(y, static_cast<std::uint32_t>(month)))
    return AppError::invalid(std::string(kNotInCalendar));
  return fixed_from_gregorian(y, static_cast<std::uint32_t>(month), static_cast<std::uint32_t>(day));
}

Result<std::int64_t> world_parse(const Calendar& c, const std::optional<std::string>& era_code, std::int64_t year,
                                 std::int64_t month, std::int64_t day) {
  // These ranges make the unsigned casts below lossless. They are only a coarse filter: whether
  // the day exists in that month is left to world_fixed_of_date, whose empty result gives the same
  // error. Month 13 passes for the Hebrew calendar alone.
  if (!fits_int32(year) || month < 1 || month > 13 || day < 1 || day >= 256 ||
      (month == 13 && c.system != CalendarSystem::hebrew))
    return AppError::invalid(std::string(kNotInCalendar));
  auto fixed = world_fixed_of_date(cldr_calendar_id(c.system), era_code, year, static_cast<std::uint32_t>(month),
                                   static_cast<std::uint32_t>(day));
  if (!fixed) return AppError::invalid(std::string(kNotInCalendar));
  return *fixed;
}

// One inner list per month, at index month - 1, holding every spelling a reader may meet, such as
// "May" and "Mei". Spellings shared by both languages appear twice.
std::vector<std::vector<std::string>> gregorian_vocabulary() {
  std::vector<std::vector<std::string>> names;
  for (std::uint32_t m = 1; m <= 12; ++m)
    names.push_back({std::string(gregorian_month_name(m, LabelLang::english)),
                     std::string(gregorian_month_name(m, LabelLang::indonesian)),
                     std::string(gregorian_short_month_name(m, LabelLang::english)),
                     std::string(gregorian_short_month_name(m, LabelLang::indonesian))});
  return names;
}

// Covers only calendars with month names of their own; the others get an empty list, so callers
// handle those before coming here.
std::vector<std::string> world_month_labels(const Calendar& c) {
  std::vector<std::string> names;
  switch (c.system) {
    case CalendarSystem::hijri_umm_al_qura:
    case CalendarSystem::hijri_tabular:
      for (std::uint32_t m = 1; m <= 12; ++m) names.emplace_back(hijri_month_label(m));
      break;
    case CalendarSystem::persian:
      for (std::uint32_t m = 1; m <= 12; ++m) names.emplace_back(persian_month_label(m));
      break;
    case CalendarSystem::hebrew:
      for (std::uint32_t m = 1; m <= 13; ++m) names.emplace_back(hebrew_month_label(m));
      break;
    default: break;
  }
  return names;
}

}  // namespace

// Never fails: a relative calendar, and a world calendar whose conversion gives nothing, both end
// in the Gregorian date. The year of a world calendar is the related year, not the era year, so
// years can be subtracted across eras.
CalendarDate calendar_date_from_fixed(const Calendar& c, std::int64_t day) {
  if (c.custom) {
    const CustomDate d = custom_date_from_fixed(*c.custom, day);
    return {d.year, d.month, d.day};
  }
  if (is_world_calendar(c.system)) {
    if (auto d = world_date_of_fixed(cldr_calendar_id(c.system), day)) return {d->related_year, d->month, d->day};
  }
  const GregorianDate g = gregorian_from_fixed(day);
  return {g.year, g.month, g.day};
}

// Gives the parts only if calendar_parse_parts would read them back as the same day, so callers
// can show them for editing without moving the date.
std::optional<DateParts> calendar_era_year(const Calendar& c, std::int64_t day) {
  DateParts parts;
  if (c.system == CalendarSystem::relative) return std::nullopt;
  if (c.custom) {
    const CustomEraDate d = custom_era_of_day(*c.custom, day);
    parts = {d.era, d.year, d.month, d.day};
  } else if (is_world_calendar(c.system)) {
    auto d = world_date_of_fixed(cldr_calendar_id(c.system), day);
    // The parts have no place for a leap month, and its number alone would read back as the
    // ordinary month.
    if (!d || d->leap_month) return std::nullopt;
    if (is_cycle_calendar(c.system)) parts = {std::nullopt, d->related_year, d->month, d->day};
    else parts = {era_code_label(d->era_code), d->era_year, d->month, d->day};
  } else {
    const GregorianDate g = gregorian_from_fixed(day);
    parts = {std::nullopt, g.year, g.month, g.day};
  }
  // Catches parts that are ambiguous when written out. In a custom calendar whose one era starts
  // in year 100, year 50 has no era; read back without an era it becomes 50 + 100 - 1 = 149, a
  // different day, so nothing is returned.
  auto back = calendar_parse_parts(c, parts.era, parts.year, parts.month, parts.day);
  if (!back || *back != day) return std::nullopt;
  return parts;
}

// First day of a year in the numbering calendar_date_from_fixed uses, with no era involved. Empty
// for relative calendars and for years out of range.
std::optional<std::int64_t> calendar_year_start(const Calendar& c, std::int64_t year) {
  if (c.system == CalendarSystem::relative) return std::nullopt;
  if (c.custom) {
    // The story day limits serve as year limits here, as they do in custom_date_to_fixed, and keep
    // the year arithmetic bounded.
    if (year < kMinStoryDay || year > kMaxStoryDay) return std::nullopt;
    return custom_calendar_day_number(*c.custom, year);
  }
  if (is_world_calendar(c.system)) {
    if (!fits_int32(year)) return std::nullopt;
    return world_fixed_of_date(cldr_calendar_id(c.system), std::nullopt, year, 1, 1);
  }
  if (year > kMaxGregorianYear || year < -kMaxGregorianYear) return std::nullopt;
  return fixed_from_gregorian(year, 1, 1);
}

// Era may be null. Custom and Gregorian calendars compute with the era's start year and direction,
// while world calendars use only its name.
Result<std::int64_t> calendar_parse_date(const Calendar& c, const EraEntry* era, std::int64_t year,
                                         std::int64_t month, std::int64_t day) {
  if (c.system == CalendarSystem::relative) return AppError::invalid("a relative calendar counts days only");
  if (c.custom) return custom_date_to_fixed(*c.custom, era, year, month, day);
  if (is_world_calendar(c.system)) {
    std::optional<std::string> code;
    // Rebuilds the era code from whichever spelling was matched: "Shōwa" folds to "Showa" and
    // lowers to "showa". A label in era_code_label must therefore reduce to its code in this way.
    if (era) code = ascii_lower(fold_long_o(era->name));
    return world_parse(c, code, year, month, day);
  }
  return gregorian_parse(era, year, month, day);
}

// Resolves a typed era name to an entry and passes on to calendar_parse_date. The relative check
// comes first, so such a calendar reports its own error rather than an unknown era.
Result<std::int64_t> calendar_parse_parts(const Calendar& c, const std::optional<std::string>& era,
                                          std::int64_t year, std::int64_t month, std::int64_t day) {
  if (c.system == CalendarSystem::relative) return AppError::invalid("a relative calendar counts days only");
  const std::string_view name = era ? trim_white_space(*era) : std::string_view{};
  // A missing era and a blank one mean the same.
  if (name.empty()) return calendar_parse_date(c, nullptr, year, month, day);
  // The list is held in a local because the matched entry is passed on by address.
  const auto entries = calendar_era_names(c);
  for (const EraEntry& entry : entries)
    if (same_ascii_case_insensitive(entry.name, name)) return calendar_parse_date(c, &entry, year, month, day);
  return AppError::invalid("unknown era: " + std::string(name));
}

// Spellings for reading months, one inner list per month. The cycle calendars have none, and the
// Japanese and Buddhist calendars share the Gregorian names.
std::vector<std::vector<std::string>> calendar_month_vocabulary(const Calendar& c) {
  if (c.custom) return custom_month_names(*c.custom);
  if (is_cycle_calendar(c.system)) return {};
  if (is_world_calendar(c.system) && c.system != CalendarSystem::japanese && c.system != CalendarSystem::buddhist) {
    std::vector<std::vector<std::string>> names;
    for (auto& label : world_month_labels(c)) names.push_back({label});
    return names;
  }
  return gregorian_vocabulary();
}

// All era spellings that calendar_parse_parts accepts; calendar_era_picker_names is the shorter
// list with one label per era.
std::vector<EraEntry> calendar_era_names(const Calendar& c) {
  if (c.custom) return custom_era_names(*c.custom);
  if (!is_world_calendar(c.system)) return gregorian_era_entries();
  std::vector<EraEntry> entries;
  for (std::string_view code : world_era_codes(c.system)) {
    const std::string label = era_code_label(code);
    // Start year and direction are placeholders, since world_parse works from the code alone.
    entries.push_back({label, 0, false});
    // Adds the code only where case folding does not already cover it. "Reiwa" yields one entry,
    // while "Shōwa" yields "Shōwa", "showa" and "Showa".
    if (!same_ascii_case_insensitive(label, code)) entries.push_back({std::string(code), 0, false});
    const std::string folded = fold_long_o(label);
    if (folded != label) entries.push_back({folded, 0, false});
  }
  return entries;
}

// Names for display, one per month in the calendar's language where it has a choice. Unlike the
// vocabulary, cycle calendars get numbered names such as "Month 3" and a relative calendar gets
// none.
std::vector<std::string> calendar_month_name_list(const Calendar& c) {
  std::vector<std::string> names;
  if (c.system == CalendarSystem::relative) return names;
  if (c.custom) return custom_name_list(*c.custom);
  if (is_cycle_calendar(c.system)) {
    for (int m = 1; m <= 12; ++m) names.push_back(std::string(month_word(c.lang)) + " " + std::to_string(m));
    return names;
  }
  if (is_world_calendar(c.system) && c.system != CalendarSystem::japanese && c.system != CalendarSystem::buddhist)
    return world_month_labels(c);
  for (std::uint32_t m = 1; m <= 12; ++m) names.emplace_back(gregorian_month_name(m, c.lang));
  return names;
}

// Empty for Gregorian, relative and cycle calendars.
std::vector<std::string> calendar_era_picker_names(const Calendar& c) {
  std::vector<std::string> names;
  if (c.custom) return custom_era_picker_names(*c.custom);
  if (is_world_calendar(c.system))
    for (std::string_view code : world_era_codes(c.system)) names.push_back(era_code_label(code));
  return names;
}

// An average for estimates, not for exact dates. Apart from custom and Hijri calendars, all
// systems share the Gregorian mean.
double calendar_mean_year(const Calendar& c) {
  if (c.custom) return custom_mean_year(*c.custom);
  if (c.system == CalendarSystem::hijri_umm_al_qura || c.system == CalendarSystem::hijri_tabular) return 354.367;
  return 365.2425;
}

// Whole years from one day to the other, negative when the second comes first. A relative calendar
// has no years, so it divides by the mean Gregorian year: 400 days give floor(1.095) = 1.
std::int64_t calendar_age_years(const Calendar& c, std::int64_t from, std::int64_t to) {
  if (c.system == CalendarSystem::relative) {
    const double years = std::floor(static_cast<double>(to - from) / 365.2425);
    if (std::isnan(years)) return 0;
    if (years >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(years);
  }
  const CalendarDate a = calendar_date_from_fixed(c, std::min(from, to));
  const CalendarDate b = calendar_date_from_fixed(c, std::max(from, to));
  std::int64_t years = b.year - a.year;
  // The last year counts only once its month and day are reached: 10 March 2000 to 9 March 2020 is
  // 20 - 1 = 19. The pair compares the month first, then the day.
  if (std::make_pair(b.month, b.day) < std::make_pair(a.month, a.day)) years -= 1;
  return from <= to ? years : -years;
}

// Evenly spaced marks covering the days from first to last, at most limit + 1 of them. Marks may
// fall just outside the range, so the caller gets one on either side of its edges where the limit
// allows.
std::vector<TimelineMark> calendar_year_marks(const Calendar& c, std::int64_t first, std::int64_t last,
                                         std::uint32_t limit) {
  std::vector<TimelineMark> marks;
  if (last < first) return marks;
  // Smallest step of the form 1, 2 or 5 times a power of ten that cuts the span into at most limit
  // parts. For a span of 37 and a limit of 10, the quotients are 37, 18 and 7, so the step is 5. A
  // limit of 0 counts as 1, which avoids a search that cannot succeed early.
  auto step_for = [&](std::int64_t span) {
    const std::int64_t most = std::max<std::int64_t>(limit, 1);
    for (std::int64_t power = 1;; power *= 10) {
      for (std::int64_t m : {1, 2, 5})
        if (span / (m * power) <= most) return m * power;
      if (power * 10 > kMaxStoryDay) return power * 10;
    }
  };
  if (c.system == CalendarSystem::relative) {
    const std::int64_t span = last - first >= 2 ? last - first : 1;
    const std::int64_t step = step_for(span);
    // Steps are aligned to the epoch, not to first, so marks stay put while the view scrolls. With
    // epoch 100, first 112 and step 5, the first mark is 100 + 2 * 5 = 110, labelled "Day 11"
    // because the epoch itself is day 1.
    for (std::int64_t day = c.relative_epoch + floor_div(first - c.relative_epoch, step) * step;
         day <= last + step && marks.size() < static_cast<std::size_t>(limit) + 1; day += step)
      marks.push_back({day, std::string(day_word(c.lang)) + " " + std::to_string(day - c.relative_epoch + 1)});
    return marks;
  }
  const std::int64_t ya = calendar_date_from_fixed(c, first).year;
  const std::int64_t yb = calendar_date_from_fixed(c, last).year;
  const std::int64_t span = yb + 1 - ya >= 2 ? yb + 1 - ya : 1;
  const std::int64_t step = step_for(span);
  // Years are aligned to multiples of the step: 2003 to 2039 with step 5 gives marks from 2000 to
  // 2040. Floor division keeps this right for negative years. A year with no start day is skipped.
  for (std::int64_t year = floor_div(ya, step) * step;
       year <= yb + 1 && marks.size() < static_cast<std::size_t>(limit) + 1; year += step)
    if (auto start = calendar_year_start(c, year)) marks.push_back({*start, calendar_format_date(c, *start)});
  return marks;
}

}  // namespace vorin
