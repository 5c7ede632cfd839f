/*
 * Finds where grapheme clusters end by walking ICU's character iterator over the UTF-8 bytes and
 * dropping the breaks that would split an Indic conjunct. The iterator and its text wrapper are
 * kept per thread and pointed at the new text on each call. If ICU cannot be used, the clusters
 * are single code points.
 */
#include "platform/unicode/grapheme_segmenter.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include "platform/unicode/indic_conjunct.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

// Opened on a thread's first use and closed when the thread ends; a null iterator means that
// opening failed.
struct ThreadIterator {
  UBreakIterator* iterator = nullptr;
  UText* text = nullptr;
  ThreadIterator() {
    UErrorCode status = U_ZERO_ERROR;
    iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_FAILURE(status)) iterator = nullptr;
  }
  ~ThreadIterator() {
    if (iterator != nullptr) ubrk_close(iterator);
    if (text != nullptr) utext_close(text);
  }
};

// The code point that ends just before `at`.
char32_t code_point_before(std::string_view text, std::size_t& at) {
  std::size_t start = at - 1;
  // Steps back over continuation bytes, to four bytes at most, the longest UTF-8 sequence.
  while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
    --start;
  }
  char32_t cp;
  // The bytes must decode as exactly one character; otherwise only the last byte is taken, as
  // U+FFFD.
  if (decode_utf8(text, start, cp) != at - start) {
    start = at - 1;
    cp = 0xFFFD;
  }
  at = start;
  return cp;
}

// GB9c: no break between a consonant + (extend | linker)* with a linker, and a consonant.
bool joins_conjunct(std::string_view text, std::size_t boundary) {
  char32_t next;
  if (decode_utf8(text, boundary, next) == 0 || next < 0x0900 || next > 0x0D7F ||
      indic_conjunct_break(next) != IndicConjunctBreak::Consonant) {
    return false;
  }
  // Walks back from the boundary: for क, virama, ष the boundary before ष meets the virama
  // (linker), then क, and joins. Without a linker between the consonants the break stays.
  std::size_t at = boundary;
  bool linker = false;
  while (at > 0) {
    const IndicConjunctBreak kind = indic_conjunct_break(code_point_before(text, at));
    if (kind == IndicConjunctBreak::Linker) {
      linker = true;
    } else if (kind == IndicConjunctBreak::Consonant) {
      return linker;
    } else if (kind != IndicConjunctBreak::Extend) {
      return false;
    }
  }
  return false;
}

}  // namespace

void grapheme_cluster_ends(std::string_view text, std::vector<std::size_t>& ends) {
  if (text.empty()) return;
  thread_local ThreadIterator thread;
  UErrorCode status = U_ZERO_ERROR;
  if (thread.iterator != nullptr) {
    // Passing the previous UText reuses it. Its native indexes are byte offsets, so the iterator's
    // boundaries are too.
    thread.text = utext_openUTF8(thread.text, text.data(), static_cast<int64_t>(text.size()),
                                 &status);
    if (U_SUCCESS(status)) ubrk_setUText(thread.iterator, thread.text, &status);
  }
  if (thread.iterator == nullptr || U_FAILURE(status)) {
    // Without ICU data every code point stands alone.
    char32_t cp;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t n = decode_utf8(text, i, cp);
      i += n == 0 ? 1 : n;
      ends.push_back(i);
    }
    return;
  }
  ubrk_first(thread.iterator);
  for (int32_t b = ubrk_next(thread.iterator); b != UBRK_DONE; b = ubrk_next(thread.iterator)) {
    const auto boundary = static_cast<std::size_t>(b);
    if (boundary < text.size() && joins_conjunct(text, boundary)) continue;
    ends.push_back(boundary);
  }
}

}  // namespace vorin
