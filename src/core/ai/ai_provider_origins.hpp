#pragma once
// The fixed origins of the cloud providers: "https://" and the API host, no
// trailing "/". Request URLs are an origin followed directly by a path.

#include <string>

namespace vorin {

struct AiProviderOrigins {
  std::string anthropic;
  std::string openai;
  std::string gemini;
  std::string openrouter;
  std::string chatgpt_signin;  // the account sign-in service
  std::string chatgpt_issuer;  // the expected issuer of its ID tokens (the same host)
};

inline AiProviderOrigins ai_provider_origins() {
  return {"https://api.anthropic.com",         "https://api.openai.com",
          "https://generativelanguage.googleapis.com", "https://openrouter.ai",
          "https://auth.openai.com",           "https://auth.openai.com"};
}

}  // namespace vorin
