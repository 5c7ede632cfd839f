#pragma once
// Natural order of names: runs of ASCII digits compare by value, so
// "chapter 2" sorts before "chapter 10".

#include <compare>
#include <string_view>

namespace vorin {

// The order listings sort names by: case folded (full Unicode lower case),
// digit runs by value (leading zeros ignored), a digit run before a text
// run, text runs by their bytes; fewer runs first; ties broken by the
// original bytes, so only identical texts are equal.
std::strong_ordering natural_cmp_folded(std::string_view a, std::string_view b);

// The case-sensitive form: characters compare by code point, digit runs by
// value, and texts that differ only in leading zeros are equal ("a01" and
// "a1"); the shorter remainder is less.
std::strong_ordering natural_cmp(std::string_view a, std::string_view b);

}  // namespace vorin
