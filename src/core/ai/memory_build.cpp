/*
 * Runs the memory build scene by scene: classify the scenes against their stored memories, pick
 * those the scope asks for, then request, parse and write each in turn. A failed scene is recorded
 * and passed over, while a cancel or a stopping failure only leaves the loop, so cleanup and the
 * closing status still run. A file error while saving is different: it returns at once. The status
 * is read back from disk last, after the writes and removals.
 */
#include "core/ai/memory_build.hpp"

#include <algorithm>
#include <limits>

#include "core/ai/ai_error_classes.hpp"
#include "core/ai/ai_log_warning.hpp"
#include "core/ai/memory_answer.hpp"
#include "core/ai/memory_prompt.hpp"
#include "core/ai/name_index.hpp"
#include "core/ai/scene_memory_file.hpp"

namespace vorin {
namespace {

constexpr std::uint32_t kMemoryAnswerTokens = 600;

// Subtracting before comparing keeps the test itself from wrapping: for 4294967290 and 10 the
// bound is 4294967285, so the sum stops at 4294967295.
std::uint32_t add_saturated(std::uint32_t a, std::uint32_t b) {
  return a > std::numeric_limits<std::uint32_t>::max() - b ? std::numeric_limits<std::uint32_t>::max() : a + b;
}

std::set<std::string> scene_and_known_ids(const AiProjectView& view) {
  std::set<std::string> ids(view.known_ids.begin(), view.known_ids.end());
  for (const auto& scene : view.scenes) ids.insert(scene.id);
  return ids;
}

// Deletion needs two signs that the ids are complete: the view the build started from, and a fresh
// reading of the live ids, which catches scenes added while the model worked. An absent live_ids
// callback counts as incomplete, so nothing is removed.
void remove_orphans_when_whole(ProjectFs& fs, const Path& root, const AiProjectView& view, const MemoryBuildJob& job) {
  if (!view.complete) {
    log_warning("memory build: the project view was incomplete; no memory file removed");
    return;
  }
  auto live = job.live_ids ? job.live_ids() : std::nullopt;
  if (!live) {
    log_warning("memory build: the project view is incomplete; no memory file removed");
    return;
  }
  remove_orphan_memories(fs, root, scene_and_known_ids(view), *live, job.now());
}

std::string failure_name(AiFailure failure) { return std::string(json_enum_text(failure)); }

}  // namespace

AiPrompt memory_request(const AiModelRef& model, const std::optional<std::string>& roster, const AiViewScene& scene) {
  AiPrompt prompt;
  prompt.model = model.model;
  prompt.system = std::string(memory_system_prompt());
  prompt.task = memory_scene_message(scene);
  prompt.context = roster;
  prompt.max_tokens = kMemoryAnswerTokens;
  prompt.think = 0;
  return prompt;
}

Result<AiMemoryBuilt> memory_build(ProjectFs& fs, const Path& root, const AiProjectView& view, const AiModelRef& model,
                                   const MemoryCall& call, const MemoryBuildJob& job, AiMemoryScope scope,
                                   const MemoryProgressSink& progress) {
  const auto states = memory_scene_states(fs, root, view);
  const auto chosen = select_memory_scenes(states, scope);
  const auto total = static_cast<std::uint32_t>(chosen.size());
  AiMemoryBuilt result;
  // The chosen positions are a subset of the view's scenes, so this cannot go below zero; scope
  // all makes it 0.
  result.fresh = static_cast<std::uint32_t>(view.scenes.size() - chosen.size());
  const NameIndex names = build_name_index(view.entries);
  const auto roster = entry_roster(view);
  log_warning("memory build: " + std::to_string(total) + " scenes");

  std::uint32_t done = 0;
  for (std::size_t i : chosen) {
    const AiViewScene& scene = view.scenes[i];
    if (job.cancel && job.cancel->load()) {
      result.cancelled = true;
      break;
    }
    // Sent before the call, so done excludes the scene being named. Failed scenes count as done
    // too: three scenes with one failure end at done 3, built 2.
    if (progress) progress(AiStepProgress{job.id, done, total, scene.id});
    auto answer = call(memory_request(model, roster, scene));
    if (!answer.ok()) {
      const AiFailure failure = answer.error().failure;
      if (failure == AiFailure::cancelled) {
        result.cancelled = true;
        break;
      }
      // The scene that met a stopping failure goes into neither failed nor done; stopped alone
      // carries the reason.
      if (ai_failure_stops(failure)) {
        result.stopped = failure;
        break;
      }
      result.failed.push_back({scene.id, failure});
      ++done;
      continue;
    }
    const AiAnswer& got = answer.value();
    // Counted before parsing, since an answer that turns out unusable has used its tokens as well.
    result.input_tokens = add_saturated(result.input_tokens, got.input_tokens);
    result.output_tokens = add_saturated(result.output_tokens, got.output_tokens);
    result.cached_tokens = add_saturated(result.cached_tokens, got.cached_tokens);
    auto memory = parse_memory_answer(got.text, scene, model, job.built_now ? job.built_now() : std::string(),
                                      AiTokens{got.input_tokens, got.output_tokens, got.cached_tokens}, names);
    if (!memory) {
      result.failed.push_back({scene.id, AiFailure::bad_response});
      ++done;
      continue;
    }
    const Path folder = scene_memory_dir(root);
    // Made again for each scene, so a folder removed during a long call does not fail the write.
    if (auto made = fs.create_dir_all(folder); !made.ok()) return AppError::io(folder.string(), made.error());
    TRY(fs.write_atomic(scene_memory_path(root, scene.id), scene_memory_json(*memory)));
    ++result.built;
    ++done;
  }
  if (progress) progress(AiStepProgress{job.id, done, total, std::nullopt});

  remove_orphans_when_whole(fs, root, view, job);
  log_warning("memory build: " + std::to_string(result.built) + " built, " + std::to_string(result.failed.size()) +
              " failed, stopped " + (result.stopped ? failure_name(*result.stopped) : std::string("none")) +
              ", cancelled " + (result.cancelled ? "true" : "false"));
  result.status = ai_memory_status_of(fs, root, view);
  return result;
}

AiMemoryBuilt memory_stopped_for_consent(ProjectFs& fs, const Path& root, const AiProjectView& view) {
  log_warning("memory build stopped: consent required");
  AiMemoryBuilt result;
  result.stopped = AiFailure::consent_required;
  result.status = ai_memory_status_of(fs, root, view);
  return result;
}

}  // namespace vorin
