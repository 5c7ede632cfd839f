#pragma once
// The memory build as the service runs it: one build or clear at a time, the
// job registered for its cancel while it runs, the provider's consent checked
// before anything is sent, then every chosen scene sent to the model through
// the service's transport.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_project_view.hpp"
#include "core/ai/ai_service.hpp"
#include "core/ai/memory_build.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

// The project as the build found it: its view, taken once at the start, and
// where its files lie.
struct MemoryBuildProject {
  const AiProjectView* view = nullptr;
  std::string id;  // the project's id, which its consents are kept under
  Path root;
  ProjectFs* fs = nullptr;
  // The project's ids read afresh; none once it is closed or not fully loaded.
  std::function<std::optional<std::set<std::string>>()> live_ids;
};

// Whether the provider still lacks the writer's leave, for the project, to
// receive any kind of text a build of this view would send.
bool memory_build_needs_consent(std::string_view project_id, AiProviderId provider, const AiFile& settings,
                                const AiProjectView& view);

// Busy naming the project's ".vorin/ai" folder while another build or clear
// runs; the settings' error; else the build's answer (stopped for consent
// when the provider still needs the writer's leave: nothing sent).
Result<AiMemoryBuilt> build_ai_memory(AiService& service, const MemoryBuildProject& project, const AiModelRef& model,
                                      AiMemoryScope scope, std::uint32_t job, const MemoryProgressSink& progress);

}  // namespace vorin
