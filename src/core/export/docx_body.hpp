#pragma once
// The body of a written DOCX document: paragraphs, runs, footnotes, comments,
// tracked changes and pictures, built from the book's blocks and inlines as
// WordprocessingML text. The package around it is put together by `docx_write`.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/export/book.hpp"
#include "core/export/compile_records.hpp"
#include "core/export/docx_relationships.hpp"

namespace vorin {

// The namespace declarations of every WordprocessingML part we write.
inline constexpr std::string_view kDocxNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";

struct DocxParagraph {
  std::string style;          // paragraph style id; empty for none
  bool page_break_before = false;
  std::string spacing;        // attributes of the spacing element
  std::string indent;         // attributes of the indentation element
  std::string align;          // "center", "right"; empty for the style's
  bool note_size = false;     // the paragraph mark at footnote size
  std::string content;        // runs, hyperlinks, changes and comment marks
};

struct DocxMedia {
  std::string part;  // "word/media/…"
  std::string data;
  std::string media_type;
};

// What one package needs while its body and footnotes are built.
struct DocxBookState {
  const Book& book;
  const CompilePreset& preset;
  std::string author;  // on comments and tracked changes
  double text_width = 0;   // points
  double text_height = 0;  // points
  std::map<uint32_t, const Note*> notes;  // by number
  std::set<uint32_t> placed_notes;
  // Notes first cited inside a footnote: a footnote cannot hold another, so
  // their references are placed at the end of the scene, where the book's
  // numbering met them too.
  std::vector<uint32_t> notes_cited_in_notes;
  std::map<uint32_t, std::string> footnotes;  // footnote id -> the footnote element
  uint32_t footnote_count = 0;
  std::string comments;  // the comment elements
  uint32_t comment_count = 0;
  // Footnotes take the ids 1 up to the number of notes (-1 and 0 are the
  // separators); comments are numbered after them, since LibreOffice pairs a
  // comment with the footnote of the same id and loses notes.
  uint32_t comment_id_base = 0;
  uint32_t last_comment_id = 0;  // the largest comment id written
  DocxRelationships document_rels;
  DocxRelationships footnote_rels;
  std::map<std::string, std::string> document_images;  // asset -> relationship id
  std::map<std::string, std::string> footnote_images;
  std::map<std::string, std::size_t> media_index;      // asset -> index in `media`
  std::vector<DocxMedia> media;
  uint32_t document_drawings = 0;
  uint32_t footnote_drawings = 0;
};

// Page width and height in twips, portrait.
std::pair<uint32_t, uint32_t> docx_page_size(PageSize page);

DocxBookState docx_book_state(const Book& book, const CompilePreset& preset);

// One list of paragraphs: the document body, or one footnote's text.
struct DocxBuilder {
  DocxBookState& state;
  bool in_note = false;
  bool after_break = true;
  std::vector<DocxParagraph> paragraphs;
};

struct DocxRunFlags {
  bool italic = false;
  bool bold = false;
  bool strike = false;
  bool deleted = false;
  bool link = false;
  bool code = false;
};

void docx_build_blocks(DocxBuilder& builder, const std::vector<Block>& blocks, uint32_t depth);
std::string docx_build_inlines(DocxBuilder& builder, const std::vector<Inline>& inlines);
// A heading paragraph in the style of its level (levels past 3 take the level-3 style).
void docx_add_heading(DocxBuilder& builder, uint32_t level, std::string content, bool page_break_before);
void docx_add_scene_break(DocxBuilder& builder);
// Ends the body's last paragraph with the references of the notes first cited
// inside footnotes since the last call, so the word processor numbers them as
// the book does.
void docx_place_notes_cited_in_notes(DocxBuilder& body);

// One run of text; tab, line feed and carriage return become tab and break elements.
std::string docx_text_run(std::string_view text, const DocxRunFlags& flags, bool note_size);
std::string render_docx_paragraph(const DocxParagraph& paragraph);

// Gives the tracked changes of a part's text the numbers `first`, `first` + 1, … in
// text order, insertions and deletions sharing one counter.
std::string docx_number_revisions(std::string_view xml, uint32_t first);

}  // namespace vorin
