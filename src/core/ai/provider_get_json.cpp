/*
 * Fetches a provider's answer and turns it into JSON in two stages: provider_exchange brings the
 * status and body, and reply_json judges them. provider_get_json chains the two and passes on the
 * first failure.
 */
#include "core/ai/provider_get_json.hpp"

#include <atomic>
#include <utility>

#include "core/ai/ai_error_classes.hpp"
#include "core/ai/ai_http.hpp"

namespace vorin {

AiResult<ProviderReply> provider_exchange(AiService& service, AiHttpRequest request, std::size_t cap) {
  if (!service.http) return ai_error(AiFailure::network, "no transport");
  // The waits take a cancel flag by reference; this one is constant and false, so it cannot end
  // them.
  static const std::atomic<bool> never_cancelled{false};
  AiHttpPending pending = ai_http_start_simple(*service.http, std::move(request), service.http->limits.answer_start);
  ProviderReply reply;
  reply.status = TRY(ai_http_wait_head(pending, never_cancelled));
  reply.body = TRY(ai_http_read_body(pending, never_cancelled, cap));
  return reply;
}

AiResult<nlohmann::json> reply_json(AiProviderId provider, const ProviderReply& reply) {
  // The status is judged before parsing, so a 404 with a well-formed JSON body is still an error.
  if (reply.status < 200 || reply.status > 299) return classify_ai_error(provider, reply.status, reply.body);
  // The last argument turns parse exceptions off; a malformed body comes back as a discarded value
  // instead.
  auto value = nlohmann::json::parse(reply.body.begin(), reply.body.end(), nullptr, false);
  if (value.is_discarded()) return ai_error(AiFailure::bad_response, "not JSON");
  return value;
}

AiResult<nlohmann::json> provider_get_json(AiService& service, AiProviderId provider, AiHttpRequest request,
                                           std::size_t cap) {
  const ProviderReply reply = TRY(provider_exchange(service, std::move(request), cap));
  return reply_json(provider, reply);
}

AiResult<nlohmann::json> openrouter_get_json(AiService& service, AiHttpRequest request, std::size_t cap) {
  return provider_get_json(service, AiProviderId::openrouter, std::move(request), cap);
}

}  // namespace vorin
