#pragma once
// The inline HTML and angle-link forms that Markdown text may hold after a
// "<". Each matcher takes the text right after the "<" (valid UTF-8, see
// `utf8_for_matching`) and returns the length it covers, 0 when it does not match.

#include <cstddef>
#include <string_view>

namespace vorin {

// "<!-- ... -->" (also the short forms "<!-->" and "<!--->").
std::size_t html_comment_length(std::string_view after_lt);
// "<scheme:...>" or "<address@host>", case-insensitive; includes the ">".
// The lenient form the review-mark scan passes over.
std::size_t angle_link_length(std::string_view after_lt);
// The autolink a CommonMark reader takes: a scheme of 2 to 32 characters, ":"
// and no space, control character, "<" or ">" up to the closing ">"; or
// "<address@host>". Includes the ">".
std::size_t autolink_length(std::string_view after_lt);
// "<? ... ?>".
std::size_t processing_instruction_length(std::string_view after_lt);
// A declaration, CDATA section, closing tag or opening tag.
std::size_t html_markup_length(std::string_view after_lt);
// Only an opening or closing tag (the block-level form that needs a whole tag).
std::size_t html_tag_length(std::string_view after_lt);

}  // namespace vorin
