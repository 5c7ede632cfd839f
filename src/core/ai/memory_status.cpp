/*
 * Compares stored memories with the current scenes and derives from that the status counts, the
 * scenes a build would send and its estimated cost; it also clears the assistant folder.
 * memory_scene_states does the reading, and the status, the estimate and the build itself start
 * from its result, so they share one rule for what is stale. Token sums run in 64 bits and are
 * clamped to 32 when stored. Clearing is separate and works on the disk alone.
 */
#include "core/ai/memory_status.hpp"

#include <algorithm>
#include <limits>

#include "core/ai/memory_prompt.hpp"
#include "core/ai/model_prices.hpp"
#include "core/ai/name_index.hpp"
#include "core/ai/scene_memory_file.hpp"
#include "core/ai/token_estimate.hpp"
#include "core/files/remove_tree.hpp"
#include "core/parallel/parallel_for.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {
namespace {

constexpr std::string_view kDismissedFile = "codex-dismissed.json";
constexpr std::uint32_t kAnswerTokens = 300;
constexpr std::uint64_t kContextReserve = 8000;

// Clamps where a plain cast would wrap: 4294967296 becomes 4294967295, not 0.
std::uint32_t saturated(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

// Half away from zero at six decimals.

std::uint64_t book_tokens_of(const AiProjectView& view) {
  std::uint64_t sum = 0;
  if (view.logline) sum += estimate_tokens(*view.logline);
  if (view.synopsis) sum += estimate_tokens(*view.synopsis);
  for (const auto& scene : view.scenes) sum += estimate_tokens(scene.title) + estimate_tokens(scene.text);
  for (const auto& entry : view.entries) {
    sum += estimate_tokens(entry.title) + estimate_tokens(entry.body);
    if (entry.summary) sum += estimate_tokens(*entry.summary);
    for (const auto& alias : entry.aliases) sum += estimate_tokens(alias);
  }
  return sum;
}

}  // namespace

std::vector<MemorySceneEntry> memory_scene_states(ProjectFs& fs, const Path& root, const AiProjectView& view) {
  // Sized before the loop because each worker writes only its own slot; that needs no lock and
  // keeps view order, but growing the vector inside would break it.
  std::vector<MemorySceneEntry> states(view.scenes.size());
  // Each scene's memory is read and its text hashed on its own: a large book spreads them.
  parallel_for(view.scenes.size(), available_threads(), [&](std::size_t i) {
    const AiViewScene& scene = view.scenes[i];
    MemorySceneEntry& entry = states[i];
    entry.memory = read_ai_memory(fs, root, scene.id);
    if (!entry.memory) return;
    // A small change still counts as built and just sets the flag, so the stale scope leaves that
    // scene alone.
    switch (memory_freshness(*entry.memory, scene.title, scene.text)) {
      case MemoryFreshness::fresh: entry.state = MemorySceneState::built; break;
      case MemoryFreshness::changed:
        entry.state = MemorySceneState::built;
        entry.changed = true;
        break;
      case MemoryFreshness::stale: entry.state = MemorySceneState::stale; break;
    }
  });
  return states;
}

std::vector<std::size_t> select_memory_scenes(const std::vector<MemorySceneEntry>& states, AiMemoryScope scope) {
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (scope == AiMemoryScope::all || states[i].state != MemorySceneState::built) chosen.push_back(i);
  }
  return chosen;
}

// Each entry adds to one of built, stale and missing, and changed overlaps built: 6 built (2 of
// them changed), 1 stale and 3 missing make 10 scenes. The states must come from the same view for
// the sums to match.
AiMemoryStatus memory_status_of_states(const AiProjectView& view, const std::vector<MemorySceneEntry>& states) {
  AiMemoryStatus status;
  status.scenes = saturated(view.scenes.size());
  std::optional<DateTime> newest;
  const SceneMemory* newest_memory = nullptr;
  for (const auto& entry : states) {
    switch (entry.state) {
      case MemorySceneState::built: ++status.built; break;
      case MemorySceneState::stale: ++status.stale; break;
      case MemorySceneState::missing: ++status.missing; break;
    }
    if (entry.changed) ++status.changed;
    if (!entry.memory) continue;
    // Instants are compared, not strings, so offsets count: 10:00+07:00 is earlier than 04:00Z on
    // the same day. A memory whose time does not parse stays in the counts but cannot supply the
    // model or date.
    const auto built = parse_rfc3339(entry.memory->built);
    if (!built) continue;
    // Of equal instants the later scene wins.
    if (!newest || !built->is_before(*newest)) {
      newest = built;
      newest_memory = &*entry.memory;
    }
  }
  if (newest_memory) {
    status.model = AiModelRef{newest_memory->provider, newest_memory->model};
    status.built_at = newest_memory->built;
  }
  return status;
}

