// A provider's model-list and host-list replies are hostile input: read as
// every provider's list, nothing may crash; every model kept has an id, a
// custom list holds at most 2,000 models, an OpenAI list is sorted by id, a
// host is listed once, and every result can be written for the front end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "core/ai/model_limits.hpp"
#include "core/ai/model_list.hpp"
#include "core/ai/openrouter_hosts.hpp"
#include "platform/json/json_io.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const auto reply = parse_json_text(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!reply) return 0;

  const std::vector<AiCustomModel> custom = {{AiProviderId::custom, "mine", 4096u}, {AiProviderId::ollama, "x", {}}};
  for (int p = 0; p <= static_cast<int>(AiProviderId::custom); ++p) {
    const auto provider = static_cast<AiProviderId>(p);
    const auto parsed = parse_model_list(provider, *reply);
    if (parsed) {
      for (const AiModel& model : *parsed) {
        if (model.id.empty() || model.label.empty() || model.source != AiModelSource::provider) __builtin_trap();
      }
      if (provider == AiProviderId::custom && parsed->size() > custom_model_list_cap) __builtin_trap();
      if (provider == AiProviderId::openai &&
          !std::is_sorted(parsed->begin(), parsed->end(), [](const AiModel& a, const AiModel& b) { return a.id < b.id; })) {
        __builtin_trap();
      }
    }
    (void)to_json_string(merge_model_list(provider, parsed, custom));
    for (const ModelLimits& limits : model_limits_of_reply(provider, *reply)) {
      if (limits.id.empty()) __builtin_trap();
    }
  }
  (void)ollama_thinking_capability(*reply);

  const auto zdr = zdr_hosts(*reply, "vendor/model");
  if (const auto hosts = parse_openrouter_endpoints(*reply, zdr)) {
    std::set<std::string_view> seen;
    for (const AiOpenrouterHost& host : *hosts) {
      if (host.host.empty() || host.host.find('/') != std::string::npos || !seen.insert(host.host).second) {
        __builtin_trap();
      }
    }
    (void)to_json_string(AiOpenrouterHosts{*hosts, zdr.has_value(), std::nullopt});
  }
  return 0;
}
