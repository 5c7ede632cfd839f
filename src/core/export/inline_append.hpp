#pragma once
// The append rule of the book's inlines: text joins a `text` inline at the
// end of the list, or starts a new one; empty text adds nothing.

#include <string_view>
#include <vector>

#include "core/export/book.hpp"

namespace vorin {

void append_text_inline(std::vector<Inline>& inlines, std::string_view text);
void append_inline(std::vector<Inline>& inlines, Inline in);

}  // namespace vorin
