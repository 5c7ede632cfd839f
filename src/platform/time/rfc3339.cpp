#include "platform/time/rfc3339.hpp"

#include <chrono>
#include <ctime>

namespace vorin {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};

Civil civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool is_leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned days_in_month(std::int64_t y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `n` digits at `pos`.
bool digits(std::string_view s, std::size_t& pos, std::size_t n, unsigned& out) {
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

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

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
    std::uint32_t scale = 100000000;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      nanos += static_cast<std::uint32_t>(s[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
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
    offset = static_cast<std::int32_t>(oh * 3600 + om * 60) * (negative ? -1 : 1);
  } else {
    return std::nullopt;
  }
  if (pos != s.size()) return std::nullopt;
  const std::int64_t local = days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return DateTime{local - offset, nanos, offset};
}

std::string format_rfc3339(const DateTime& t, Fraction fraction, bool z_for_utc) {
  const std::int64_t local = t.unix_seconds + t.offset_seconds;
  const std::int64_t days = floor_div(local, 86400);
  const auto secs = static_cast<unsigned>(local - days * 86400);
  const Civil date = civil_from_days(days);
  std::string out;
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
  if (localtime_r(&t, &tm) != nullptr) offset = static_cast<std::int32_t>(tm.tm_gmtoff);
  // Offsets are written in whole minutes; historic zones with seconds lose them.
  offset = offset / 60 * 60;
  return {unix_seconds, nanos, offset};
}

namespace {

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
