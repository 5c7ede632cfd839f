#pragma once
// Image links of a Markdown text ("![alt](destination "title")"), found
// outside fenced code blocks and code spans, with their byte ranges.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

struct ImageLink {
  std::size_t start = 0;    // the "!"
  std::size_t end = 0;      // just after the closing ")"
  std::string destination;  // backslash escapes resolved, angle brackets removed
  std::string alt;          // as written between "![" and "]"
  bool operator==(const ImageLink&) const = default;
};

std::vector<ImageLink> image_links_in_text(std::string_view text);

// The text with every fenced code block (fence lines included) replaced by
// blanks, byte for byte; carriage returns and line feeds stay.
std::string mask_fenced_code(std::string_view text);

}  // namespace vorin
