/*
 * Reads and writes the strict text form of an instant. One reader, read_stored, serves both public
 * parsers, which differ only in how they report failure. It knows no calendar but the Gregorian
 * one, so it can't tell whether an hour fits the project's day. The writer picks the short forms
 * only where the reader would restore the same day from them.
 */
#include "core/calendars/stored_when.hpp"

#include <iterator>

#include "core/calendars/gregorian_days.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// Empty text is refused too, so a missing field never passes as the number 0.
bool all_ascii_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Has no overflow check of its own: callers pass at most 10 digits, which fit easily in 64 bits.
std::int64_t digits_value(std::string_view s) {
  std::int64_t v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Decimal digits, at least `width` of them.
std::string padded_digits(std::uint64_t v, std::size_t width) {
  // A 64-bit number has at most 20 digits. They are written last digit first and turned round by
  // the reverse iterators; `width` must stay within the buffer, and callers here use 2 and 4.
  char buf[24];
  std::size_t n = 0;
  // The loop runs at least once so that 0 yields a digit.
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n < width) buf[n++] = '0';
  return std::string(std::make_reverse_iterator(buf + n), std::make_reverse_iterator(buf));
}

std::string two_digits(std::uint64_t v) { return padded_digits(v, 2); }

// Peels the text from the outside in: circa mark, era prefix, slash suffix, time, sign, and then
// the fields between dashes. Any part that doesn't fit exactly gives nothing, so looser readers
// can have their turn.
std::optional<StoryInstant> read_stored(std::string_view text) {
  std::string_view s = trim_white_space(text);
  bool circa = false;
  bool era_mark = false;
  if (starts_with(s, "~")) {
    s = trim_white_space_start(s.substr(1));
    circa = true;
  }
  if (starts_with(s, "era:")) {
    s = trim_white_space_start(s.substr(4));
    era_mark = true;
  }
  std::optional<DatePrecision> suffix;
  if (auto slash = s.find('/'); slash != std::string_view::npos) {
    const std::string_view tail = trim_white_space(s.substr(slash + 1));
    if (tail == "era") suffix = DatePrecision::era;
    else if (tail == "year") suffix = DatePrecision::year;
    else if (tail == "month") suffix = DatePrecision::month;
    else return std::nullopt;
    if (era_mark) return std::nullopt;
    s = trim_white_space_end(s.substr(0, slash));
  }
  std::string_view date = s;
  std::optional<std::string_view> time;
  if (auto t = s.find('T'); t != std::string_view::npos) {
    date = s.substr(0, t);
    time = s.substr(t + 1);
  }
  bool negative = false;
  // The sign has to go before the split at dashes, or a year such as -0044 would begin with an
  // empty field.
  if (starts_with(date, "-")) {
    negative = true;
    date.remove_prefix(1);
  } else if (starts_with(date, "+")) {
    date.remove_prefix(1);
  }
  std::string_view fields[3];
  std::size_t count = 0;
  while (true) {
    const auto dash = date.find('-');
    // Checked before the store, so a fourth field is refused instead of written past the array.
    if (count == 3) return std::nullopt;
    fields[count++] = date.substr(0, dash);
    if (dash == std::string_view::npos) break;
    date.remove_prefix(dash + 1);
  }
  const std::string_view year_text = fields[0];
  if (year_text.size() < 4 || year_text.size() > 10 || !all_ascii_digits(year_text)) return std::nullopt;
  std::optional<std::uint32_t> month;
  std::optional<std::uint32_t> day;
  if (count >= 2) {
    if (fields[1].size() != 2 || !all_ascii_digits(fields[1])) return std::nullopt;
    month = static_cast<std::uint32_t>(digits_value(fields[1]));
    if (*month < 1 || *month > 12) return std::nullopt;
  }
  if (count == 3) {
    if (fields[2].size() != 2 || !all_ascii_digits(fields[2])) return std::nullopt;
    day = static_cast<std::uint32_t>(digits_value(fields[2]));
    if (*day < 1 || *day > 31) return std::nullopt;
  }
  std::int64_t year = digits_value(year_text);
  if (negative) year = -year;
  // An era prefix goes with a bare year only, a suffix needs a full date without a time, and a
  // time needs a full date.
  if (era_mark && (month || time)) return std::nullopt;
  if (suffix && (!day || time)) return std::nullopt;
  if (time && !day) return std::nullopt;
  // A day is set only when there are three fields, so the month is set here as well. 1852-02-29
  // passes and 1851-02-29 doesn't.
  if (day && *day > gregorian_month_length(year, *month)) return std::nullopt;

  std::optional<std::uint32_t> minute;
  bool has_minutes = false;
  if (time) {
    std::string_view hour_text = *time;
    std::optional<std::string_view> minute_text;
    if (auto colon = time->find(':'); colon != std::string_view::npos) {
      hour_text = time->substr(0, colon);
      minute_text = time->substr(colon + 1);
    }
    if (hour_text.size() != 2 || !all_ascii_digits(hour_text)) return std::nullopt;
    // The hour has no upper limit beyond its two digits because custom days may be longer than 24
    // hours: T30:15 gives 1815 minutes.
    std::uint32_t m = static_cast<std::uint32_t>(digits_value(hour_text)) * 60;
    if (minute_text) {
      if (minute_text->size() != 2 || !all_ascii_digits(*minute_text)) return std::nullopt;
      const auto mm = static_cast<std::uint32_t>(digits_value(*minute_text));
      if (mm > 59) return std::nullopt;
      m += mm;
      has_minutes = true;
    }
    minute = m;
  }
  DatePrecision precision = DatePrecision::day;
  // The suffix comes first because such a text also has a full date: 1850-06-01/year is precise to
  // the year, yet keeps its day.
  if (suffix) precision = *suffix;
  else if (era_mark) precision = DatePrecision::era;
  else if (time) precision = has_minutes ? DatePrecision::minute : DatePrecision::hour;
  else if (day) precision = DatePrecision::day;
  else if (month) precision = DatePrecision::month;
  else precision = DatePrecision::year;

  // Missing parts count as 1, so 1850-06 stands for 1 June 1850.
  const std::int64_t fixed = fixed_from_gregorian(year, month.value_or(1), day.value_or(1));
  if (!is_story_day_in_range(fixed)) return std::nullopt;
  return StoryInstant{fixed, minute, precision, circa};
}

}  // namespace

