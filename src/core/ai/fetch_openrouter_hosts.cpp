/*
 * Looks up the hosts of one OpenRouter model with two requests in turn: the retention listing,
 * then the model's endpoints, which are parsed against the first result. Only the second is
 * required; when the first fails, an empty optional is carried through to the parser and shows in
 * the answer.
 */
#include "core/ai/fetch_openrouter_hosts.hpp"

#include <optional>

#include "core/ai/ai_http.hpp"
#include "core/ai/ai_log_warning.hpp"
#include "core/ai/model_list_request.hpp"
#include "core/ai/openrouter_hosts.hpp"
#include "core/ai/provider_get_json.hpp"

namespace vorin {
namespace {

constexpr std::size_t host_list_body_cap = 4194304;  // 4 MiB

// Every "/"-separated part is a plain name: not empty, "." or "..".
bool is_model_path(std::string_view model) {
  // Cuts the id at each slash: "a/b" gives "a" and "b" and passes, while "a/" ends with an empty
  // part and fails, as does an empty id.
  for (std::size_t start = 0;;) {
    const std::size_t slash = model.find('/', start);
    const std::string_view part = model.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::optional<ZdrHostSet> retention_hosts(AiService& service, std::string_view model) {
  auto reply = openrouter_get_json(service, openrouter_zdr_request(service.http->origins), model_list_body_cap);
  if (!reply.ok()) {
    log_ai_failure("ZDR list of OpenRouter", reply.error());
    // No set at all means the retention state is unknown, which differs from a known set that
    // lacks this model's hosts.
    return std::nullopt;
  }
  return zdr_hosts(reply.value(), model);
}

AiResult<std::vector<AiOpenrouterHost>> listed_hosts(AiService& service, std::string_view model,
                                                     const std::optional<ZdrHostSet>& zdr) {
  const nlohmann::json reply = TRY(openrouter_get_json(
      service, openrouter_endpoints_request(service.http->origins, model), host_list_body_cap));
  return parse_openrouter_endpoints(reply, zdr);
}

}  // namespace

AiOpenrouterHosts fetch_openrouter_hosts(AiService& service, std::string_view model) {
  // Checked first, because the id is handed to the builder of the endpoints request.
  if (!is_model_path(model)) return AiOpenrouterHosts{{}, false, AiFailure::model_not_found};
  if (!service.http) return AiOpenrouterHosts{{}, false, AiFailure::network};
  const std::optional<ZdrHostSet> zdr = retention_hosts(service, model);
  auto hosts = listed_hosts(service, model, zdr);
  if (!hosts.ok()) {
    log_ai_failure("host list of an OpenRouter model", hosts.error());
    return AiOpenrouterHosts{{}, false, hosts.error().failure};
  }
  return AiOpenrouterHosts{std::move(hosts.value()), zdr.has_value(), std::nullopt};
}

}  // namespace vorin
