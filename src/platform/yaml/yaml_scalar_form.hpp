#pragma once
// How one text is written as a YAML scalar on a single line: plain when it
// reads back as the same text, else single-quoted, or double-quoted with
// escapes when it holds a line break, a tab or a character YAML cannot show.

#include <string>
#include <string_view>

namespace vorin {

// Block: the value of a block mapping key or block list item. Flow: inside
// "[...]" or "{...}", where commas, brackets and braces also need quotes.
enum class YamlContext { Block, Flow };

// Whether the text must be quoted to read back as this same text: empty;
// reads as null, a boolean or a number ("true", "1990", "0044", "~"); the
// YAML 1.1 words yes/no/on/off; a leading indicator or space, a trailing
// space or colon, ": ", " #", a line break, a tab or any control character.
bool yaml_text_needs_quotes(std::string_view text, YamlContext context);

// The text single-quoted when it can be ('it''s'), else double-quoted with escapes.
std::string yaml_quoted_text(std::string_view text);

// Plain when possible, else quoted.
std::string yaml_single_line_text(std::string_view text, YamlContext context);

// Whether every character may stand in a block scalar (no carriage return,
// next-line, line or paragraph separator, byte order mark, or control
// character other than tab and line feed, and nothing YAML cannot print).
bool yaml_text_fits_block_scalar(std::string_view text);

// Number of Unicode scalar values of a UTF-8 text.
std::size_t utf8_length(std::string_view text);

}  // namespace vorin
