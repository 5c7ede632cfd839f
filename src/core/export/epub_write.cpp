/*
 * Turns a book into the entries of an EPUB 3 archive and zips them. Title page, parts, chapters
 * and notes are first rendered into one list of pages in reading order. The manifest, the spine
 * and both tables of contents are then derived from that list, so a page added to it appears in
 * the package without further work. One render context passes through the chapters in order and
 * then the notes.
 */
#include "core/export/epub_write.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/export/html_escape.hpp"
#include "core/export/html_render.hpp"
#include "core/export/html_style_sheet.hpp"
#include "platform/blake3/blake3.hpp"

namespace vorin {
namespace {

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Manifest, spine and navigation use paths relative to content.opf, so this prefix is added only
// to the archive entry names.
constexpr std::string_view kPackageFolder = "OEBPS/";

// A page on its way into the package. Without a `title` it is left out of the tables of contents,
// as the title page and notes are. `level` is 1 for a part or a chapter outside parts and 2 for a
// chapter inside a part.
struct PageEntry {
  std::string href;
  std::string id;
  std::optional<std::string> title;
  int level = 0;
  std::string content;
};

// Empty text counts as blank; a non-breaking space does not, as only ASCII white space is
// compared.
bool is_blank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
  return true;
}

// Matches by prefix, so "id" and "id-ID" both choose the Indonesian labels.
bool is_indonesian(std::string_view lang) { return lang.starts_with("id"); }

std::string container_xml() {
  return std::string(kXmlDeclaration) +
         "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
         "<rootfiles>\n"
         "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
         "  </rootfiles>\n"
         "</container>\n";
}

// Builds the nested list from flat items by keeping at most one part open. For part-1, chapter-1,
// part-2 the first part opens an inner list, the chapter (level 2) goes into it, and part-2 (level
// 1) closes it before opening its own. Items must be in reading order and must have a title, since
// it is dereferenced unchecked.
std::string navigation_list(const std::vector<const PageEntry*>& items) {
  std::string out = "<ol>\n";
  bool open = false;
  for (const PageEntry* item : items) {
    if (item->level < 2 && open) {
      out += "</ol></li>\n";
      open = false;
    }
    const std::string link = "<a href=\"" + item->href + "\">" + html_escape(*item->title) + "</a>";
    // Parts are recognised by their file name, so the "part-" prefix given in `epub_entries` must
    // stay the same.
    if (item->href.starts_with("part-")) {
      out += "<li>" + link + "<ol>\n";
      open = true;
    } else {
      out += "<li>" + link + "</li>\n";
    }
  }
  // Nothing follows the last part to close it, so it is closed here.
  if (open) out += "</ol></li>\n";
  out += "</ol>\n";
  return out;
}

// The same nesting as `navigation_list` in the older NCX form, where a chapter's navPoint sits
// directly inside its part's, with no inner list. Numbers run from 1 across both levels and give
// the play order.
std::string ncx_file(const std::vector<const PageEntry*>& items, std::string_view identifier,
                     std::string_view book_title) {
  std::string map;
  int depth = 1;
  bool open = false;
  std::uint32_t n = 1;
  for (const PageEntry* item : items) {
    if (item->level < 2 && open) {
      map += "</navPoint>\n";
      open = false;
    }
    // Ends as the deepest level used: 2 once a part has a chapter, otherwise 1, also for an empty
    // list.
    depth = std::max(depth, item->level);
    const std::string number = std::to_string(n);
    map += "<navPoint id=\"np-" + number + "\" playOrder=\"" + number + "\"><navLabel><text>" +
           html_escape(*item->title) + "</text></navLabel><content src=\"" + item->href + "\"/>";
    if (item->href.starts_with("part-")) {
      map += "\n";
      open = true;
    } else {
      map += "</navPoint>\n";
    }
    ++n;
  }
  if (open) map += "</navPoint>\n";
  std::string out(kXmlDeclaration);
  out += "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">\n<head>\n";
  // Must equal the package's dc:identifier; `epub_entries` passes the same string to both.
  out += "<meta name=\"dtb:uid\" content=\"" + std::string(identifier) + "\"/>\n";
  out += "<meta name=\"dtb:depth\" content=\"" + std::to_string(depth) + "\"/>\n";
  out += "<meta name=\"dtb:totalPageCount\" content=\"0\"/>\n<meta name=\"dtb:maxPageNumber\" content=\"0\"/>\n";
  out += "</head>\n<docTitle><text>" + html_escape(book_title) + "</text></docTitle>\n<navMap>\n";
  out += map + "</navMap>\n</ncx>\n";
  return out;
}

}  // namespace

