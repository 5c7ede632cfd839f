#pragma once
// The matcher of one search request: the query's text as a pattern (escaped
// when it is plain text), compiled once with Unicode classes, "^" and "$" at
// the ends of the field text only, and the query's case and whole-word rules.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/search/search_records.hpp"
#include "platform/regex/regex.hpp"

namespace vorin {

struct SearchMatcher {
  Regex regex;
  bool regex_mode = false;  // the replacement's "$" references are expanded
  bool whole_word = false;
};

// None for an empty query text; `invalid` with the engine's text for a
// pattern that does not compile.
Result<std::optional<SearchMatcher>> build_search_matcher(const SearchQuery& query);

// The text with every ASCII character other than a letter, digit or space
// escaped, so that the pattern matches the text itself.
std::string escape_pattern_text(std::string_view text);

// Null when the pattern compiles with the engine's default options, else its
// error text.
std::optional<std::string> regex_check(std::string_view pattern);

}  // namespace vorin
