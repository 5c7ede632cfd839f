/*
 * Finds the first place where two texts differ by walking both line by line in step, each with its
 * own position. Every round moves both past equal spans, so what lies behind the positions is
 * always identical and the report can name one line number.
 */
#include "file_difference.hpp"

namespace vorin {
namespace {

// The line at `pos` without its newline, and the position after it.
std::string_view line_at(std::string_view text, std::size_t pos, std::size_t& next) {
  if (pos >= text.size()) {
    next = text.size();
    return {};
  }
  const std::size_t end = text.find('\n', pos);
  next = end == std::string_view::npos ? text.size() : end + 1;
  return text.substr(pos, (end == std::string_view::npos ? text.size() : end) - pos);
}

std::string shown(std::string_view text, std::size_t pos, std::size_t next, std::string_view line) {
  if (pos >= text.size()) return "(end of file)";
  const bool newline = next > pos && text[next - 1] == '\n';
  return "`" + std::string(line) + "`" + (newline ? "" : " (no final newline)");
}

}  // namespace

std::optional<std::string> first_difference(std::string_view committed, std::string_view generated) {
  if (committed == generated) return std::nullopt;
  std::size_t a = 0;
  std::size_t b = 0;
  // No end condition is needed: the texts are known to be unequal here, so a round must return
  // before both run out.
  for (std::size_t number = 1;; ++number) {
    const bool has_a = a < committed.size();
    const bool has_b = b < generated.size();
    std::size_t next_a = 0;
    std::size_t next_b = 0;
    const std::string_view line_a = line_at(committed, a, next_a);
    const std::string_view line_b = line_at(generated, b, next_b);
    if (line_a != line_b || has_a != has_b || (next_a - a) != (next_b - b)) {
      return "line " + std::to_string(number) + ": committed " + shown(committed, a, next_a, line_a) +
             ", generated " + shown(generated, b, next_b, line_b);
    }
    a = next_a;
    b = next_b;
  }
}

}  // namespace vorin
