/*
 * Takes Markdown to its counts in steps: review marks are resolved as accepted, the result is
 * reduced to plain text, and that one text goes to both the word and the character counter.
 */
#include "core/counts/count_text.hpp"

#include "core/counts/plain_text.hpp"
#include "core/critic/critic_resolve.hpp"
#include "core/critic/parse_critic_marks.hpp"

namespace vorin {

std::string critic_apply_for_count(std::string_view text, bool reject) {
  const std::vector<CriticMark> marks = parse_critic_marks(text);
  return critic_resolve_text(text, marks,
                             [&](std::size_t, const CriticMark& mark, std::string& out) {
                               // The span is a range of the original text, chosen by `reject`; an
                               // empty one makes the mark vanish.
                               const auto [from, to] = critic_mark_span(mark, reject);
                               out.append(text.substr(from, to - from));
                             });
}

std::string count_plain_text(std::string_view text) {
  const std::string resolved = critic_apply_for_count(text, false);
  std::string plain;
  append_plain_text(resolved, plain);
  return plain;
}

Counts count_text(std::string_view text) {
  const std::string plain = count_plain_text(text);
  return Counts{count_words(plain), count_graphemes(plain)};
}

}  // namespace vorin
