#pragma once
// The sign-in services' own exchanges (a code or refresh token for tokens, a
// revoke, a key set, a code for an OpenRouter key): one request through the
// simple exchange of the transport with the sign-in limit, and the whole
// answer read under a cap.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ai/ai_error.hpp"
#include "core/ai/ai_http.hpp"

namespace vorin {

inline constexpr std::size_t auth_answer_cap = 1048576;

struct AuthAnswer {
  std::uint16_t status = 0;
  std::string body;
};

// Transport failures as they are; a longer body than `cap` fails
// `bad_response` "the answer is too large".
AiResult<AuthAnswer> auth_exchange(const AiHttp& http, AiHttpRequest request, const std::atomic<bool>& cancel,
                                   std::size_t cap = auth_answer_cap);

// POST of `fields` form-encoded to `origin` + `path`.
AiResult<AuthAnswer> post_auth_form(const AiHttp& http, std::string_view origin, std::string_view path,
                                    const AiFormFields& fields, const std::atomic<bool>& cancel);

}  // namespace vorin
