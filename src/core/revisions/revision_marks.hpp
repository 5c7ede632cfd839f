#pragma once
// Revision marks: which spans of a document's current text changed in which
// of the recent rounds, each span labelled with the latest round that changed
// it. A paragraph that stood anywhere in the manuscript when a round began
// does not count as changed in that round.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/revisions/revision_records.hpp"
#include "core/revisions/revision_text.hpp"

namespace vorin {

struct TextViewHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The trimmed texts of every paragraph of every baseline of a round.
using ParagraphSet = std::unordered_set<std::string, TextViewHash, std::equal_to<>>;

struct RevisionRoundInput {
  std::uint32_t round = 0;
  const RevisionText* baseline = nullptr;  // none: the document had no baseline
  const ParagraphSet* paragraphs = nullptr;
};

// The marks of `source`, in UTF-16 offsets of the source, ordered by position.
std::vector<RevisionMark> parse_revision_marks(std::string_view source, std::vector<RevisionRoundInput> rounds);

// The byte ranges of `current.text` that one round's comparison finds changed.
std::vector<std::pair<std::size_t, std::size_t>> revision_round_diff(const RevisionRoundInput& round,
                                                                     const RevisionText& current);

}  // namespace vorin
