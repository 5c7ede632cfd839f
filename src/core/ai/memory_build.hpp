#pragma once
// The memory build: the chosen model reads the scenes one at a time and each answer
// becomes the scene's memory file, written as soon as the scene is done, so a build
// that stops keeps what it finished. Memory files of scenes that are gone are removed
// at the end, when the project was whole.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/ai/ai_error.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_project_view.hpp"
#include "core/ai/ai_prompt.hpp"
#include "core/ai/answer_state.hpp"
#include "core/ai/memory_status.hpp"
#include "core/events/progress_payloads.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

struct AiMemoryFailed {
  std::string id;
  AiFailure failure = AiFailure::bad_response;
  bool operator==(const AiMemoryFailed&) const = default;
};

constexpr auto json_form(JsonFormOf<AiMemoryFailed>) {
  return json_record("AiMemoryFailed", json_field("id", &AiMemoryFailed::id),
                     json_field("failure", &AiMemoryFailed::failure));
}

struct AiMemoryBuilt {
  std::uint32_t built = 0;  // memory files written
  std::uint32_t fresh = 0;  // scenes the scope left out
  std::vector<AiMemoryFailed> failed;
  std::optional<AiFailure> stopped;  // the failure that ended the build early
  bool cancelled = false;
  std::uint32_t input_tokens = 0;
  std::uint32_t output_tokens = 0;
  std::uint32_t cached_tokens = 0;
  AiMemoryStatus status;
};

constexpr auto json_form(JsonFormOf<AiMemoryBuilt>) {
  return json_record("AiMemoryBuilt", json_field("built", &AiMemoryBuilt::built),
                     json_field("fresh", &AiMemoryBuilt::fresh), json_field("failed", &AiMemoryBuilt::failed),
                     json_field("stopped", &AiMemoryBuilt::stopped), json_field("cancelled", &AiMemoryBuilt::cancelled),
                     json_field("input_tokens", &AiMemoryBuilt::input_tokens),
                     json_field("output_tokens", &AiMemoryBuilt::output_tokens),
                     json_field("cached_tokens", &AiMemoryBuilt::cached_tokens),
                     json_field("status", &AiMemoryBuilt::status));
}

// One streamed call with its retries and fallbacks; a call in flight ends "cancelled"
// when the job's flag is set.
using MemoryCall = std::function<AiResult<AiAnswer>(const AiPrompt&)>;

struct MemoryBuildJob {
  const std::atomic<bool>* cancel = nullptr;
  std::uint32_t id = 0;
  std::function<std::string()> built_now;  // local time, "%Y-%m-%dT%H:%M:%S%:z"
  // The open project's node ids read afresh; none while it is not fully loaded.
  std::function<std::optional<std::set<std::string>>()> live_ids;
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
};

using MemoryProgressSink = std::function<void(const AiStepProgress&)>;

// The request for one scene: the memory system prompt, the scene message, the roster as
// context, an answer of at most 600 tokens, no reasoning level.
AiPrompt memory_request(const AiModelRef& model, const std::optional<std::string>& roster, const AiViewScene& scene);

// An io error when a memory file cannot be written (the files written so far stay).
Result<AiMemoryBuilt> memory_build(ProjectFs& fs, const Path& root, const AiProjectView& view, const AiModelRef& model,
                                   const MemoryCall& call, const MemoryBuildJob& job, AiMemoryScope scope,
                                   const MemoryProgressSink& progress);

// What a build answers when the provider still needs the writer's consent: nothing sent.
AiMemoryBuilt memory_stopped_for_consent(ProjectFs& fs, const Path& root, const AiProjectView& view);

}  // namespace vorin
