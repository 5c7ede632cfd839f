#pragma once
// Finds the review marks of a Markdown text where a reader sees them as
// prose: in paragraphs, headings and table cells (footnote definitions
// included, referenced or not), and there not inside code spans, HTML, link
// destinations, escapes or bare web links. A mark never spans two
// paragraphs or two cells; marks never overlap.

#include <string_view>
#include <vector>

#include "core/critic/critic_mark.hpp"

namespace vorin {

// The marks in text order. Never fails; a text without any opener is not
// parsed at all.
std::vector<CriticMark> parse_critic_marks(std::string_view text);

}  // namespace vorin
