#pragma once
// The fixed origins of the cloud providers: "https://" and the API host, no
// trailing "/". Request URLs are an origin followed directly by a path. The
// values are configuration of the build (cmake/AiAssistant.cmake); tests
// hand their own origins to the code that builds requests.

#include <string>

namespace vorin {

struct AiProviderOrigins {
  std::string anthropic;
  std::string openai;  // also the ChatGPT account's model list
  std::string gemini;
  std::string openrouter;
  std::string chatgpt_signin;  // the account sign-in service
  std::string chatgpt_issuer;  // the expected issuer of its ID tokens (the same host)
};

AiProviderOrigins ai_provider_origins();

}  // namespace vorin