// Derives the identifier from the book id alone, so exporting a book again gives the same one and
// reading systems can recognise it as the same publication.
std::string epub_package_identifier(std::string_view book_id) {
  auto hash = blake3_hash("vorin-epub:" + std::string(book_id));
  // These two lines set the UUID version and variant bits: 0xAB in byte 6 becomes 0x5B, and 0xFF
  // in byte 8 becomes 0xBF.
  hash[6] = static_cast<std::uint8_t>((hash[6] & 0x0F) | 0x50);
  hash[8] = static_cast<std::uint8_t>((hash[8] & 0x3F) | 0x80);
  std::string out = "urn:uuid:";
  for (int i = 0; i < 16; ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the usual 8-4-4-4-12 grouping. The first 16 bytes
    // of the hash are used.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", hash[i]);
    out += hex;
  }
  return out;
}

// Nothing is escaped here, so callers pass text fit for an attribute. `properties` follows the
// closing quote directly and needs its own leading space.
std::string epub_manifest_item_line(std::string_view id, std::string_view href, std::string_view media_type,
                                    std::string_view properties) {
  return "    <item id=\"" + std::string(id) + "\" href=\"" + std::string(href) + "\" media-type=\"" +
         std::string(media_type) + "\"" + std::string(properties) + "/>\n";
}

std::string epub_xhtml_file(std::string_view lang, std::string_view title, std::string_view body) {
  std::string out(kXmlDeclaration);
  out += "<!DOCTYPE html>\n";
  out += "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" lang=\"" +
         std::string(lang) + "\" xml:lang=\"" + std::string(lang) + "\">\n";
  out += "<head>\n<meta charset=\"utf-8\" />\n";
  // XHTML needs a title with text in it, so a blank one becomes a dash. `body` is inserted as it
  // stands and must be well-formed already.
  out += "<title>" + html_escape(is_blank(title) ? std::string_view("\u2014") : title) + "</title>\n";
  out += "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\" />\n</head>\n<body>\n";
  out += body;
  out += "</body>\n</html>\n";
  return out;
}