AiMemoryStatus ai_memory_status_of(ProjectFs& fs, const Path& root, const AiProjectView& view) {
  return memory_status_of_states(view, memory_scene_states(fs, root, view));
}

std::vector<AiSend> memory_build_sends(const AiProjectView& view) {
  std::vector<AiSend> sends = {AiSend::scene_titles, AiSend::scene_text, AiSend::codex_entries};
  if (std::any_of(view.entries.begin(), view.entries.end(),
                  [](const AiViewEntry& e) { return e.kind == CodexKind::Lore; })) {
    sends.push_back(AiSend::lore_entries);
  }
  return sends;
}

AiMemoryEstimate estimate_memory_build(ProjectFs& fs, const Path& root, const AiProjectView& view,
                                       const AiModelRef& model, AiMemoryScope scope, const MemoryModelFacts& facts) {
  const auto states = memory_scene_states(fs, root, view);
  const auto chosen = select_memory_scenes(states, scope);
  AiMemoryEstimate estimate;
  estimate.model = model;
  estimate.scope = scope;
  estimate.scenes = saturated(chosen.size());
  estimate.fresh = saturated(view.scenes.size() - chosen.size());

  const auto roster = entry_roster(view);
  const std::uint64_t fixed = estimate_tokens(memory_system_prompt()) + (roster ? estimate_tokens(*roster) : 0);
  std::uint64_t input = 0;
  // Each scene is its own request, so prompt and roster count every time: 5 scenes with 1,200
  // fixed and 800 of their own give 10,000.
  for (std::size_t i : chosen) input += fixed + estimate_tokens(memory_scene_message(view.scenes[i]));
  estimate.input_tokens = saturated(input);
  // With an allowance of 200, 10 scenes give 10 * (300 + 200) = 5,000.
  estimate.output_tokens =
      saturated(static_cast<std::uint64_t>(chosen.size()) * (kAnswerTokens + std::uint64_t{facts.reasoning_allowance}));

  const std::uint64_t book = book_tokens_of(view);
  estimate.book_tokens = saturated(book);
  estimate.context = facts.context_window;
  // The whole book is weighed here, whatever the scope: 120,000 tokens need a window of at least
  // 128,000.
  estimate.fits = std::uint64_t{facts.context_window} >= book + kContextReserve;
  // Without prices the cost stays empty, which differs from a cost of 0.
  if (facts.prices) estimate.cost_usd = cost_usd_of(*facts.prices, estimate.input_tokens, estimate.output_tokens);
  estimate.sends = memory_build_sends(view);
  estimate.cloud = facts.cloud;
  estimate.consent_needed = facts.consent_needed;
  return estimate;
}

Status clear_ai_memory_files(ProjectFs& fs, const Path& root) {
  const Path folder = root / ".vorin" / "ai";
  // Must come before the listing: a linked folder would lead the removal into the files it points
  // at. Only the link itself goes, and no dismissed list is kept in that case.
  auto link = fs.is_link(folder);
  if (!link.ok()) return AppError::io(folder.string(), link.error());
  if (link.value()) {
    if (auto removed = fs.remove_link(folder); !removed.ok()) return AppError::io(folder.string(), removed.error());
    return {};
  }
  auto found = fs.stat(folder);
  if (!found.ok()) return AppError::io(folder.string(), found.error());
  if (!found.value()) return {};
  auto entries = fs.list_dir(folder);
  if (!entries.ok()) return AppError::io(folder.string(), entries.error());
  bool kept = false;
  for (const FsEntry& entry : entries.value()) {
    if (entry.name == kDismissedFile && entry.is_file) {
      // Only a real file earns the exception; a link by that name is removed like the rest.
      auto is_link = fs.is_link(folder / entry.name);
      if (!is_link.ok()) return AppError::io((folder / entry.name).string(), is_link.error());
      if (!is_link.value()) {
        kept = true;
        continue;
      }
    }
    TRY(remove_entry(fs, folder, entry));
  }
  // A kept list leaves the folder non-empty, so the folder has to stay.
  if (!kept) {
    if (auto gone = fs.remove_dir(folder); !gone.ok()) return AppError::io(folder.string(), gone.error());
  }
  return {};
}

}  // namespace vorin
