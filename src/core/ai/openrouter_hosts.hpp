#pragma once
// OpenRouter's listings of the hosts that serve a model, and of the hosts
// that keep no data (zero data retention). A host is the part of an entry's
// "tag" before its first "/" ("deepinfra/fp8" is served by "deepinfra").

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ai/ai_error.hpp"
#include "core/ai/ai_model_records.hpp"

namespace vorin {

using ZdrHostSet = std::set<std::string, std::less<>>;

// The hosts of a model's "/endpoints" reply, each once, in the reply's order;
// `zdr` only when the retention set is known and holds the host. A reply
// without data.endpoints fails with `bad_response` "unexpected host list".
AiResult<std::vector<AiOpenrouterHost>> parse_openrouter_endpoints(const nlohmann::json& reply,
                                                                          const std::optional<ZdrHostSet>& zdr);

// The hosts the retention list names for `model`; none when the reply has no
// "data" list.
std::optional<ZdrHostSet> zdr_hosts(const nlohmann::json& reply, std::string_view model);

}  // namespace vorin
