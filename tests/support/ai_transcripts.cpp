/*
 * Supplies recorded-style answer streams for checking that each provider's wire format is reduced
 * to the same things: the visible text and the input, output and cached token counts. Each entry
 * pairs a raw body with the result expected from it, so one test loop can run through them all.
 * The bodies mix in pings, reasoning, blank lines and non-text parts, which must leave no trace in
 * the text.
 */
#include "support/ai_transcripts.hpp"

namespace vorin::test {

using P = AiProviderId;

// Only the custom provider carries an explicit format; the others leave it empty. Line ends differ
// on purpose of coverage: the "responses" body uses CRLF, the other event streams use plain line
// feeds, and the "ollama" body is one JSON object a line with blank lines between some of them.
std::vector<AiTranscript> ai_dialect_transcripts() {
  // The expected counts follow from the bodies. For "anthropic" the input is 10 + 5 + 2 = 17,
  // cache reads and writes included, and the later output count 42 replaces the early 1. For
  // "gemini" the output is 3 + 4 = 7, thinking tokens included. In "responses" and "chat" the
  // cached tokens are already part of the input, so 30 and 20 stand as sent. "custom messages"
  // reports no input, hence 0, and its think block is cut from the text.
  return {
      {"anthropic", P::anthropic, std::nullopt,
       "event: message_start\n"
       "data: {\"type\":\"message_start\",\"message\":{\"usage\":{\"input_tokens\":10,\"cache_read_input_tokens\":5,"
       "\"cache_creation_input_tokens\":2,\"output_tokens\":1}}}\n\n"
       "event: ping\ndata: {\"type\": \"ping\"}\n\n"
       "event: content_block_start\ndata: {\"type\":\"content_block_start\",\"content_block\":{\"type\":\"thinking\"}}\n\n"
       "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"delta\":{\"type\":\"thinking_delta\","
       "\"thinking\":\"hmm\"}}\n\n"
       "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":"
       "\"text_delta\",\"text\":\"Hello, \"}}\n\n"
       "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"delta\":{\"type\":\"text_delta\","
       "\"text\":\"w\xC3\xB6rld\"}}\n\n"
       "event: message_delta\ndata: {\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"end_turn\"},"
       "\"usage\":{\"output_tokens\":42}}\n\n"
       "event: message_stop\ndata: {\"type\":\"message_stop\"}\n\n",
       "Hello, w\xC3\xB6rld", 17, 42, 5},
      {"responses", P::openai, std::nullopt,
       "event: response.created\r\ndata: {\"type\":\"response.created\"}\r\n\r\n"
       "event: response.reasoning_summary_text.delta\r\ndata: {\"type\":\"response.reasoning_summary_text.delta\"}\r\n\r\n"
       "data: {\"type\":\"response.output_text.delta\",\"delta\":\"Two \"}\r\n\r\n"
       "data: {\"type\":\"response.output_text.delta\",\"delta\":\"words\"}\r\n\r\n"
       "data: {\"type\":\"response.completed\",\"response\":{\"usage\":{\"input_tokens\":30,\"output_tokens\":7,"
       "\"input_tokens_details\":{\"cached_tokens\":12}}}}\r\n\r\n",
       "Two words", 30, 7, 12},
      {"gemini", P::gemini, std::nullopt,
       "data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"plan\",\"thought\":true},{\"text\":\"Ja\"}]}}]}\n\n"
       "data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"wohl\"}]},\"finishReason\":\"STOP\"}],"
       "\"usageMetadata\":{\"promptTokenCount\":9,\"candidatesTokenCount\":3,\"thoughtsTokenCount\":4,"
       "\"cachedContentTokenCount\":1}}\n\n",
       "Jawohl", 9, 7, 1},
      {"chat", P::openrouter, std::nullopt,
       ": OPENROUTER PROCESSING\n\n"
       "data: {\"choices\":[{\"delta\":{\"reasoning\":\"think\"}}]}\n\n"
       "data: {\"choices\":[{\"delta\":{\"content\":\"Yes\"}}]}\n\n"
       "data: {\"choices\":[{\"delta\":{\"content\":[{\"type\":\"text\",\"text\":\", sure\"},{\"type\":\"image\"}]},"
       "\"finish_reason\":\"stop\"}]}\n\n"
       "data: {\"choices\":[],\"usage\":{\"prompt_tokens\":20,\"completion_tokens\":6,"
       "\"prompt_tokens_details\":{\"cached_tokens\":8}}}\n\n"
       "data: [DONE]\n\n",
       "Yes, sure", 20, 6, 8},
      {"custom messages", P::custom, AiEndpointFormat::anthropic_messages,
       "data: {\"type\":\"content_block_delta\",\"delta\":{\"type\":\"text_delta\",\"text\":\"<think>x</think>Hi\"}}\n\n"
       "data: {\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"end_turn\"},\"usage\":{\"output_tokens\":3}}\n\n"
       "data: {\"type\":\"message_stop\"}\n\n",
       "Hi", 0, 3, 0},
      {"ollama", P::ollama, std::nullopt,
       "{\"message\":{\"content\":\"\",\"thinking\":\"hm\"},\"done\":false}\n"
       "\n"
       "{\"message\":{\"content\":\"Local \"},\"done\":false}\n"
       "   \n"
       "{\"message\":{\"content\":\"answer\"},\"done\":false}\n"
       "{\"message\":{\"content\":\"\"},\"done\":true,\"done_reason\":\"stop\",\"prompt_eval_count\":11,"
       "\"eval_count\":2}\n",
       "Local answer", 11, 2, 0},
  };
}

}  // namespace vorin::test
