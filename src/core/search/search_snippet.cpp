/*
 * Finds a query term in a lower-cased copy of the passage and carries its position back to the
 * original spelling by character index. Cutting at recorded character offsets keeps UTF-8
 * sequences whole.
 */
#include "core/search/search_snippet.hpp"

#include <algorithm>
#include <vector>

#include "core/search/retrieval_tokens.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/collapse_white_space.hpp"

namespace vorin {
namespace {

constexpr std::size_t kSnippetChars = 200;
constexpr std::size_t kSnippetLead = 60;

}  // namespace

std::string search_snippet(std::string_view text, std::string_view query) {
  // White space collapsed, with the byte offset of every character.
  std::vector<std::size_t> offsets;
  const std::string collapsed = collapse_white_space(text, InvalidUtf8::replaced, &offsets);
  const std::size_t length = offsets.size();

  std::size_t start = 0;
  const std::string lower = to_lower_full(collapsed);
  std::size_t lower_length = 0;
  // Counts characters by skipping continuation bytes. The totals must agree, because an index
  // counted in `lower` is used below to look up `offsets`, which belongs to `collapsed`.
  for (std::size_t i = 0; i < lower.size(); ++i) lower_length += (static_cast<unsigned char>(lower[i]) & 0xC0) != 0x80;
  if (lower_length == length) {
    for (const auto& term : retrieval_tokens(query)) {
      if (term.empty()) continue;
      const std::size_t found = lower.find(term);
      if (found == std::string::npos) continue;
      std::size_t index = 0;
      for (std::size_t i = 0; i < found; ++i) index += (static_cast<unsigned char>(lower[i]) & 0xC0) != 0x80;
      // A term at character 100 starts the window at 40; one at 30 starts it at 0.
      start = index > kSnippetLead ? index - kSnippetLead : 0;
      break;
    }
  }
  if (length > kSnippetChars) {
    // Pulls a late window back: with 250 characters, a start of 190 becomes 50.
    start = std::min(start, length - kSnippetChars);
  } else {
    start = 0;
  }
  const std::size_t end = std::min(length, start + kSnippetChars);
  if (start >= end) return {};
  const std::size_t from = offsets[start];
  const std::size_t to = end < length ? offsets[end] : collapsed.size();
  return collapsed.substr(from, to - from);
}

}  // namespace vorin
