/*
 * Drops leading reasoning blocks from a model's answer and returns the rest from its first
 * non-space character. The lenient step runs first and removes text up to a lone closing tag; the
 * loop then removes complete blocks, so both may act on one answer.
 */
#include "core/ai/strip_think.hpp"

namespace vorin {
namespace {

constexpr std::string_view open_tag = "<think>";
constexpr std::string_view close_tag = "</think>";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view skip_space(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  return text.substr(i);
}

// The closing tag stands on a line of its own.
bool tag_on_own_line(std::string_view before, std::string_view after) {
  std::size_t end = before.size();
  while (end > 0 && (before[end - 1] == ' ' || before[end - 1] == '\t')) --end;
  if (end == 0 || before[end - 1] != '\n') return false;
  std::size_t i = 0;
  while (i < after.size() && (after[i] == ' ' || after[i] == '\t' || after[i] == '\r')) ++i;
  return i < after.size() && after[i] == '\n';
}

}  // namespace

std::string strip_think(std::string_view answer, bool lenient) {
  std::string_view text = skip_space(answer);
  if (lenient && !text.starts_with(open_tag)) {
    const std::size_t close = text.find(close_tag);
    if (close != std::string_view::npos) {
      const std::string_view before = text.substr(0, close);
      const std::string_view after = text.substr(close + close_tag.size());
      // The tag must stand alone on its line or have no blank line before it: "plan</think>Hi"
      // gives "Hi", while "a\n\nb</think>c" stays whole.
      if (before.find(open_tag) == std::string_view::npos &&
          (tag_on_own_line(before, after) || before.find("\n\n") == std::string_view::npos)) {
        text = skip_space(after);
      }
    }
  }
  while (text.starts_with(open_tag)) {
    const std::size_t close = text.find(close_tag, open_tag.size());
    // An unclosed block leaves no answer at all, so the result is empty.
    if (close == std::string_view::npos) return {};
    text = skip_space(text.substr(close + close_tag.size()));
  }
  return std::string(text);
}

}  // namespace vorin
