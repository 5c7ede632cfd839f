#include "core/ai/answer_stream.hpp"

#include <nlohmann/json.hpp>

#include "base/utf8.hpp"
#include "core/ai/answer_parsers.hpp"

namespace vorin {
namespace {

AiError too_large() { return ai_error(AiFailure::bad_response, "the answer is too large"); }
AiError not_json() { return ai_error(AiFailure::bad_response, "not JSON"); }

std::string line_text(std::string_view bytes) {
  if (bytes.ends_with('\r')) bytes.remove_suffix(1);
  return is_valid_utf8(bytes) ? std::string(bytes) : lossy_utf8(bytes);
}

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
    case AiProviderId::custom:
      return context.format == AiEndpointFormat::anthropic_messages ? parse_anthropic_event(answer, value)
                                                                    : parse_chat_event(answer, value);
  }
  return parse_chat_event(answer, value);
}

// Every line in order; true when reading stops.
AiResult<bool> read_lines(AiStreamContext& context, std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (TRY(read_answer_stream(context, line))) return true;
  }
  lines.clear();
  return false;
}

}  // namespace

void split_lines(LineBuffer& buffer, std::string_view bytes, std::vector<std::string>& lines) {
  for (;;) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) break;
    if (buffer.unfinished.empty()) {
      lines.push_back(line_text(bytes.substr(0, end)));
    } else {
      buffer.unfinished.append(bytes.data(), end);
      lines.push_back(line_text(buffer.unfinished));
      buffer.unfinished.clear();
    }
    bytes.remove_prefix(end + 1);
  }
  buffer.unfinished.append(bytes);
}

void flush_lines(LineBuffer& buffer, std::vector<std::string>& lines) {
  if (!buffer.unfinished.empty()) lines.push_back(line_text(buffer.unfinished));
  buffer.unfinished.clear();
}

std::optional<SseEvent> sse_dispatch(SseState& state) {
  std::optional<SseEvent> event;
  if (!state.data_lines.empty()) {
    SseEvent made;
    for (std::size_t i = 0; i < state.data_lines.size(); ++i) {
      if (i > 0) made.data += '\n';
      made.data += state.data_lines[i];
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
    if (is_blank(line)) return false;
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
  const auto value = nlohmann::json::parse(event->data.begin(), event->data.end(), nullptr, false);
  if (value.is_discarded()) return not_json();
  TRY(parse_event(context, value));
  return answer.done && context.provider != AiProviderId::gemini;
}

AiResult<void> stream_answer(AiHttpPending& pending, const std::atomic<bool>& cancel, AiStreamContext& context) {
  LineBuffer buffer;
  std::vector<std::string> lines;
  std::size_t received = 0;
  for (;;) {
    auto piece = TRY(ai_http_next_chunk(pending, cancel));
    if (!piece) break;
    received += piece->size();
    split_lines(buffer, *piece, lines);
    if (received > ai_stream_body_cap || buffer.unfinished.size() > ai_stream_line_cap) return too_large();
    if (TRY(read_lines(context, lines))) return {};
  }
  flush_lines(buffer, lines);
  lines.emplace_back();
  TRY(read_lines(context, lines));
  return {};
}

}  // namespace vorin
