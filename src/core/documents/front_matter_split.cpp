/*
 * Finds the fences that set front matter apart and returns views into the caller's text, so that
 * text must outlive the split. The scan goes line by line from the opening fence to the first line
 * that is exactly `---` or `...`. When either fence is missing, the result holds only the mark and
 * the body.
 */
#include "core/documents/front_matter_split.hpp"

#include <cstring>

namespace vorin {

FrontMatterSplit split_without_front_matter(std::string_view text) {
  std::size_t mark = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  FrontMatterSplit out;
  out.head = text.substr(0, mark);
  out.yaml = text.substr(mark, 0);
  out.body = text.substr(mark);
  return out;
}

FrontMatterSplit split_front_matter(std::string_view text) {
  std::size_t mark = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  std::string_view rest = text.substr(mark);
  std::size_t fence = 0;
  std::string_view eol;
  if (rest.starts_with("---\n")) {
    fence = 4;
    eol = "\n";
  } else if (rest.starts_with("---\r\n")) {
    fence = 5;
    eol = "\r\n";
  } else {
    return split_without_front_matter(text);
  }
  const char* data = rest.data();
  std::size_t pos = fence;
  const std::size_t size = rest.size();
  while (true) {
    if (pos >= size) break;  // end of text: no closing fence
    const void* nl = std::memchr(data + pos, '\n', size - pos);
    std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - data) + 1 : size;
    std::size_t n = end - pos;
    // A closing fence is three characters plus at most two for its line end, so lines of other
    // lengths need no comparison.
    if (n >= 3 && n <= 5) {
      std::string_view line(data + pos, n);
      if (line.ends_with('\n')) line.remove_suffix(1);
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (line == "---" || line == "...") {
        FrontMatterSplit out;
        out.head = text.substr(0, mark + end);
        // For "---\nid: x\n---\nHi" the YAML is bytes 4 to 10, the head ends at 14 and the body is
        // "Hi".
        out.yaml = rest.substr(fence, pos - fence);
        out.body = text.substr(mark + end);
        out.has_front_matter = true;
        out.eol = eol;
        return out;
      }
    }
    pos = end;
  }
  return split_without_front_matter(text);
}

bool has_unclosed_front_matter(std::string_view text) {
  const std::string_view rest = text.substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
  return (rest.starts_with("---\n") || rest.starts_with("---\r\n")) && !split_front_matter(text).has_front_matter;
}

}  // namespace vorin
