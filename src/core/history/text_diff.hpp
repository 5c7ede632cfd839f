#pragma once
// The one comparison of two texts that every view of changes shows: tokens
// of both texts, a shortest edit between them, tidied so that it reads
// naturally (deletions slid to the later of equal places, single white space
// between two changes taken into the change), as runs of text with counts.

#include <string_view>
#include <vector>

#include "core/history/diff_records.hpp"

namespace vorin {

// The runs in text order: the equal and delete texts joined give the old
// text, the equal and insert texts joined the new text.
std::vector<DiffOp> diff_texts(std::string_view old_text, std::string_view new_text, DiffGranularity granularity);

// The runs with the words and characters of every inserted and every deleted run.
Diff diff_for_history(std::string_view old_text, std::string_view new_text, DiffGranularity granularity);

// Two texts the writer has in hand (what was typed against what is on disk), compared as
// every other view of changes compares them.
inline Diff text_compare(std::string_view old_text, std::string_view new_text, DiffGranularity granularity) {
  return diff_for_history(old_text, new_text, granularity);
}

}  // namespace vorin
