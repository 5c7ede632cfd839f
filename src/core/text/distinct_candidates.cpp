/*
 * Filters candidates by exact, case-sensitive comparison while keeping their order of arrival; a
 * rejected one is dropped silently.
 */
#include "core/text/distinct_candidates.hpp"

#include <algorithm>

#include "base/utf8.hpp"

namespace vorin {

void push_new_distinct(std::string candidate, std::string_view word, std::vector<std::string>& list) {
  if (candidate.empty() || candidate == word) return;
  if (std::find(list.begin(), list.end(), candidate) != list.end()) return;
  list.push_back(std::move(candidate));
}

void push_new_distinct_long(std::string candidate, std::string_view word, std::vector<std::string>& list) {
  // Counts scalar values, not bytes: "né" has three bytes but only two scalars and is rejected.
  if (utf8_scalar_count(candidate) < 3) return;
  push_new_distinct(std::move(candidate), word, list);
}

}  // namespace vorin
