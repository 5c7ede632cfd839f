#pragma once
// The clean-up of an article's Markdown before it becomes a note: links to
// script and data addresses reduced to their text, escapes that the text does
// not need removed, line ends made plain, and the measure of how much readable
// text is left.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorin {

// Every "[text](target)" whose target (after optional white space) begins with
// "javascript:", "vbscript:" or "data:" in any letter case becomes "text"; a
// picture keeps its "!" before the text.
std::string drop_script_links(std::string_view markdown);

// Removes the backslashes of escapes Markdown does not need: before "!" not
// followed by "[", before '"', "(" and ")", before "#" and "+" after other text
// on the line, and before "." unless the line so far is a number (which would
// start a list). Fenced code blocks and code spans are left as they are.
std::string unescape_markdown(std::string_view markdown);

// CR LF and lone CR become LF; the text ends in exactly one LF.
std::string normalize_line_ends(std::string_view text);

// The characters that count as readable text: link targets, white space and
// the Markdown characters \ ` # * _ [ ] ! > - | are left out.
std::size_t counted_article_chars(std::string_view markdown);

// Spaces squashed, at most 200 characters; empty becomes absent.
std::optional<std::string> clean_optional_text(const std::optional<std::string>& text);

// The host of an absolute address as the address parser reads it (without
// user information and port); empty when it has none or does not parse.
std::string url_host_or_empty(std::string_view address);

}  // namespace vorin
