#include <unicode/uchar.h>

#include <vector>

#include "core/counts/char_classes.hpp"
#include "core/counts/count_text.hpp"
#include "platform/unicode/grapheme_segmenter.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

bool is_visible(char32_t c) {
  return !(c >= 0xFDD0 && c <= 0xFDEF) && !is_count_white_space(c);
}

bool is_ascii_visible(unsigned char c) { return c != ' ' && (c < 0x09 || c > 0x0D); }

// A code point that always forms a cluster of its own, whatever its
// neighbours (grapheme break class Other or Control, and it is no
// pictograph a joiner could extend: joiners are not "Other" themselves).
bool stands_alone(char32_t c) {
  const int gcb = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
  return gcb == U_GCB_OTHER || gcb == U_GCB_CONTROL;
}

bool cluster_visible(std::string_view text, std::size_t from, std::size_t to) {
  char32_t cp;
  while (from < to) {
    const auto byte = static_cast<unsigned char>(text[from]);
    if (byte < 0x80) {
      if (is_ascii_visible(byte)) return true;
      ++from;
      continue;
    }
    const std::size_t n = decode_utf8(text, from, cp);
    if (is_visible(cp)) return true;
    from += n == 0 ? 1 : n;
  }
  return false;
}

}  // namespace

// ASCII runs are counted byte by byte; a run of non-ASCII code points that
// each stand alone is counted code point by code point; anything else (marks,
// joiners, Hangul, flags, Indic conjuncts) goes to the segmenter together with
// the ASCII byte on either side.
uint64_t count_graphemes(std::string_view plain) {
  uint64_t count = 0;
  const std::size_t n = plain.size();
  std::size_t i = 0;
  std::vector<std::size_t> ends;
  while (i < n) {
    const auto byte = static_cast<unsigned char>(plain[i]);
    if (byte < 0x80) {
      count += is_ascii_visible(byte);
      ++i;
      continue;
    }
    std::size_t run_end = i;
    bool simple = true;
    uint64_t visible = 0;
    while (run_end < n && static_cast<unsigned char>(plain[run_end]) >= 0x80) {
      char32_t cp;
      const std::size_t len = decode_utf8(plain, run_end, cp);
      run_end += len == 0 ? 1 : len;
      if (simple && len != 0 && !stands_alone(cp)) simple = false;
      visible += is_visible(cp);
    }
    if (simple) {
      count += visible;
      i = run_end;
      continue;
    }
    // The segment starts at the ASCII byte before the run (already counted
    // when visible, so taken back) and ends once an ASCII byte is followed by
    // another ASCII byte or the end.
    std::size_t start = i;
    if (i > 0) {
      start = i - 1;
      count -= is_ascii_visible(static_cast<unsigned char>(plain[start]));
    }
    std::size_t end = run_end;
    while (end < n) {
      ++end;  // the ASCII byte after a run
      if (end >= n || static_cast<unsigned char>(plain[end]) < 0x80) break;
      while (end < n && static_cast<unsigned char>(plain[end]) >= 0x80) ++end;
    }
    ends.clear();
    const std::string_view segment = plain.substr(start, end - start);
    grapheme_cluster_ends(segment, ends);
    std::size_t from = 0;
    for (const std::size_t to : ends) {
      count += cluster_visible(segment, from, to);
      from = to;
    }
    i = end;
  }
  return count;
}

}  // namespace vorin
