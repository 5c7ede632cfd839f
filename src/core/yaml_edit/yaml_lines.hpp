#pragma once
// Lines of a YAML text as the in-place editors see them: each line keeps its
// own line end, and joining the lines gives the text back byte for byte.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

using YamlLines = std::vector<std::string>;

// Cuts after every "\n"; a last line without a line end is kept as it is.
YamlLines cut_yaml_lines(std::string_view text);
std::string join_yaml_lines(const YamlLines& lines);

// "\r\n" when the first line ends with "\r\n", else "\n".
std::string_view file_line_end(std::string_view text);

// The line without its final run of "\r" and "\n" characters.
std::string_view line_text(std::string_view line);
// That final run of "\r" and "\n" characters (empty when the line has none).
std::string_view line_end_of(std::string_view line);

// The line's text followed by `eol` (the file's line end replaces its own).
std::string with_line_end(std::string_view line, std::string_view eol);

std::size_t leading_spaces(std::string_view line);
// Only spaces and tabs (and the line end).
bool is_blank_line(std::string_view line);
// First non-blank character a number sign.
bool is_comment_line(std::string_view line);

std::string_view trim_blanks(std::string_view text);  // spaces and tabs
std::string_view trim_white(std::string_view text);   // ASCII white space

}  // namespace vorin
