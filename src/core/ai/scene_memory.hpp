#pragma once
// SceneMemory: what a model recorded about one scene, with the fingerprints of
// the text it was made from. One file per scene: .vorin/ai/scenes/<id>.json,
// pretty JSON in the key order below with a final line feed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ai/ai_provider_id.hpp"
#include "base/json_form.hpp"

namespace vorin {

// A person or place of the scene: the matched entry's id, or the name as given.
struct AiMemoryRef {
  std::optional<std::string> id;
  std::optional<std::string> name;
  bool operator==(const AiMemoryRef&) const = default;
};

constexpr auto json_form(JsonFormOf<AiMemoryRef>) {
  return json_record("AiMemoryRef", json_field("id", &AiMemoryRef::id).omit_when_absent(),
                     json_field("name", &AiMemoryRef::name).omit_when_absent());
}

struct AiTokens {
  std::uint32_t input = 0;
  std::uint32_t output = 0;
  std::uint32_t cached = 0;
  bool operator==(const AiTokens&) const = default;
};

constexpr auto json_form(JsonFormOf<AiTokens>) {
  return json_record("AiTokens", json_field("input", &AiTokens::input), json_field("output", &AiTokens::output),
                     json_field("cached", &AiTokens::cached));
}

struct SceneMemory {
  std::uint32_t v = 1;
  std::string id;
  std::string hash;  // content hash of the title and text it was made from
  AiProviderId provider = AiProviderId::anthropic;
  std::string model;
  std::string built;  // local time, "%Y-%m-%dT%H:%M:%S%:z"
  std::string summary;
  std::vector<AiMemoryRef> who;
  std::vector<AiMemoryRef> where;
  std::optional<std::string> when;  // written as null when absent
  std::vector<std::string> changes;
  std::vector<std::string> entries;  // sorted, no repeats
  AiTokens tokens;
  std::optional<std::string> shape;  // left out when absent
  bool operator==(const SceneMemory&) const = default;
};

constexpr auto json_form(JsonFormOf<SceneMemory>) {
  return json_record("SceneMemory", json_field("v", &SceneMemory::v), json_field("id", &SceneMemory::id),
                     json_field("hash", &SceneMemory::hash), json_field("provider", &SceneMemory::provider),
                     json_field("model", &SceneMemory::model), json_field("built", &SceneMemory::built),
                     json_field("summary", &SceneMemory::summary), json_field("who", &SceneMemory::who),
                     json_field("where", &SceneMemory::where), json_field("when", &SceneMemory::when),
                     json_field("changes", &SceneMemory::changes), json_field("entries", &SceneMemory::entries),
                     json_field("tokens", &SceneMemory::tokens),
                     json_field("shape", &SceneMemory::shape).omit_when_absent());
}

}  // namespace vorin
