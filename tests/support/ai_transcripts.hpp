#pragma once
// Short hand-written answer streams, one a dialect, with the answer and the
// token counts each gives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ai/ai_endpoint.hpp"
#include "core/ai/ai_provider_id.hpp"

namespace vorin::test {

struct AiTranscript {
  const char* name;
  AiProviderId provider;
  std::optional<AiEndpointFormat> format;
  std::string body;
  std::string text;
  std::uint32_t input, output, cached;
};

std::vector<AiTranscript> ai_dialect_transcripts();

}  // namespace vorin::test
