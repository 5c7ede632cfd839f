#include "core/pdf/pdf_notes.hpp"

#include "core/pdf/pdf_json_fields.hpp"

namespace vorin {
namespace {

using Json = nlohmann::json;

// A note being set: its lines so far and its number, which opens its first line.
struct NoteSetting {
  std::vector<NoteLine>& lines;
  std::size_t start = 0;
  std::string dest;
  ParagraphText lead;
};

// The text of a note's next piece: the note's number when nothing is set yet.
ParagraphText note_text(NoteSetting& note) {
  ParagraphText text = std::move(note.lead);
  note.lead = {};
  return text;
}

void add_note_piece(const NoteLayout& layout, NoteSetting& note, const ParagraphText& text, double x, double width, double indent) {
  double note_size = layout.book.size * kNoteScale;
  auto piece = make_piece(layout.book, text, layout.book.font, note_size, width, indent, TextAlign::justify, false, false);
  for (int i = 0; i < piece->block->line_count(); ++i) {
    bool first = note.lines.size() == note.start;
    NoteLine line{.text = piece, .line = i, .x = x, .gap = (first ? 0.4 : kLeading) * note_size,
                  .cap = layout.book.cap * note_size};
    if (first) line.dest = note.dest;
    note.lines.push_back(line);
  }
}

// A block of a note, set as in the body at the notes' size: quotes indented on
// both sides, list items behind their markers with a hanging indent.
void note_block(const NoteLayout& layout, NoteSetting& note, const Json& block, double x, double width) {
  double note_size = layout.book.size * kNoteScale;
  std::string t = text_of(block, "t");
  if (t == "quote") {
    for (const Json& inner : member(block, "c")) note_block(layout, note, inner, x + 1.2 * note_size, width - 2.4 * note_size);
    return;
  }
  if (t == "list") {
    for_each_list_item(block, [&](const std::string& marker, const Json& item) {
      bool first = true;
      for (const Json& inner : item) {
        if (first && text_of(inner, "t") == "para") {
          ParagraphText text = note_text(note);
          text.text += marker;
          append_inlines(member(inner, "c"), InlineStyle{}, text, layout.inline_setting);
          add_note_piece(layout, note, text, x + 1.2 * note_size, width - 1.2 * note_size, -1.2 * note_size);
        } else {
          if (first) {
            ParagraphText text = note_text(note);
            text.text += marker;
            add_note_piece(layout, note, text, x, width, 0);
          }
          note_block(layout, note, inner, x + 1.2 * note_size, width - 1.2 * note_size);
        }
        first = false;
      }
    });
    return;
  }
  ParagraphText text = note_text(note);
  if (t == "para" || t == "heading") {
    append_inlines(member(block, "c"), InlineStyle{}, text, layout.inline_setting);
  } else if (t == "code_block") {
    text.text += text_of(block, "v");
  } else if (t == "image") {
    text.text += text_of(block, "alt");
  } else if (t == "scene_break") {
    text.text += layout.scene_break;
  }
  add_note_piece(layout, note, text, x, width, 0);
}

}  // namespace

// The lines of the notes, laid out once each.
std::vector<NoteLine> note_lines_for(const NoteLayout& layout, const std::vector<uint32_t>& numbers) {
  std::vector<NoteLine> lines;
  for (uint32_t n : numbers) {
    const Json& blocks = member(layout.notes, std::to_string(n).c_str());
    NoteSetting note{.lines = lines, .start = lines.size(), .dest = "vorin-fn-" + std::to_string(n), .lead = {}};
    note.lead.text = std::to_string(n);
    note.lead.spans.push_back(TextSpan{.start = 0, .end = note.lead.text.size(), .superscript = true});
    if (!blocks.is_array() || blocks.empty()) {
      add_note_piece(layout, note, note_text(note), 0, layout.book.area_width, 0);
      continue;
    }
    note.lead.text += " ";
    for (const Json& block : blocks) note_block(layout, note, block, 0, layout.book.area_width);
  }
  return lines;
}

// Puts note lines on the current page as far as they fit above the body's
// bottom; the rest continue on the next page.
void add_notes(Page& page, std::vector<NoteLine>& carried, double body_bottom, const LaidOutBook& book,
               std::vector<NoteLine> lines) {
  for (NoteLine& line : lines) {
    if (!carried.empty()) {
      carried.push_back(std::move(line));
      continue;
    }
    std::vector<NoteLine> trial = page.notes;
    trial.push_back(line);
    if (body_bottom + notes_height(trial, book.size) > book.area_height && !page.notes.empty()) {
      carried.push_back(std::move(line));
      continue;
    }
    page.notes.push_back(std::move(line));
  }
}

void place_carried_notes(Page& page, std::vector<NoteLine>& carried, const LaidOutBook& book) {
  std::vector<NoteLine> lines = std::move(carried);
  carried.clear();
  for (NoteLine& line : lines) {
    std::vector<NoteLine> trial = page.notes;
    trial.push_back(line);
    if (notes_height(trial, book.size) > book.area_height && !page.notes.empty()) {
      carried.push_back(std::move(line));
      continue;
    }
    if (!carried.empty()) {
      carried.push_back(std::move(line));
      continue;
    }
    page.notes.push_back(std::move(line));
  }
}

}  // namespace vorin
