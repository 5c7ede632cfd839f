#pragma once
// One model call's prompt: what the task and memory code build and the request bodies send.

#include <cstdint>
#include <optional>
#include <string>

namespace vorin {

struct AiPrompt {
  std::string model;                   // the provider's model id
  std::string system;                  // the system text
  std::string task;                    // the task text, sent last
  std::optional<std::string> context;  // the long context block, sent before the task
  std::uint32_t max_tokens = 0;        // the answer size the task asks for
  std::uint8_t think = 0;              // 0 no reasoning level, 1 low, 2 medium, 3 high
};

}  // namespace vorin
