#pragma once
// Text made one line of words: every run of white space becomes one space, and
// none is left at either end.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

// How a byte that is not part of valid UTF-8 is written out.
enum class InvalidUtf8 {
  kept,      // as it is
  replaced,  // as U+FFFD
};

// The collapsed text; `char_starts`, when given, receives the byte offset in
// it of every character written.
std::string collapse_white_space(std::string_view text, InvalidUtf8 invalid = InvalidUtf8::kept,
                                 std::vector<std::size_t>* char_starts = nullptr);

}  // namespace vorin
