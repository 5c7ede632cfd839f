#pragma once
// The short text shown with a search hit: a window of the passage around the
// first query term it holds.

#include <string>
#include <string_view>

namespace vorin {

// Up to 200 characters (Unicode scalar values) of the text with its white space
// collapsed to single spaces, starting 60 characters before the first search
// term of the query found in the lower-cased text (the terms taken in query
// order), and never running short of 200 before the end. From the start when no
// term is found, or when lower-casing changes the number of characters.
std::string search_snippet(std::string_view text, std::string_view query);

}  // namespace vorin
