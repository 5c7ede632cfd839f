#pragma once
// Footnotes: the lines of each note, set as the body is at the notes' size
// behind the note's number, and their place at the foot of the page of the
// note's first mark, a note that does not fit continuing on the next page.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/pdf/pdf_laid_out_book.hpp"
#include "core/pdf/pdf_paragraph_text.hpp"

namespace vorin {

struct NoteLayout {
  const LaidOutBook& book;
  const nlohmann::json& notes;  // the book value's notes, by number
  InlineSetting inline_setting;
  std::string scene_break;
};

// The lines of the notes, laid out once each.
std::vector<NoteLine> note_lines_for(const NoteLayout& layout, const std::vector<uint32_t>& numbers);

// Puts note lines on the page as far as they fit below the body's bottom at
// `body_bottom`; the rest (and all once one is carried) join `carried`.
void add_notes(Page& page, std::vector<NoteLine>& carried, double body_bottom, const LaidOutBook& book,
               std::vector<NoteLine> lines);

// Puts the carried note lines on a new page as far as they fit; the rest stay carried.
void place_carried_notes(Page& page, std::vector<NoteLine>& carried, const LaidOutBook& book);

}  // namespace vorin
