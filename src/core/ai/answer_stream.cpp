/*
 * Pulls the response body piece by piece, cuts it into lines, gathers the lines into events and
 * hands each event's JSON to the provider's parser. LineBuffer keeps a line split between pieces,
 * the context's SseState keeps an event split between lines, and the AnswerState it points to
 * collects the result. That pointer must be set before the first line is read, and a context
 * serves one stream, since leftovers of one would run into the next. Success here means only that
 * reading ended; finish_answer judges the answer itself.
 */
#include "core/ai/answer_stream.hpp"

#include <nlohmann/json.hpp>

#include "base/ascii.hpp"
#include "base/utf8.hpp"
#include "core/ai/answer_parsers.hpp"
#include "core/ai/messages_text_delta.hpp"

namespace vorin {
namespace {

AiError too_large() { return ai_error(AiFailure::bad_response, "the answer is too large"); }
AiError not_json() { return ai_error(AiFailure::bad_response, "not JSON"); }

bool is_blank(std::string_view text) {
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v') return false;
  }
  return true;
}

AiParse parse_event(AiStreamContext& context, const nlohmann::json& value) {
  AnswerState& answer = *context.answer;
  switch (context.provider) {
    case AiProviderId::anthropic: return parse_anthropic_event(answer, value);
    case AiProviderId::openai:
    case AiProviderId::chatgpt: return parse_responses_event(answer, value);
    case AiProviderId::gemini: return parse_gemini_chunk(answer, value);
    case AiProviderId::openrouter: return parse_chat_event(answer, value);
    case AiProviderId::ollama: return parse_ollama_line(answer, value);
    // A custom endpoint without a format is read as chat completions.
    case AiProviderId::custom:
      return context.format == AiEndpointFormat::anthropic_messages ? parse_anthropic_event(answer, value)
                                                                    : parse_chat_event(answer, value);
  }
  return parse_chat_event(answer, value);
}

}  // namespace

namespace answer_stream_detail {
std::string_view line_text(std::string_view bytes, std::string& lossy) {
  if (bytes.ends_with('\r')) bytes.remove_suffix(1);
  // Validity is judged on whole lines, not on pieces as they arrive, so a character whose bytes
  // fall into two pieces is joined again before this test and is not replaced.
  if (is_ascii(bytes) || is_valid_utf8(bytes)) return bytes;
  lossy = lossy_utf8(bytes);
  return lossy;
}
}  // namespace answer_stream_detail

void split_lines(LineBuffer& buffer, std::string_view bytes, std::vector<std::string>& lines) {
  for_each_line(buffer, bytes, [&lines](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
}

void flush_lines(LineBuffer& buffer, std::vector<std::string>& lines) {
  std::string lossy;
  if (!buffer.unfinished.empty()) lines.emplace_back(answer_stream_detail::line_text(buffer.unfinished, lossy));
  buffer.unfinished.clear();
}

std::optional<SseEvent> sse_dispatch(SseState& state) {
  std::optional<SseEvent> event;
  // An event with a name but no data produces nothing, yet its name is still cleared below so that
  // it can't attach to the next event.
  if (!state.data_lines.empty()) {
    SseEvent made;
    if (state.data_lines.size() == 1) {
      made.data = std::move(state.data_lines.front());
    } else {
      for (std::size_t i = 0; i < state.data_lines.size(); ++i) {
        if (i > 0) made.data += '\n';
        made.data += state.data_lines[i];
      }
    }
    made.name = std::move(state.event_name);
    event = std::move(made);
  }
  state.data_lines.clear();
  state.event_name.reset();
  return event;
}

std::optional<SseEvent> sse_line(SseState& state, std::string_view line) {
  if (line.empty()) return sse_dispatch(state);
  if (line.front() == ':') return std::nullopt;
  const std::size_t colon = line.find(':');
  // A line without a colon is all field name with an empty value, so a bare "data" adds an empty
  // data line. Only one space after the colon is dropped: "data:  x" gives " x".
  const std::string_view field = line.substr(0, colon);
  std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
  if (value.starts_with(' ')) value.remove_prefix(1);
  if (field == "event") state.event_name = std::string(value);
  else if (field == "data") state.data_lines.emplace_back(value);
  return std::nullopt;
}

AiResult<bool> read_answer_stream(AiStreamContext& context, std::string_view line) {
  AnswerState& answer = *context.answer;
  if (context.provider == AiProviderId::ollama) {
    // Blank lines are not JSON and would fail below; the empty line stream_answer adds at the end
    // is also passed over here.
    if (is_blank(line)) return false;
    // With exceptions turned off, bad input comes back as a discarded value, which is tested next.
    const auto value = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (value.is_discarded()) return not_json();
    TRY(parse_ollama_line(answer, value));
    return answer.done;
  }
  const auto event = sse_line(context.sse, line);
  if (!event) return false;
  if (event->data == "[DONE]") {
    answer.done = true;
    return true;
  }
  const bool messages = context.provider == AiProviderId::anthropic ||
                        (context.provider == AiProviderId::custom &&
                         context.format == AiEndpointFormat::anthropic_messages);
  // Text deltas make up the bulk of such a stream, so their text is taken without building a JSON
  // tree. Anything messages_text_delta gives no text for takes the full parse below. A text delta
  // never ends the answer, hence false.
  if (messages) {
    if (const auto text = messages_text_delta(event->data)) {
      append_answer_text(answer, *text);
      return false;
    }
  }
  const auto value = nlohmann::json::parse(event->data.begin(), event->data.end(), nullptr, false);
  if (value.is_discarded()) return not_json();
  TRY(parse_event(context, value));
  // Gemini sets `done` with its finish reason, but chunks after it may still carry usage, so its
  // stream is read to the end.
  return answer.done && context.provider != AiProviderId::gemini;
}

AiResult<void> stream_answer(AiHttpPending& pending, const std::atomic<bool>& cancel, AiStreamContext& context) {
  LineBuffer buffer;
  std::optional<AiError> failure;
  bool stop = false;
  // for_each_line only learns whether to go on, so the reason for stopping is left in `failure` or
  // `stop` for the loop to tell apart.
  auto read_line = [&](std::string_view line) {
    auto outcome = read_answer_stream(context, line);
    if (!outcome.ok()) failure = std::move(outcome).error();
    else stop = *outcome;
    return !failure && !stop;
  };
  std::size_t received = 0;
  for (;;) {
    auto piece = TRY(ai_http_next_chunk(pending, cancel));
    if (!piece) break;
    received += piece->size();
    // The caps are judged on what the piece leaves, before any of its lines is read.
    const std::size_t last_end = piece->rfind('\n');
    // What stays unfinished is counted from the last line end: with 10 bytes buffered, the piece
    // "ab\ncd" leaves 5 - 2 - 1 = 2 bytes, while "abcde" leaves 10 + 5 = 15.
    const std::size_t unfinished = last_end == std::string::npos ? buffer.unfinished.size() + piece->size()
                                                                 : piece->size() - last_end - 1;
    if (received > ai_stream_body_cap || unfinished > ai_stream_line_cap) return too_large();
    for_each_line(buffer, *piece, read_line);
    if (failure) return std::move(*failure);
    if (stop) return {};
  }
  std::vector<std::string> last;
  flush_lines(buffer, last);
  // The extra empty line dispatches a server-sent event whose closing blank line never came, so
  // the last event isn't lost when the body ends early.
  last.emplace_back();
  for (const std::string& line : last) {
    if (!read_line(line)) break;
  }
  if (failure) return std::move(*failure);
  return {};
}

}  // namespace vorin