Result<StoryInstant> parse_stored_when(std::string_view text) {
  if (auto instant = read_stored(text)) return *instant;
  return AppError::invalid("not a canonical date: " + std::string(text));
}

std::optional<StoryInstant> read_stored_when(std::string_view text) { return read_stored(text); }

std::string format_stored_year(std::int64_t year) {
  // Adding 1 before the negation and again after it keeps the lowest 64-bit year from overflowing:
  // -44 becomes 43, then 44, and is written as -0044.
  if (year < 0) return "-" + padded_digits(static_cast<std::uint64_t>(-(year + 1)) + 1ULL, 4);
  return padded_digits(static_cast<std::uint64_t>(year), 4);
}

std::string format_stored_when(const StoryInstant& instant) {
  const GregorianDate g = gregorian_from_fixed(instant.day);
  std::string out = instant.circa ? "~" : "";
  const std::string y = format_stored_year(g.year);
  const std::string date = y + "-" + two_digits(g.month) + "-" + two_digits(g.day);
  // A bare year reads back as 1 January. Any other day must be written out with a suffix, or it
  // would be lost on the next read.
  const bool first_of_year = g.month == 1 && g.day == 1;
  switch (instant.precision) {
    case DatePrecision::era:
      out += first_of_year ? "era:" + y : date + "/era";
      break;
    case DatePrecision::year:
      out += first_of_year ? y : date + "/year";
      break;
    case DatePrecision::month:
      out += g.day == 1 ? y + "-" + two_digits(g.month) : date + "/month";
      break;
    case DatePrecision::day:
      out += date;
      break;
    case DatePrecision::hour:
      // Minutes past the full hour are dropped, and a missing time is written as hour 00.
      out += date + "T" + two_digits(instant.minute.value_or(0) / 60);
      break;
    case DatePrecision::minute: {
      const std::uint32_t m = instant.minute.value_or(0);
      out += date + "T" + two_digits(m / 60) + ":" + two_digits(m % 60);
      break;
    }
  }
  return out;
}

std::optional<std::string> opt_format_stored_when(const std::optional<StoryInstant>& instant) {
  if (!instant) return std::nullopt;
  return format_stored_when(*instant);
}

}  // namespace vorin
