/*
 * Folds a text into units and finds a folded needle in it, reporting matches as byte ranges of the
 * text before folding. Each unit ties a source range to the offset where its folded form begins,
 * since folding can change lengths. The needle must be folded the same way, or differences of
 * spacing and composition would hide matches.
 */
#include "core/ai/folded_text.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/combining_class.hpp"
#include "platform/unicode/normalization.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

struct Decoded {
  char32_t c = 0;
  std::size_t length = 1;
};

Decoded decode_at(std::string_view text, std::size_t at) {
  Decoded d;
  d.length = decode_utf8(text, at, d.c);
  // A zero length would stall the loops that advance by it, so it is taken as one byte.
  if (d.length == 0) d.length = 1;
  return d;
}

// Characters that stay with the character before them: combining marks and
// the Hangul vowel and final-consonant jamo.
bool joins_previous(char32_t c) {
  // The jamo need the explicit range because their combining class is 0.
  return (c >= 0x1160 && c <= 0x11FF) || canonical_combining_class(c) != 0;
}

}  // namespace

// For "e", U+0301, two spaces and "x" the units hold source bytes 0-3, 3-5 and 5-6 with folded
// offsets 0, 2 and 3, as the composed letter takes two bytes and the spaces shrink to one.
FoldedText fold_text(std::string_view text) {
  FoldedText folded;
  folded.text.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    FoldUnit unit{at, at, folded.text.size()};
    Decoded first = decode_at(text, at);
    std::size_t end = at + first.length;
    if (is_white_space(first.c)) {
      while (end < text.size()) {
        const Decoded next = decode_at(text, end);
        if (!is_white_space(next.c)) break;
        end += next.length;
      }
      folded.text.push_back(' ');
    } else {
      while (end < text.size()) {
        const Decoded next = decode_at(text, end);
        if (!joins_previous(next.c)) break;
        end += next.length;
      }
      const std::string_view piece = text.substr(at, end - at);
      if (is_nfc(piece)) {
        folded.text.append(piece);
      } else {
        folded.text.append(to_nfc(piece));
      }
    }
    unit.source_end = end;
    folded.units.push_back(unit);
    at = end;
  }
  return folded;
}

std::string fold_needle(std::string_view wanted) { return fold_text(trim_white_space(wanted)).text; }

std::vector<TextSpan> find_folded(const FoldedText& folded, std::string_view needle) {
  std::vector<TextSpan> spans;
  if (needle.empty()) return spans;
  const auto unit_starting_at = [&](std::size_t offset) -> const FoldUnit* {
    const auto found = std::lower_bound(folded.units.begin(), folded.units.end(), offset,
                                        [](const FoldUnit& u, std::size_t o) { return u.folded_start < o; });
    return found != folded.units.end() && found->folded_start == offset ? &*found : nullptr;
  };
  for (std::size_t from = 0;;) {
    const std::size_t at = folded.text.find(needle, from);
    if (at == std::string::npos) break;
    const std::size_t end = at + needle.size();
    const FoldUnit* first = unit_starting_at(at);
    // A byte match may stop inside a unit: "q" is found in "q" with U+0323, which has no composed
    // form, but offset 1 begins no unit, so it is refused.
    const bool ends_on_unit = end == folded.text.size() || unit_starting_at(end) != nullptr;
    if (first != nullptr && ends_on_unit) {
      // The last unit is the one that begins before the match's end.
      const auto last = std::lower_bound(folded.units.begin(), folded.units.end(), end,
                                         [](const FoldUnit& u, std::size_t o) { return u.folded_start < o; }) -
                        1;
      spans.emplace_back(first->source_start, last->source_end);
    }
    // Steps one character, not the needle's length, so "aa" in "aaa" yields 0-2 and 1-3.
    from = at + decode_at(folded.text, at).length;
  }
  return spans;
}

}  // namespace vorin
