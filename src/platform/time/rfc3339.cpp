/*
 * Turns RFC 3339 texts into instants and back. Parsing moves one position through the text, with
 * small helpers that advance it on success, and checks the ranges before any arithmetic. The
 * instant is kept in UTC seconds beside its offset: the parser subtracts the offset, the formatter
 * adds it back before splitting the sum into date and time. Clock readings go through the same
 * constructors as given instants.
 */
#include "platform/time/rfc3339.hpp"

#include <chrono>
#include <ctime>

#include "platform/time/civil_days.hpp"

namespace vorin {
namespace {

// Reads exactly `n` digits at `pos`.
bool digits(std::string_view s, std::size_t& pos, std::size_t n, unsigned& out) {
  // The length is checked up front, so the loop can index freely; `pos` moves only once all digits
  // have been read.
  if (pos + n > s.size()) return false;
  out = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<unsigned>(c - '0');
  }
  pos += n;
  return true;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

// Digits come out lowest first, so they are buffered and then written in reverse after the zero
// padding. The width is a minimum: 7 at width 2 gives "07", while a five-digit year keeps all its
// digits. The 24 places hold the 20 digits of the largest 64-bit value.
void append_digits(std::string& out, std::uint64_t value, int width) {
  char buffer[24];
  int n = 0;
  do {
    buffer[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(buffer[--n]);
}

}  // namespace

std::optional<DateTime> parse_rfc3339(std::string_view s) {
  std::size_t pos = 0;
  unsigned year, month, day, hour, minute, second;
  if (!digits(s, pos, 4, year) || !expect(s, pos, '-') || !digits(s, pos, 2, month) || !expect(s, pos, '-') ||
      !digits(s, pos, 2, day))
    return std::nullopt;
  if (pos >= s.size() || (s[pos] != 'T' && s[pos] != 't' && s[pos] != ' ')) return std::nullopt;
  ++pos;
  if (!digits(s, pos, 2, hour) || !expect(s, pos, ':') || !digits(s, pos, 2, minute) || !expect(s, pos, ':') ||
      !digits(s, pos, 2, second))
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 || minute > 59 ||
      second > 60)
    return std::nullopt;
  std::uint32_t nanos = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    const std::size_t start = pos;
    // The first fraction digit is worth 100,000,000 nanoseconds, so ".5" gives 500,000,000. After
    // nine digits the scale has fallen to 0, so further digits are consumed but add nothing and
    // cannot overflow.
    std::uint32_t scale = 100000000;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      nanos += static_cast<std::uint32_t>(s[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    // A point with no digit after it is refused.
    if (pos == start) return std::nullopt;
  }
  std::int32_t offset = 0;
  if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
    ++pos;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    const bool negative = s[pos] == '-';
    ++pos;
    unsigned oh, om;
    if (!digits(s, pos, 2, oh) || !expect(s, pos, ':') || !digits(s, pos, 2, om) || oh > 23 || om > 59)
      return std::nullopt;
    // At most 23:59, or 86,340 seconds, either way; "-01:30" gives -5400.
    offset = static_cast<std::int32_t>(oh * 3600 + om * 60) * (negative ? -1 : 1);
  } else {
    return std::nullopt;
  }
  // Text left over after the offset makes the whole input invalid.
  if (pos != s.size()) return std::nullopt;
  // This is the wall-clock time counted as if it were UTC. For 10:20:30+07:00, taking away the
  // offset of 25,200 seconds leaves 03:20:30 UTC.
  const std::int64_t local = days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return DateTime{local - offset, nanos, offset};
}

std::string format_rfc3339(const DateTime& t, Fraction fraction, bool z_for_utc) {
  const std::int64_t local = t.unix_seconds + t.offset_seconds;
  // Rounding down keeps the second of the day at 0 to 86,399 before 1970 too: -1 gives day -1 and
  // second 86,399, which prints as 1969-12-31T23:59:59.
  const std::int64_t days = floor_div(local, 86400);
  const auto secs = static_cast<unsigned>(local - days * 86400);
  const CivilDate date = civil_from_days(days);
  std::string out;
  // Room for a four-digit year, nine fraction digits and a numeric offset: 19 + 10 + 6 characters.
  out.reserve(35);
  if (date.year < 0) out.push_back('-');
  append_digits(out, static_cast<std::uint64_t>(date.year < 0 ? -date.year : date.year), 4);
  out.push_back('-');
  append_digits(out, date.month, 2);
  out.push_back('-');
  append_digits(out, date.day, 2);
  out.push_back('T');
  append_digits(out, secs / 3600, 2);
  out.push_back(':');
  append_digits(out, secs / 60 % 60, 2);
  out.push_back(':');
  append_digits(out, secs % 60, 2);
  if (fraction == Fraction::Auto && t.nanos != 0) {
    out.push_back('.');
    // The shortest of the three widths that loses nothing is used: 500,000,000 prints as ".500",
    // and 1,500 needs nine digits, ".000001500".
    if (t.nanos % 1000000 == 0) {
      append_digits(out, t.nanos / 1000000, 3);
    } else if (t.nanos % 1000 == 0) {
      append_digits(out, t.nanos / 1000, 6);
    } else {
      append_digits(out, t.nanos, 9);
    }
  }
  if (t.offset_seconds == 0 && z_for_utc) {
    out.push_back('Z');
    return out;
  }
  // The sign is written apart and the magnitude split, since the digit writer takes unsigned
  // values: -5400 becomes "-01:30". Seconds within the offset are not shown.
  const std::int32_t offset = t.offset_seconds < 0 ? -t.offset_seconds : t.offset_seconds;
  out.push_back(t.offset_seconds < 0 ? '-' : '+');
  append_digits(out, static_cast<std::uint64_t>(offset / 3600), 2);
  out.push_back(':');
  append_digits(out, static_cast<std::uint64_t>(offset / 60 % 60), 2);
  return out;
}

DateTime utc_date_time(std::int64_t unix_seconds, std::uint32_t nanos) { return {unix_seconds, nanos, 0}; }

DateTime local_date_time(std::int64_t unix_seconds, std::uint32_t nanos) {
  const auto t = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  std::int32_t offset = 0;
  // If the conversion fails the offset stays 0, so the instant is still returned, shown in UTC.
  if (localtime_r(&t, &tm) != nullptr) offset = static_cast<std::int32_t>(tm.tm_gmtoff);
  // Offsets are written in whole minutes; historic zones with seconds lose them.
  offset = offset / 60 * 60;
  return {unix_seconds, nanos, offset};
}

namespace {

// Both parts come from one clock reading, so they cannot straddle a second. Rounding down keeps
// the nanoseconds non-negative: one nanosecond before the epoch gives -1 and 999,999,999.
std::pair<std::int64_t, std::uint32_t> now_parts() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  const std::int64_t secs = floor_div(ns, 1000000000);
  return {secs, static_cast<std::uint32_t>(ns - secs * 1000000000)};
}

}  // namespace

DateTime now_utc() {
  const auto [secs, nanos] = now_parts();
  return utc_date_time(secs, nanos);
}

DateTime now_local() {
  const auto [secs, nanos] = now_parts();
  return local_date_time(secs, nanos);
}

}  // namespace vorin
