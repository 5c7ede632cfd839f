#pragma once
// What the story memory of a project stands at: each scene's memory classified
// against its current text, the counts a writer sees, what a build would send
// and cost, and the removal of every assistant file of the project.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_project_view.hpp"
#include "core/ai/ai_send.hpp"
#include "core/ai/model_catalogue.hpp"
#include "core/ai/scene_memory.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

enum class AiMemoryScope { stale, all };

constexpr auto json_form(JsonFormOf<AiMemoryScope>) { return json_enum<AiMemoryScope>("stale", "all"); }

enum class MemorySceneState { missing, built, stale };

struct MemorySceneEntry {
  std::optional<SceneMemory> memory;  // when it reads
  MemorySceneState state = MemorySceneState::missing;
  bool changed = false;  // built from a text that has changed a little since
};

struct AiMemoryStatus {
  std::uint32_t scenes = 0;
  std::uint32_t built = 0;  // changed ones included
  std::uint32_t changed = 0;
  std::uint32_t stale = 0;
  std::uint32_t missing = 0;
  std::optional<AiModelRef> model;  // of the newest memory
  std::optional<std::string> built_at;
  bool operator==(const AiMemoryStatus&) const = default;
};

constexpr auto json_form(JsonFormOf<AiMemoryStatus>) {
  return json_record("AiMemoryStatus", json_field("scenes", &AiMemoryStatus::scenes),
                     json_field("built", &AiMemoryStatus::built), json_field("changed", &AiMemoryStatus::changed),
                     json_field("stale", &AiMemoryStatus::stale), json_field("missing", &AiMemoryStatus::missing),
                     json_field("model", &AiMemoryStatus::model), json_field("built_at", &AiMemoryStatus::built_at));
}

// What the assistant knows of the model an estimate is for.
struct MemoryModelFacts {
  std::optional<CatPrices> prices;  // none when unknown
  std::uint32_t context_window = 0;
  std::uint32_t reasoning_allowance = 0;  // tokens the reasoning rules leave the model to think
  bool cloud = false;
  bool consent_needed = false;
};

struct AiMemoryEstimate {
  AiModelRef model;
  AiMemoryScope scope = AiMemoryScope::stale;
  std::uint32_t scenes = 0;
  std::uint32_t fresh = 0;
  std::uint32_t input_tokens = 0;
  std::uint32_t output_tokens = 0;
  std::uint32_t book_tokens = 0;
  std::uint32_t context = 0;
  bool fits = false;
  std::optional<double> cost_usd;
  bool cloud = false;
  bool consent_needed = false;
  std::vector<AiSend> sends;
  bool operator==(const AiMemoryEstimate&) const = default;
};

constexpr auto json_form(JsonFormOf<AiMemoryEstimate>) {
  return json_record(
      "AiMemoryEstimate", json_field("model", &AiMemoryEstimate::model), json_field("scope", &AiMemoryEstimate::scope),
      json_field("scenes", &AiMemoryEstimate::scenes), json_field("fresh", &AiMemoryEstimate::fresh),
      json_field("input_tokens", &AiMemoryEstimate::input_tokens),
      json_field("output_tokens", &AiMemoryEstimate::output_tokens),
      json_field("book_tokens", &AiMemoryEstimate::book_tokens), json_field("context", &AiMemoryEstimate::context),
      json_field("fits", &AiMemoryEstimate::fits), json_field("cost_usd", &AiMemoryEstimate::cost_usd),
      json_field("cloud", &AiMemoryEstimate::cloud), json_field("consent_needed", &AiMemoryEstimate::consent_needed),
      json_field("sends", &AiMemoryEstimate::sends));
}

// One entry per scene of the view, in view order. Unreadable memories are missing.
std::vector<MemorySceneEntry> memory_scene_states(ProjectFs& fs, const Path& root, const AiProjectView& view);

// Positions of the scenes a build sends: all of them, or the stale and missing ones.
std::vector<std::size_t> select_memory_scenes(const std::vector<MemorySceneEntry>& states, AiMemoryScope scope);

AiMemoryStatus memory_status_of_states(const AiProjectView& view, const std::vector<MemorySceneEntry>& states);
AiMemoryStatus ai_memory_status_of(ProjectFs& fs, const Path& root, const AiProjectView& view);

// What a memory build sends: titles, text and codex entries, and lore entries when the view has any.
std::vector<AiSend> memory_build_sends(const AiProjectView& view);

// Reads the memories; sends and writes nothing.
AiMemoryEstimate estimate_memory_build(ProjectFs& fs, const Path& root, const AiProjectView& view,
                                       const AiModelRef& model, AiMemoryScope scope, const MemoryModelFacts& facts);

// Removes root/.vorin/ai except the dismissed-names list, following no link. The first
// failure ends it with an io error naming the path; what went before stays removed.
Status clear_ai_memory_files(ProjectFs& fs, const Path& root);

}  // namespace vorin
