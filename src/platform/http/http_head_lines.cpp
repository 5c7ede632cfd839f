/*
 * Reads an HTTP answer's head one line at a time and tells when the final head is complete. All
 * state between calls is in the caller's `status` and `headers`, so the same two must be passed
 * for every line.
 */
#include "platform/http/http_head_lines.hpp"

#include <cstdlib>

namespace vorin {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

HeadLine read_head_line(std::string_view line, long& status, HttpHeaderLines& headers) {
  if (line.starts_with("HTTP/")) {
    // A new status line starts a new head, so the headers of an interim answer are dropped.
    headers.clear();
    const std::size_t space = line.find(' ');
    // "HTTP/1.1 200 OK" gives 200; a line without a space gives 0.
    status = space == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(space + 1, 3)).c_str(), nullptr, 10);
    return HeadLine::more;
  }
  // An empty line after a 1xx status ends only an interim head; the final one is still to come.
  if (trim(line).empty()) return status < 200 ? HeadLine::more : HeadLine::head_done;
  const std::size_t colon = line.find(':');
  // Splitting at the first colon keeps later colons in the value; a line without one is skipped.
  if (colon != std::string_view::npos)
    headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
  return HeadLine::more;
}

}  // namespace vorin
