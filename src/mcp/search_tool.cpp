/*
 * Answers a search with scored hits, taken from a ready index or from a scan of a corpus built for
 * that one call. Both ways draw on search_corpus, which gathers scenes, entries and memories from
 * the view. Arguments are checked first, so a bad one fails before any memory file is read. Hits
 * carry only an id, kind, title and score into the answer, and the snippet text is looked up again
 * in the view and the memories.
 */
#include "mcp/search_tool.hpp"

#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "core/ai/scene_memory_file.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/search/passage_kind_name.hpp"
#include "core/search/search_snippet.hpp"
#include "platform/json/json_value_writer.hpp"

namespace vorin::mcp {
namespace {

using nlohmann::json;

constexpr std::size_t kDefaultLimit = 10;
constexpr std::size_t kMaxLimit = 50;

std::size_t search_limit(const json& arguments) {
  const auto it = arguments.find("limit");
  // The default also replaces a negative, fractional or non-numeric limit. The rest is clamped to
  // 1 through 50: 0 gives 1, and 200 gives 50.
  if (it == arguments.end() || !it->is_number_unsigned()) return kDefaultLimit;
  const auto limit = it->get<std::uint64_t>();
  if (limit == 0) return 1;
  return limit > kMaxLimit ? kMaxLimit : static_cast<std::size_t>(limit);
}

ToolResult<std::optional<std::set<PassageKind>>> search_kinds(const json& arguments) {
  const auto it = arguments.find("kinds");
  // An empty optional means no filter was given. An empty array is different: it yields a set with
  // nothing in it.
  if (it == arguments.end() || !it->is_array()) return std::optional<std::set<PassageKind>>();
  std::set<PassageKind> kinds;
  for (const auto& item : *it) {
    const auto kind = item.is_string() ? passage_kind_of_name(item.get<std::string>()) : std::nullopt;
    // One unknown or non-string item fails the whole call instead of being skipped; repeated kinds
    // collapse in the set.
    if (!kind) return ToolError{"unknown kind: " + json_value_text(item)};
    kinds.insert(*kind);
  }
  return std::optional<std::set<PassageKind>>(std::move(kinds));
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append(separator);
    out.append(parts[i]);
  }
  return out;
}

// The text a hit's snippet is cut from.
std::string snippet_source(const ProjectView& view, const std::map<std::string, SceneMemory>& memories,
                           const RetrievalHit& hit) {
  switch (hit.kind) {
    case PassageKind::scene:
      for (const auto& scene : view.scenes) {
        // Only the body is used, so a match in the title or synopsis still gets its snippet from
        // the body.
        if (scene.id == hit.id) return scene.body;
      }
      return {};
    case PassageKind::entry:
    case PassageKind::lore:
      for (const auto& entry : view.entries) {
        if (entry.entry.id != hit.id) continue;
        if (!entry.entry.summary) return entry.body;
        // The summary goes first, so the snippet can be cut from either text.
        return *entry.entry.summary + " " + entry.body;
      }
      return {};
    case PassageKind::memory:
      if (const auto it = memories.find(hit.id); it != memories.end()) return it->second.summary;
      return {};
  }
  return {};
}

// Keeps four decimals: 0.123456 becomes 1234.56, then 1235, then 0.1235.
double rounded_score(double score) { return std::round(score * 10000.0) / 10000.0; }

}  // namespace

RetrievalCorpus search_corpus(const ProjectView& view, const std::map<std::string, SceneMemory>& memories) {
  RetrievalCorpus corpus;
  corpus.scenes.reserve(view.scenes.size());
  for (const auto& scene : view.scenes) {
    // Hits are traced back by id, so a scene without one is left out of the search.
    if (!scene.id) continue;
    corpus.scenes.push_back({*scene.id, scene.title, scene.synopsis ? std::string_view(*scene.synopsis) : "", scene.body});
  }
  corpus.entries.reserve(view.entries.size());
  for (const auto& view_entry : view.entries) {
    const CodexEntry& entry = view_entry.entry;
    std::vector<std::string> aliases;
    for (const auto& alias : entry.aliases) {
      // Disabled aliases are not searchable.
      if (!alias.disabled) aliases.push_back(alias.text);
    }
    // Optional texts are handed over as string_views of the view's and the memories' own strings,
    // so keep both alive and unchanged while the corpus is in use.
    corpus.entries.push_back({entry.id, entry.title, joined(aliases, " "),
                              entry.summary ? std::string_view(*entry.summary) : "", view_entry.body,
                              entry.kind == CodexKind::Lore});
  }
  for (const auto& [id, memory] : memories) {
    corpus.memories.push_back({id, memory.summary, memory.when ? std::string_view(*memory.when) : "",
                               joined(memory.changes, "\n")});
  }
  return corpus;
}

std::map<std::string, SceneMemory> read_view_memories(ProjectFs& fs, const ProjectView& view, std::size_t threads) {
  // Only the ids with a file are read: a missing file is no memory anyway.
  const Path root(view.root);
  const std::set<std::string> stored = stored_memory_ids(fs, root);
  std::vector<const ViewScene*> with_id;
  for (const auto& scene : view.scenes) {
    if (scene.id && stored.contains(*scene.id)) with_id.push_back(&scene);
  }
  // Sized before the threads start: each task writes only its own slot, so no lock is needed and
  // scene order is kept.
  std::vector<std::optional<SceneMemory>> found(with_id.size());
  parallel_for(with_id.size(), threads, [&](std::size_t i) { found[i] = read_ai_memory(fs, root, *with_id[i]->id); });
  std::map<std::string, SceneMemory> memories;
  for (auto& memory : found) {
    // Keyed by the id inside the memory, not the scene id it was looked up by. If two memories
    // carry the same id, the one of the earlier scene stays.
    if (memory) memories.try_emplace(memory->id, std::move(*memory));
  }
  return memories;
}

RetrievalIndex build_view_index(const ProjectView& view, const std::map<std::string, SceneMemory>& memories,
                                std::size_t threads) {
  return build_retrieval_index(search_corpus(view, memories), threads);
}

ToolResult<json> search(ProjectFs& fs, const ProjectView& view, const json& arguments, std::size_t threads,
                        const SearchSources* sources) {
  const std::string query = TRY(required_tool_arg(arguments, "query"));
  const std::size_t limit = search_limit(arguments);
  const auto kinds = TRY(search_kinds(arguments));

  std::map<std::string, SceneMemory> read_here;
  if (!sources) read_here = read_view_memories(fs, view, threads);
  const std::map<std::string, SceneMemory>& memories = sources ? sources->memories : read_here;
  // Three cases: sources with an index use it; sources without one scan, using their memories; no
  // sources means a scan with the memories just read.
  const std::vector<RetrievalHit> found =
      sources && sources->index ? retrieve_passages(*sources->index, query, kinds, limit)
                                : scan_retrieval_corpus(search_corpus(view, memories), query, kinds, limit, threads);
  json hits = json::array();
  for (const auto& hit : found) {
    json entry = json::object();
    entry["id"] = hit.id;
    entry["kind"] = passage_kind_name(hit.kind);
    // Rounded only for the answer, after the hits are chosen, so it does not affect their order.
    entry["score"] = rounded_score(hit.score);
    entry["snippet"] = search_snippet(snippet_source(view, memories, hit), query);
    entry["title"] = hit.title;
    hits.push_back(std::move(entry));
  }
  return hits;
}

}  // namespace vorin::mcp
