#pragma once
// Checking the cites of an answer about the book. The model labels scenes S1,
// S2, ... and cites them as "[S3]" or "[S3: "the words"]"; each valid cite
// becomes a short number ("[1]", "[2]", ... in order of first appearance, the
// same scene and words keeping the same number) with a record saying where
// the quoted words stand in the scene, when they do. Invalid labels vanish.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ai/ai_result_records.hpp"

namespace vorin {

// Where the quoted words stand in the scene's text as UTF-16 positions
// (start, end), skipping comments; none when they are not found or the scene
// is not in the project view.
using CiteQuoteFinder =
    std::function<std::optional<std::pair<std::uint32_t, std::uint32_t>>(std::string_view doc, std::string_view quote)>;

struct CheckedAnswer {
  std::string text;
  std::vector<AiCite> cites;
};

// `labels` holds the scene id of S1 first.
CheckedAnswer check_citations(std::string_view answer, const std::vector<std::string>& labels,
                              const CiteQuoteFinder& find_quote);

}  // namespace vorin
