#pragma once
// Names the story memories keep finding that have no codex entry yet: the
// proposals of new entries, and the names the writer dismissed.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_form.hpp"
#include "core/ai/ai_project_view.hpp"
#include "core/ai/dismissed_names.hpp"
#include "core/ai/scene_memory_maps.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

struct AiCodexCandidate {
  std::string name;         // as the scenes most often write it
  std::uint32_t scenes = 0;  // distinct scenes whose memory names it
  std::string snippet;      // text of the first such scene around the name
  bool operator==(const AiCodexCandidate&) const = default;
};

constexpr auto json_form(JsonFormOf<AiCodexCandidate>) {
  return json_record("AiCodexCandidate", json_field("name", &AiCodexCandidate::name),
                     json_field("scenes", &AiCodexCandidate::scenes),
                     json_field("snippet", &AiCodexCandidate::snippet));
}

inline constexpr std::size_t kMaxCodexCandidates = 30;

// The dismissed names' comparison keys; empty when the file is missing, does
// not read or is not a record with a list of texts under "names".
std::set<std::string, std::less<>> load_dismissed_names(ProjectFs& fs, const Path& root);

// Names of people and places in at least two scenes' usable memories that are
// no entry's title or alias and not dismissed; most scenes first, then by the
// comparison key; at most 30.
std::vector<AiCodexCandidate> collect_codex_candidates(const AiProjectView& view, const SceneMemoryMap& usable,
                                                       const std::set<std::string, std::less<>>& dismissed);

// About 160 characters of the text (its white space made single spaces)
// around the first place the name stands, compared without letter case; cut
// at spaces and marked with "…" where the text goes on.
std::string mention_snippet(std::string_view text, std::string_view name);

}  // namespace vorin
