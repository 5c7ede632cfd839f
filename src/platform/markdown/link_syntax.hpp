#pragma once
// Pieces of Markdown syntax shared by the readers of Markdown: link labels,
// destinations and titles, backslash escapes, entities and thematic breaks.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorin {

bool md_is_ascii_punct(char c);
bool md_is_space_or_tab(char c);
bool md_is_line_end(char c);

// A thematic break ("***", "- - -", "___"), given the line without its
// leading and trailing white space.
bool md_is_thematic_break(std::string_view trimmed);

// A link label "[...]" starting at `pos` (text[pos] == '['): its whole length,
// brackets included, or 0 when there is none. The label holds no unescaped
// bracket, at most 999 bytes and something besides white space.
std::size_t scan_link_label(std::string_view text, std::size_t pos);

// The matching form of a label: case folded, inner white space collapsed, trimmed.
std::string normalize_link_label(std::string_view label);

// A link destination at `pos` ("<...>" or a run with balanced parentheses).
// On success moves `pos` past it and sets `destination` (escapes and
// entities resolved). An empty run is no destination unless `allow_empty`.
bool scan_link_destination(std::string_view text, std::size_t& pos, std::string& destination,
                           bool allow_empty);

// A link title at `pos` ("...", '...' or (...)). On success moves `pos` past it.
bool scan_link_title(std::string_view text, std::size_t& pos, std::string& title);

// Skips spaces, tabs and at most one line ending; returns false when a second
// line ending (a blank line) comes first.
bool skip_spaces_one_line_end(std::string_view text, std::size_t& pos);

// An entity ("&amp;", "&#123;", "&#x1F600;") at `pos`: appends its text to
// `out` and returns its length, or returns 0 when there is none.
std::size_t decode_entity(std::string_view text, std::size_t pos, std::string& out);

// Text with backslash escapes and entities resolved.
std::string md_unescape(std::string_view raw);

}  // namespace vorin
