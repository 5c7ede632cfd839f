#pragma once
// The mentions of codex entries in one document body: per entry, how often
// it is mentioned and where the first mention stands, in UTF-16 code units
// (the unit the editor counts in) over the body with its review marks'
// removed text blanked.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/codex/codex_matcher.hpp"

namespace vorin {

struct MentionData {
  std::uint32_t count = 0;
  std::uint32_t first_start = 0;
  std::uint32_t first_end = 0;
  bool operator==(const MentionData&) const = default;
};

// By entry id.
using MentionMap = std::map<std::string, MentionData, std::less<>>;

MentionMap doc_mentions(const CodexMatcher& matcher, std::string_view body);

}  // namespace vorin
