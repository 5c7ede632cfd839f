#pragma once
// Browser sign-in and signing out as the service runs them. A sign-in is a
// job of the service's sign-in table for its whole run, so a cancel of its
// number stops it; OpenRouter's gives an API key stored like a typed one,
// ChatGPT's an account. A sign-in that fails is an answer, not an error.

#include <cstdint>

#include "base/result.hpp"
#include "core/ai/ai_provider_status.hpp"
#include "core/ai/ai_service.hpp"
#include "core/ai/ai_signin_result.hpp"

namespace vorin {

// Invalid "<provider> has no browser sign-in" for a provider that signs in
// with a typed key or none.
Result<AiSigninResultOf<AiProviderStatus>> ai_signin(AiService& service, AiProviderId provider, std::uint32_t job);

// ChatGPT: the account's refresh token revoked at the sign-in service (when
// one is stored), then the account forgotten whatever the revoke's outcome;
// `revoked` says whether the service confirmed it. Every other provider: its
// key removed, `revoked` none.
Result<AiSignedOut> ai_signout(AiService& service, AiProviderId provider);

}  // namespace vorin
