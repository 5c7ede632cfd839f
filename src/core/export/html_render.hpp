#pragma once
// The renderers shared by the XHTML page and the EPUB package: title page,
// part heading, chapter section, blocks and inlines, and the end notes with
// their back-links. A `RenderContext` carries what the renderers share while
// one page or one package is written.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/book.hpp"

namespace vorin {

struct NoteReference {
  std::string file;  // the file that holds the reference (empty on the page)
  std::string id;    // the reference's id, the target of its back-link
};

struct RenderedImage {
  std::string source;  // a data URL on the page, "images/<name>" in EPUB
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct RenderContext {
  std::string file;                                       // the file being written
  std::map<std::uint32_t, std::vector<NoteReference>> refs;  // note number -> references so far
  std::map<std::string, RenderedImage> images;            // asset path -> picture
  bool epub = false;
  // Set while the notes themselves are written: their note marks carry no id
  // (no back-link points at them) and are not listed as references.
  bool in_notes = false;
};

RenderContext render_context_make(bool epub);
// Fills the image table from the book's pictures: data URLs on the page,
// "images/" + name in EPUB.
void render_context_fill_images(RenderContext& context, const Book& book);
void render_context_set_file(RenderContext& context, std::string file);

std::string html_title_page(const Book& book);
std::string html_part_section(std::string_view part_title);
std::string html_chapter_section(const Book& book, const Chapter& chapter, std::uint32_t number,
                                 std::string_view notes_file, RenderContext& context);
void html_blocks(std::string& out, const std::vector<Block>& blocks, std::string_view notes_file,
                 RenderContext& context);
void html_inlines(std::string& out, const std::vector<Inline>& inlines, std::string_view notes_file,
                  RenderContext& context);
std::string html_notes_section(const Book& book, RenderContext& context);

// The scheme of a link target: the part before its first ":" once control
// characters are taken out (browsers ignore tab, line feed and carriage return
// in addresses; the escaping drops the others), white space trimmed and
// lower-cased; empty without ":".
std::string link_scheme(std::string_view url);
// Targets that would run script or smuggle content: javascript, vbscript, data.
bool is_unsafe_link(std::string_view url);

}  // namespace vorin
