#pragma once
// Reading a streamed answer: the body into lines, the lines into events
// (server-sent events, or one JSON object a line for Ollama), each event's
// JSON to its dialect's parser. Reading stops at the parser's done mark
// (Gemini is read to its end), at "[DONE]", at the body's end, or at the
// first failure. More than 16 MiB of body, or an unfinished line of more
// than 1 MiB, fails `bad_response` "the answer is too large".

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ai/ai_endpoint.hpp"
#include "core/ai/ai_error.hpp"
#include "core/ai/ai_http.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/answer_state.hpp"

namespace vorin {

inline constexpr std::size_t ai_stream_body_cap = 16777216;
inline constexpr std::size_t ai_stream_line_cap = 1048576;

struct SseEvent {
  std::string data;  // the data lines joined with "\n"
  std::optional<std::string> name;
};

struct SseState {
  std::vector<std::string> data_lines;
  std::optional<std::string> event_name;
};

// The bytes after the last line end.
struct LineBuffer {
  std::string unfinished;
};

struct AiStreamContext {
  AiProviderId provider = AiProviderId::anthropic;
  AnswerState* answer = nullptr;
  SseState sse;
  std::optional<AiEndpointFormat> format;  // custom only
};

// Lines end at "\n" (one "\r" before it goes too); invalid UTF-8 becomes U+FFFD.
void split_lines(LineBuffer& buffer, std::string_view bytes, std::vector<std::string>& lines);
// The same, each complete line handed to `on_line` as it is found (a view of
// the bytes when they are valid UTF-8); stops when `on_line` answers false,
// leaving the rest unread.
template <class OnLine>
bool for_each_line(LineBuffer& buffer, std::string_view bytes, OnLine&& on_line);
// The unfinished line, when not empty, as a last line.
void flush_lines(LineBuffer& buffer, std::vector<std::string>& lines);

// An empty line dispatches; ":" starts a comment; "event" names the event,
// "data" adds a line, other fields are passed over.
std::optional<SseEvent> sse_line(SseState& state, std::string_view line);
std::optional<SseEvent> sse_dispatch(SseState& state);

// One line; true when reading stops here.
AiResult<bool> read_answer_stream(AiStreamContext& context, std::string_view line);

namespace answer_stream_detail {
// The line without its one trailing "\r": a view of `bytes`, or of `lossy`
// holding it with invalid UTF-8 replaced.
std::string_view line_text(std::string_view bytes, std::string& lossy);
}  // namespace answer_stream_detail

template <class OnLine>
bool for_each_line(LineBuffer& buffer, std::string_view bytes, OnLine&& on_line) {
  std::string lossy;
  for (;;) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) break;
    const std::string_view whole = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    if (!buffer.unfinished.empty()) {
      buffer.unfinished.append(whole);
      const std::string joined = std::move(buffer.unfinished);
      buffer.unfinished.clear();
      if (!on_line(answer_stream_detail::line_text(joined, lossy))) return false;
    } else if (!on_line(answer_stream_detail::line_text(whole, lossy))) {
      return false;
    }
  }
  buffer.unfinished.append(bytes);
  return true;
}

AiResult<void> stream_answer(AiHttpPending& pending, const std::atomic<bool>& cancel, AiStreamContext& context);

}  // namespace vorin
