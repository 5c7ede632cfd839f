#pragma once
// The model providers, in their fixed order (tables keyed by provider use it).

#include <string_view>

#include "base/json_form.hpp"

namespace vorin {

enum class AiProviderId { anthropic, openai, gemini, openrouter, chatgpt, ollama, custom };

constexpr auto json_form(JsonFormOf<AiProviderId>) {
  return json_enum<AiProviderId>("anthropic", "openai", "gemini", "openrouter", "chatgpt", "ollama", "custom");
}

}  // namespace vorin
