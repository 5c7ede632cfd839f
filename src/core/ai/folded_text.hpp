#pragma once
// Finding a quoted passage in a scene despite differences of spacing and
// Unicode composition: both texts are "folded" (every run of white space one
// space, every character with its combining marks in normalization form C),
// and a match must begin and end on whole units of the scene.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/ai/ai_scene_text.hpp"

namespace vorin {

// One unit of a folded text: a run of white space, or a character with the
// combining characters that follow it.
struct FoldUnit {
  std::size_t source_start = 0;  // its bytes in the given text
  std::size_t source_end = 0;
  std::size_t folded_start = 0;  // where its folded form begins in the folded text
};

struct FoldedText {
  std::string text;
  std::vector<FoldUnit> units;  // in text order
};

FoldedText fold_text(std::string_view text);

// A wanted text trimmed of white space and folded.
std::string fold_needle(std::string_view wanted);

// The spans of the given text whose folded form is `needle`, in text order
// (overlapping ones included); none for an empty needle.
std::vector<TextSpan> find_folded(const FoldedText& folded, std::string_view needle);

}  // namespace vorin
