/*
 * Sends one request and gathers its whole answer: post_auth_form only builds the form request,
 * while auth_exchange starts it, waits for the status and then reads the body.
 */
#include "core/ai/post_auth_form.hpp"

namespace vorin {

AiResult<AuthAnswer> auth_exchange(const AiHttp& http, AiHttpRequest request, const std::atomic<bool>& cancel,
                                   std::size_t cap) {
  AiHttpPending pending = ai_http_start_simple(http, std::move(request), http.limits.cloud_total);
  AuthAnswer answer;
  answer.status = TRY(ai_http_wait_head(pending, cancel));
  answer.body = TRY(ai_http_read_body(pending, cancel, cap));
  return answer;
}

AiResult<AuthAnswer> post_auth_form(const AiHttp& http, std::string_view origin, std::string_view path,
                                    const AiFormFields& fields, const std::atomic<bool>& cancel) {
  AiHttpRequest request;
  // Joined as given: no slash is added, so `origin` or `path` must bring it.
  request.url = std::string(origin) + std::string(path);
  request.body = fields;
  request.post = true;
  return auth_exchange(http, std::move(request), cancel);
}

}  // namespace vorin
