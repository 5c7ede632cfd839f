/*
 * Orders names by cutting them into digit runs and other text. The folded form compares
 * lower-cased copies run by run; the other walks the originals by character and takes whole runs
 * only where both sides stand at a digit. Both compare digit runs as text, without turning them
 * into integers, so a long run cannot overflow.
 */
#include "core/text/natural_order.hpp"

#include <string>
#include <vector>

#include "platform/unicode/case_mapping.hpp"
#include "base/utf8.hpp"

namespace vorin {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The end of the run that starts at `pos`.
std::size_t run_end(std::string_view s, std::size_t pos) {
  // Reads s[pos] at once, so `pos` must lie inside the text.
  const bool digits = is_digit(s[pos]);
  while (pos < s.size() && is_digit(s[pos]) == digits) ++pos;
  return pos;
}

// With `keep_last`, "000" becomes "0"; without it the result is empty, which compare_numbers puts
// below any longer run.
std::string_view strip_zeros(std::string_view digits, bool keep_last) {
  std::size_t i = 0;
  while (i < digits.size() && digits[i] == '0' && (!keep_last || i + 1 < digits.size())) ++i;
  return digits.substr(i);
}

// Compares digit runs by value: more significant digits is greater.
std::strong_ordering compare_numbers(std::string_view a, std::string_view b) {
  // Size decides only because leading zeros are gone: "9" is below "10" as 1 < 2.
  if (a.size() != b.size()) return a.size() <=> b.size();
  return a.compare(b) <=> 0;
}

}  // namespace

std::strong_ordering natural_cmp_folded(std::string_view a, std::string_view b) {
  const std::string la = to_lower_full(a);
  const std::string lb = to_lower_full(b);
  std::size_t pa = 0, pb = 0;
  while (pa < la.size() && pb < lb.size()) {
    const std::size_t ea = run_end(la, pa);
    const std::size_t eb = run_end(lb, pb);
    const std::string_view ra = std::string_view(la).substr(pa, ea - pa);
    const std::string_view rb = std::string_view(lb).substr(pb, eb - pb);
    const bool da = is_digit(ra[0]);
    const bool db = is_digit(rb[0]);
    std::strong_ordering order = std::strong_ordering::equal;
    if (da && db) {
      order = compare_numbers(strip_zeros(ra, false), strip_zeros(rb, false));
    } else if (da != db) {
      order = da ? std::strong_ordering::less : std::strong_ordering::greater;
    } else {
      order = ra.compare(rb) <=> 0;
    }
    if (order != 0) return order;
    pa = ea;
    pb = eb;
  }
  // Both ran out of runs together only when both are at their ends.
  const bool a_done = pa == la.size();
  const bool b_done = pb == lb.size();
  if (a_done != b_done) return a_done ? std::strong_ordering::less : std::strong_ordering::greater;
  // "a01" and "a1" get here with equal runs, and their bytes then put "a01" first.
  return a.compare(b) <=> 0;
}

std::strong_ordering natural_cmp(std::string_view a, std::string_view b) {
  std::size_t pa = 0, pb = 0;
  while (pa < a.size() && pb < b.size()) {
    if (is_digit(a[pa]) && is_digit(b[pb])) {
      const std::size_t ea = run_end(a, pa);
      const std::size_t eb = run_end(b, pb);
      const auto order = compare_numbers(strip_zeros(a.substr(pa, ea - pa), true),
                                         strip_zeros(b.substr(pb, eb - pb), true));
      if (order != 0) return order;
      pa = ea;
      pb = eb;
      continue;
    }
    // A digit that faces a non-digit is compared as a plain character.
    char32_t ca, cb;
    const std::size_t na = decode_utf8(a, pa, ca);
    const std::size_t nb = decode_utf8(b, pb, cb);
    if (ca != cb) return ca <=> cb;
    pa += na == 0 ? 1 : na;
    pb += nb == 0 ? 1 : nb;
  }
  // The side with fewer characters left is less.
  std::size_t left_a = 0, left_b = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. At least one side
  // is at its end and counts 0.
  for (char c : a.substr(pa)) left_a += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  for (char c : b.substr(pb)) left_b += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return left_a <=> left_b;
}

}  // namespace vorin
