#pragma once
// Growing a list of candidate words: a candidate joins only when it is new, not the word
// being looked up, and (for the long form) at least three characters long.

#include <string>
#include <string_view>
#include <vector>

namespace vorin {

// Appends `candidate` when it is not empty, differs from `word` and is not in `list` yet.
void push_new_distinct(std::string candidate, std::string_view word, std::vector<std::string>& list);
// As push_new_distinct; the candidate must also have at least three Unicode scalar values.
void push_new_distinct_long(std::string candidate, std::string_view word, std::vector<std::string>& list);

}  // namespace vorin
