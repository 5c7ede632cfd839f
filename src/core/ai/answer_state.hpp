#pragma once
// What one model call's answer has collected so far, as the stream parsers
// fill it, and the finished answer made from it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorin {

// An answer's text never grows past this many bytes.
inline constexpr std::size_t ai_answer_cap = 4194304;

struct AnswerState {
  std::string text;
  std::uint32_t input_tokens = 0;
  std::uint32_t output_tokens = 0;
  std::uint32_t cached_tokens = 0;
  bool done = false;                // the provider marked the answer complete
  bool reasoning_seen = false;      // the provider sent reasoning
  bool too_large = false;           // text was refused by the cap
  std::optional<bool> truncated;    // the finish reason: true when stopped at the output cap
};

struct AiAnswer {
  std::string text;
  std::uint32_t input_tokens = 0;
  std::uint32_t output_tokens = 0;
  std::uint32_t cached_tokens = 0;
  bool operator==(const AiAnswer&) const = default;
};

// Appends when the whole text still fits the cap; otherwise appends nothing
// and marks the answer too large.
inline void append_answer_text(AnswerState& state, std::string_view text) {
  if (text.size() <= ai_answer_cap - state.text.size()) state.text += text;
  else state.too_large = true;
}

}  // namespace vorin
