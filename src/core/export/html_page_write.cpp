/*
 * Builds the page body first and then wraps it in the head, all through one RenderContext. The
 * order matters: rendering the chapters records each note reference in the context, and the notes
 * section reads those records for its back-links.
 */
#include "core/export/html_page_write.hpp"

#include "core/export/html_escape.hpp"
#include "core/export/html_render.hpp"
#include "core/export/html_style_sheet.hpp"

namespace vorin {

std::string html_page_write(const Book& book, const CompilePreset& preset) {
  const std::string lang = export_lang(book.lang);
  RenderContext context = render_context_make(false);
  // Has to come before any rendering, because a picture not found in the context is left out.
  render_context_fill_images(context, book);

  std::string body;
  if (book.title_page) body += html_title_page(book);
  std::uint32_t number = 0;
  for (const ChapterInSequence& entry : chapter_sequence(book)) {
    if (*entry.part_title) body += html_part_section(**entry.part_title);
    // The empty notes file makes note links point within this page, as "#fn-3".
    body += html_chapter_section(book, *entry.chapter, ++number, "", context);
  }
  if (!book.notes.empty()) body += html_notes_section(book, context);

  std::string page;
  page.reserve(body.size() + 4096);
  page += "<!DOCTYPE html>\n";
  page += "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"" + lang + "\" xml:lang=\"" + lang + "\">\n";
  page += "<head>\n<meta charset=\"utf-8\" />\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n";
  page += "<title>" + html_escape(book.title) + "</title>\n";
  page += "<style>\n" + html_style_sheet(preset, true, book_has_changes(book)) + "</style>\n";
  page += "</head>\n<body>\n";
  page += body;
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace vorin
