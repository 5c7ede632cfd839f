#pragma once
// Evaluating collections: the documents a smart query selects and the
// documents a saved collection stands for, in manuscript binder order.

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/collections/collection_records.hpp"
#include "core/project/project_state.hpp"
#include "platform/regex/regex.hpp"

namespace vorin {

// The text condition of a query: none, a pattern or a plain needle.
struct TextMatcher {
  std::optional<Regex> pattern;
  std::optional<std::string> needle;  // lower-cased when not case-sensitive
  bool case_sensitive = false;
};

// An `invalid` error with the pattern library's message for a pattern that does not compile.
Result<TextMatcher> text_matcher_of(const SmartQuery& query);
bool text_matcher_matches(const TextMatcher& matcher, std::string_view text);

// The manuscript documents the query selects, each once. The caller holds the project lock.
Result<std::vector<std::string>> smart_query_eval(const ProjectState& state, const SmartQuery& query);

}  // namespace vorin
