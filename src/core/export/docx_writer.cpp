/*
 * Turns a book into the parts of a DOCX package and zips them. Building the body fills a shared
 * state with footnotes, comments, pictures and relationships, which the later steps read, so it
 * comes first. Headers and footers, page setup and the document text follow, then the remaining
 * relationships and the content types. The relationship part is rendered last of these, once
 * nothing more is added to it.
 */
#include "core/export/docx_writer.hpp"


#include "core/export/docx_body.hpp"
#include "core/export/docx_parts.hpp"
#include "core/text/find_char_span.hpp"
#include "platform/unicode/char_properties.hpp"

namespace vorin {

namespace {

// Distance between the first revision number of the document and that of the footnotes, which
// keeps the two ranges apart as long as the document uses no more than a million numbers.
constexpr uint32_t kNoteRevisionBase = 1000000;

// The author's last name: the last piece of the author split at white space.
std::string last_word(std::string_view author) {
  std::string_view last;
  std::size_t start = 0;
  // For "Ann Lee " the pieces are "Ann", "Lee" and an empty one after the trailing space. The
  // empty piece does not replace `last`, so the answer is "Lee"; a blank author gives an empty
  // string.
  while (start <= author.size()) {
    const auto space = find_char_span(author, is_white_space, start);
    const std::size_t end = space ? space->first : author.size();
    if (end > start) last = author.substr(start, end - start);
    if (!space) break;
    start = space->second;
  }
  return std::string(last);
}

std::string running_text(const Book& book) {
  const std::string surname = book.author ? last_word(*book.author) : std::string();
  // The text ends in " / " because the page-number field is put right behind it: "Lee / Title /
  // 7", or "Title / 7" without a surname.
  if (surname.empty()) return book.title + " / ";
  return surname + " / " + book.title + " / ";
}

void build_book_body(DocxBuilder& body, const Book& book) {
  if (book.title_page) {
    body.paragraphs.push_back(DocxParagraph{.style = "Title", .content = docx_text_run(book.title, {}, false)});
    if (book.author)
      body.paragraphs.push_back(DocxParagraph{.align = "center", .content = docx_text_run(*book.author, {}, false)});
  }
  for (const ChapterInSequence& entry : chapter_sequence(book)) {
    if (*entry.part_title) docx_add_heading(body, 1, docx_text_run(**entry.part_title, {}, false), true);
    if (entry.chapter->title) {
      docx_add_heading(body, book.chapter_level, docx_text_run(*entry.chapter->title, {}, false), true);
    } else {
      // An untitled chapter has no heading to carry the page break, so an empty body paragraph
      // does it.
      body.paragraphs.push_back(DocxParagraph{.style = "BodyText", .page_break_before = true});
    }
    // Set after both branches, so the chapter's first block is built with the flag whether or not
    // there is a title.
    body.after_break = true;
    bool first = true;
    for (const Scene& scene : entry.chapter->scenes) {
      // Breaks stand between scenes, not around them: three scenes get two.
      if (!first) docx_add_scene_break(body);
      first = false;
      docx_build_blocks(body, scene.blocks, 0);
      docx_place_notes_cited_in_notes(body);
    }
  }
}

}  // namespace

std::vector<ZipEntry> docx_package_parts(const Book& book, const CompilePreset& preset) {
  DocxBookState state = docx_book_state(book, preset);
  DocxBuilder body{.state = state};
  build_book_body(body, book);

  // Header or footer.
  std::vector<ZipEntry> page_parts;
  std::string references;
  // Writes one header or footer part, registers it and adds its reference to the section. The
  // number in the name runs across both kinds: page numbers with a title page give footer1.xml,
  // header2.xml and footer3.xml. The relationship comes first because the reference needs its id.
  auto add_page_part = [&](std::string_view kind, std::string_view placement, std::string_view align,
                           std::string_view content) {
    const bool header = kind == "header";
    const std::string name = std::string(kind) + std::to_string(page_parts.size() + 1) + ".xml";
    const std::string id = docx_add_relationship(state.document_rels, kind, name);
    references += std::string(header ? "<w:headerReference" : "<w:footerReference") + " w:type=\"" +
                  std::string(placement) + "\" r:id=\"" + id + "\"/>";
    page_parts.push_back({"word/" + name, render_docx_header_footer(header ? "hdr" : "ftr", align, content)});
  };
  const bool first_page_apart = (preset.running_heads || preset.page_numbers) && book.title_page;
  // The running head already ends in the page number, so it takes precedence and no footer is
  // written beside it.
  if (preset.running_heads) {
    add_page_part("header", "default", "right", docx_text_run(running_text(book), {}, false) + docx_page_number_field());
  } else if (preset.page_numbers) {
    add_page_part("footer", "default", "center", docx_page_number_field());
  }
  // Empty first-page parts keep the head or number off the title page. With running heads there is
  // no default footer to hide, so the empty footer is left out.
  if (first_page_apart) {
    add_page_part("header", "first", {}, {});
    if (!preset.running_heads) add_page_part("footer", "first", {}, {});
  }

  const auto [page_width, page_height] = docx_page_size(preset.page);
  // Lengths are in twentieths of a point: 1440 is one inch, 720 half an inch.
  std::string section = "<w:sectPr>" + references + "<w:pgSz w:w=\"" + std::to_string(page_width) + "\" w:h=\"" +
                        std::to_string(page_height) +
                        "\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
                        "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>";
  // Word uses the "first" references only when the section carries this element.
  if (first_page_apart) section += "<w:titlePg/>";
  section += "</w:sectPr>";

  std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document" +
                         std::string(kDocxNamespaces) + "><w:body>";
  for (const DocxParagraph& paragraph : body.paragraphs) document += render_docx_paragraph(paragraph);
  body.paragraphs.clear();
  document += section + "</w:body></w:document>";

  // Revisions are numbered after the comments. With 4 as the last comment id, the document starts
  // at 5 and the footnotes at 1000005.
  const uint32_t first_revision = state.last_comment_id + 1;
  document = docx_number_revisions(document, first_revision);
  const std::string footnotes = docx_number_revisions(render_docx_footnotes(state), first_revision + kNoteRevisionBase);

  const bool comments = state.comment_count > 0;
  // New relationships are appended, so the ids already written into the document text keep their
  // meaning.
  docx_add_relationship(state.document_rels, "styles", "styles.xml");
  docx_add_relationship(state.document_rels, "settings", "settings.xml");
  docx_add_relationship(state.document_rels, "footnotes", "footnotes.xml");
  if (comments) docx_add_relationship(state.document_rels, "comments", "comments.xml");

  DocxContentTypes types{.comments = comments};
  for (const ZipEntry& part : page_parts) {
    // Cuts the five characters of "word/", since the content types hold names under that folder.
    const std::string name = part.name.substr(5);
    (name.starts_with("header") ? types.headers : types.footers).push_back(name);
  }
  for (const DocxMedia& media : state.media) types.media.emplace_back(media.part, media.media_type);

  std::vector<ZipEntry> parts;
  parts.push_back({"[Content_Types].xml", render_docx_content_types(types)});
  parts.push_back({"_rels/.rels", render_docx_package_relationships()});
  parts.push_back({"docProps/core.xml", render_docx_core_properties(book)});
  parts.push_back({"docProps/app.xml", render_docx_app_properties()});
  parts.push_back({"word/document.xml", std::move(document)});
  parts.push_back({"word/_rels/document.xml.rels", render_docx_relationships(state.document_rels)});
  parts.push_back({"word/styles.xml", render_docx_styles(preset.font, book.lang)});
  parts.push_back({"word/settings.xml", render_docx_settings()});
  parts.push_back({"word/footnotes.xml", footnotes});
  if (!state.footnote_rels.items.empty())
    parts.push_back({"word/_rels/footnotes.xml.rels", render_docx_relationships(state.footnote_rels)});
  if (comments) parts.push_back({"word/comments.xml", render_docx_comments(state)});
  for (ZipEntry& part : page_parts) parts.push_back(std::move(part));
  // The picture bytes are moved out here, so `state.media` must not be needed for its data
  // afterwards. The `false` stores them without deflating.
  for (DocxMedia& media : state.media) parts.push_back({media.part, std::move(media.data), false});
  return parts;
}

Result<std::string> docx_write(const Book& book, const CompilePreset& preset) {
  auto written = zip_write(docx_package_parts(book, preset));
  if (!written) return AppError::invalid("DOCX not written: " + written.error().text);
  return std::move(written).value();
}

}  // namespace vorin
