/*
 * Builds the JSON messages of a request from an AiPrompt, in two shapes that place the system text
 * and the context differently.
 */
#include "core/ai/ai_message_parts.hpp"

namespace vorin {
namespace {

nlohmann::json message(std::string_view role, const std::string& content) {
  return {{"role", role}, {"content", content}};
}

nlohmann::json text_block(const std::string& text) { return {{"type", "text"}, {"text", text}}; }

}  // namespace

// prompt.system is not among these messages, so a caller must send it by another field.
nlohmann::json chat_messages_json(const AiPrompt& prompt) {
  nlohmann::json messages = nlohmann::json::array();
  if (prompt.context) messages.push_back(message("user", *prompt.context));
  messages.push_back(message("user", prompt.task));
  return messages;
}

nlohmann::json anthropic_messages_json(const AiPrompt& prompt, std::uint32_t max_tokens) {
  nlohmann::json system = nlohmann::json::array({text_block(prompt.system)});
  if (prompt.context) {
    nlohmann::json cached = text_block(*prompt.context);
    // The mark covers the request up to and including this block, so the system text before it is
    // cached too, while the task after it may change.
    cached["cache_control"] = {{"type", "ephemeral"}};
    system.push_back(std::move(cached));
  }
  return {{"model", prompt.model},
          {"max_tokens", max_tokens},
          {"system", std::move(system)},
          {"messages", nlohmann::json::array({message("user", prompt.task)})},
          {"stream", true}};
}

}  // namespace vorin