std::vector<ZipEntry> epub_entries(const Book& book, const CompilePreset& preset, std::string_view modified) {
  const std::string lang = export_lang(book.lang);
  const std::string book_title = is_blank(book.title) ? std::string("Untitled") : book.title;
  const std::string identifier = epub_package_identifier(book.id);

  // Empty under the same condition that leaves out notes.xhtml further down, so chapters are not
  // given the name of a file that is not written.
  const std::string notes_file = book.notes.empty() ? "" : "notes.xhtml";
  RenderContext context = render_context_make(true);
  render_context_fill_images(context, book);

  std::vector<PageEntry> pages;
  if (book.title_page)
    pages.push_back({"title.xhtml", "title", std::nullopt, 0, epub_xhtml_file(lang, book_title, html_title_page(book))});

  std::uint32_t part_number = 0;
  std::uint32_t chapter_number = 0;
  // Chapter numbers do not restart in a new part: after a part with three chapters the next one is
  // chapter-4, which keeps file names and ids unique.
  auto add_chapter = [&](const Chapter& chapter, int level) {
    const std::string name = "chapter-" + std::to_string(++chapter_number);
    // Tells the shared context which file is being rendered, so it has to come before the section
    // is built.
    render_context_set_file(context, name + ".xhtml");
    std::string body = html_chapter_section(book, chapter, chapter_number, notes_file, context);
    // A blank title would leave an empty entry in the table of contents.
    std::string title = chapter.title && !is_blank(*chapter.title) ? *chapter.title : book_title;
    // `title` is moved into the page on the next line, so the content that uses it is built first.
    std::string content = epub_xhtml_file(lang, title, body);
    pages.push_back({name + ".xhtml", name, std::move(title), level, std::move(content)});
  };
  for (const Division& division : book.divisions) {
    if (division.part_title) {
      const std::string name = "part-" + std::to_string(++part_number);
      // A blank part title is replaced by the book title for the tables of contents only; the page
      // itself receives the original text.
      std::string title = is_blank(*division.part_title) ? book_title : *division.part_title;
      pages.push_back({name + ".xhtml", name, title, 1,
                       epub_xhtml_file(lang, *division.part_title, html_part_section(*division.part_title))});
      for (const Chapter& chapter : division.chapters) add_chapter(chapter, 2);
    } else {
      for (const Chapter& chapter : division.chapters) add_chapter(chapter, 1);
    }
  }
  if (!book.notes.empty())
    pages.push_back({"notes.xhtml", "notes", std::nullopt, 0,
                     epub_xhtml_file(lang, is_indonesian(lang) ? "Catatan" : "Notes", html_notes_section(book, context))});

  std::string manifest = epub_manifest_item_line("nav", "nav.xhtml", "application/xhtml+xml", " properties=\"nav\"");
  // The NCX serves readers that know only EPUB 2; the nav document above is the EPUB 3 table of
  // contents.
  manifest += epub_manifest_item_line("ncx", "toc.ncx", "application/x-dtbncx+xml", "");
  manifest += epub_manifest_item_line("css", "style.css", "text/css", "");
  std::string spine;
  // The order of `pages` becomes the reading order, and each spine entry refers to its manifest
  // item by the same id.
  for (const PageEntry& page : pages) {
    manifest += epub_manifest_item_line(page.id, page.href, "application/xhtml+xml", "");
    spine += "    <itemref idref=\"" + page.id + "\"/>\n";
  }
  std::uint32_t picture_number = 0;
  for (const auto& [path, file] : book.image_files)
    manifest += epub_manifest_item_line("img-" + std::to_string(++picture_number), html_escape("images/" + file.name),
                                        file.media_type, "");

  std::string opf(kXmlDeclaration);
  opf += "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"book-id\" xml:lang=\"" +
         lang + "\">\n";
  opf += "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n";
  opf += "    <dc:identifier id=\"book-id\">" + identifier + "</dc:identifier>\n";
  opf += "    <dc:title>" + html_escape(book_title) + "</dc:title>\n";
  if (book.author) opf += "    <dc:creator id=\"creator\">" + html_escape(*book.author) + "</dc:creator>\n";
  opf += "    <dc:language>" + lang + "</dc:language>\n";
  opf += "    <meta property=\"dcterms:modified\">" + std::string(modified) + "</meta>\n";
  opf += "  </metadata>\n  <manifest>\n" + manifest + "  </manifest>\n";
  opf += "  <spine toc=\"ncx\">\n" + spine + "  </spine>\n</package>\n";

  // Holds pointers into `pages`, so nothing may be added to that vector from here on.
  std::vector<const PageEntry*> toc;
  for (const PageEntry& page : pages)
    if (page.title) toc.push_back(&page);
  const std::string nav_label = is_indonesian(lang) ? "Daftar Isi" : "Contents";
  const std::string nav = epub_xhtml_file(lang, nav_label,
                                          "<nav epub:type=\"toc\" id=\"toc\" role=\"doc-toc\">\n<h1>" +
                                              html_escape(nav_label) + "</h1>\n" + navigation_list(toc) + "</nav>\n");

  std::vector<ZipEntry> entries;
  entries.reserve(6 + pages.size() + book.image_files.size());
  // The EPUB container format requires this entry to come first and uncompressed, so that the file
  // type can be read at a fixed place.
  entries.push_back({"mimetype", "application/epub+zip", false});
  entries.push_back({"META-INF/container.xml", container_xml()});
  entries.push_back({std::string(kPackageFolder) + "content.opf", std::move(opf)});
  entries.push_back({std::string(kPackageFolder) + "nav.xhtml", nav});
  entries.push_back({std::string(kPackageFolder) + "toc.ncx", ncx_file(toc, identifier, book_title)});
  entries.push_back({std::string(kPackageFolder) + "style.css", html_style_sheet(preset, false, book_has_changes(book))});
  for (PageEntry& page : pages) entries.push_back({std::string(kPackageFolder) + page.href, std::move(page.content)});
  for (const auto& [path, file] : book.image_files)
    entries.push_back({std::string(kPackageFolder) + "images/" + file.name, file.data});

  return entries;
}

Result<std::string> epub_write(const Book& book, const CompilePreset& preset, std::string_view modified) {
  auto bytes = zip_write(epub_entries(book, preset, modified));
  if (!bytes) return AppError::invalid("EPUB not written: " + bytes.error().text);
  return std::move(bytes).value();
}

}  // namespace vorin
