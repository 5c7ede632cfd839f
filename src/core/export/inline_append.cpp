/*
 * Grows a list of inlines so that text arriving in pieces ends up in one inline.
 */
#include "core/export/inline_append.hpp"

namespace vorin {

void append_text_inline(std::vector<Inline>& inlines, std::string_view text) {
  if (text.empty()) return;
  if (!inlines.empty() && inlines.back().kind == InlineKind::text) {
    inlines.back().v += text;
    return;
  }
  Inline in;
  in.v = std::string(text);
  inlines.push_back(std::move(in));
}

// Of a text inline only v is carried over; other kinds are moved in whole.
void append_inline(std::vector<Inline>& inlines, Inline in) {
  if (in.kind == InlineKind::text) append_text_inline(inlines, in.v);
  else inlines.push_back(std::move(in));
}

}  // namespace vorin
