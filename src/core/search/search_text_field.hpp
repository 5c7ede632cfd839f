#pragma once
// The hits of one field text: matches taken left to right, empty matches and
// (with whole word) matches inside a word skipped, each hit with its UTF-16
// offsets, its line and the context of that line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/search/search_matcher.hpp"
#include "core/search/search_records.hpp"

namespace vorin {

// Where the scan of a field has got to: a byte position, its UTF-16 offset and
// its 1-based line.
struct PositionTracker {
  std::size_t byte = 0;
  std::uint32_t utf16 = 0;
  std::uint32_t line = 1;
};

// Moves the tracker forward to byte `offset` (never before it) and answers its
// UTF-16 offset.
std::uint32_t advance_position(PositionTracker& tracker, std::string_view text, std::size_t offset);

// Appends the hit of `match` in `text`.
void make_search_hit(std::string_view text, TextScope field, const RegexMatch& match,
                     std::optional<std::string> replacement, PositionTracker& tracker, std::vector<SearchHit>& hits);

// At most `limit` hits (none: no limit). A match that runs into the engine's
// limits is `invalid`, never the end of the hits.
Result<std::vector<SearchHit>> search_text_field(const SearchMatcher& matcher, std::string_view text, TextScope field,
                                                 const std::optional<std::string>& replacement,
                                                 std::optional<std::size_t> limit);

}  // namespace vorin
