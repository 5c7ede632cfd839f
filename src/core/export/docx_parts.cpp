/*
 * Renders the smaller parts of a DOCX package, each function returning one part's text or a
 * fragment for it. Footnotes and comments only wrap what the body build has gathered in
 * DocxBookState, so they must be rendered after the body is complete. The style ids defined here
 * are those the body's paragraphs and runs name, and the separator ids in the settings are those
 * of the footnotes part; a change on one side needs the same change on the other.
 */
#include "core/export/docx_parts.hpp"

#include "core/export/html_escape.hpp"

namespace vorin {

namespace {

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kWordTypes = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// An empty font writes no w:rFonts, which leaves the choice to the reading program. The name is
// escaped once here because it lands in attributes.
std::string fonts_of(std::string_view font) {
  if (font.empty()) return {};
  const std::string name = html_escape(font);
  return "<w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\" w:cs=\"" + name + "\"/>";
}

// Half-points: 24 is 12 pt. The second element sets the same size for complex scripts.
std::string size_of(int half_points) {
  const std::string value = std::to_string(half_points);
  return "<w:sz w:val=\"" + value + "\"/><w:szCs w:val=\"" + value + "\"/>";
}

// `paragraph` and `run` are ready markup and are not escaped. An empty `next` writes no w:next,
// and the style then follows itself. The order name, basedOn, next, qFormat, pPr, rPr is the
// schema's.
std::string paragraph_style(std::string_view id, std::string_view name, std::string_view next,
                            const std::string& paragraph, const std::string& run) {
  std::string out = "<w:style w:type=\"paragraph\" w:styleId=\"" + std::string(id) + "\"><w:name w:val=\"" +
                    std::string(name) + "\"/><w:basedOn w:val=\"Normal\"/>";
  if (!next.empty()) out += "<w:next w:val=\"" + std::string(next) + "\"/>";
  out += "<w:qFormat/><w:pPr>" + paragraph + "</w:pPr><w:rPr>" + run + "</w:rPr></w:style>";
  return out;
}

// Part names in the content types are absolute, hence the slash added here. `type` is not escaped,
// so a type that comes from book data must be escaped by the caller.
std::string override_line(std::string_view part, std::string_view type) {
  return "<Override PartName=\"/" + std::string(part) + "\" ContentType=\"" + std::string(type) + "\"/>";
}

}  // namespace

std::string render_docx_styles(std::string_view font, std::string_view lang) {
  const std::string fonts = fonts_of(font);
  std::string out(kXmlDeclaration);
  out += "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
  // Defaults for text whose style sets no font or size: 12 pt in the chosen font.
  out += "<w:docDefaults><w:rPrDefault><w:rPr>" + fonts + size_of(24);
  out += "<w:lang w:val=\"" + export_lang(lang) + "\"/>";
  out += "</w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>";
  out += "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
         "<w:qFormat/></w:style>";
  out += "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
         "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/></w:style>";
  out += paragraph_style("BodyText", "Body Text", {}, "<w:spacing w:line=\"480\" w:lineRule=\"auto\"/>",
                         fonts + size_of(24));
  // 2880 twips put two inches above the title; its size 40 is 20 pt.
  out += paragraph_style("Title", "Title", {}, "<w:spacing w:before=\"2880\" w:after=\"480\"/><w:jc w:val=\"center\"/>",
                         fonts + size_of(40));
  // Raises the reference marks, and also the plain numbers the body writes for repeated citations.
  out += "<w:style w:type=\"character\" w:styleId=\"FootnoteReference\"><w:name w:val=\"footnote reference\"/>"
         "<w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr></w:style>";
  // 16, 14 and 12 pt for levels 1 to 3.
  static constexpr int heading_sizes[] = {32, 28, 24};
  // docx_add_heading clamps levels to 1 to 3, so these three styles cover the names it makes.
  // Outline levels count from 0, so Heading1 gets 0. Levels 1 and 2 are centred, level 3 is
  // left-aligned, and the paragraph typed after a heading is body text.
  for (int n = 1; n <= 3; ++n) {
    const std::string number = std::to_string(n);
    out += paragraph_style("Heading" + number, "Heading " + number, "BodyText",
                           std::string("<w:jc w:val=\"") + (n < 3 ? "center" : "left") + "\"/><w:outlineLvl w:val=\"" +
                               std::to_string(n - 1) + "\"/>",
                           fonts + "<w:b/><w:bCs/>" + size_of(heading_sizes[n - 1]));
  }
  out += "</w:styles>";
  return out;
}

// Ids -1 and 0 must be those of the two separators in render_docx_footnotes. The tab stop of 720
// twips equals one indent step of body_paragraph. Compatibility mode 15 keeps Word from opening
// the document in an older layout mode.
std::string render_docx_settings() {
  std::string out(kXmlDeclaration);
  out += "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
         "<w:defaultTabStop w:val=\"720\"/>"
         "<w:footnotePr><w:footnote w:id=\"-1\"/><w:footnote w:id=\"0\"/></w:footnotePr>"
         "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" "
         "w:val=\"15\"/></w:compat></w:settings>";
  return out;
}

// A complex field in five runs: begin, the PAGE instruction, separate, a stored result, end. The
// "1" is what shows until the word processor computes the real number.
std::string docx_page_number_field() {
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
         "<w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// `element` names the root, hdr or ftr in WordprocessingML, and is used for both its opening and
// closing tag. `content` must be runs, since it goes straight into the single paragraph.
std::string render_docx_header_footer(std::string_view element, std::string_view align, std::string_view content) {
  std::string out(kXmlDeclaration);
  out += "<w:" + std::string(element) + std::string(kDocxNamespaces) + "><w:p>";
  if (!align.empty()) out += "<w:pPr><w:jc w:val=\"" + std::string(align) + "\"/></w:pPr>";
  out += std::string(content) + "</w:p></w:" + std::string(element) + ">";
  return out;
}

std::string render_docx_footnotes(const DocxBookState& state) {
  std::string out(kXmlDeclaration);
  out += "<w:footnotes" + std::string(kDocxNamespaces) + ">";
  // The separator and its continuation are the line drawn above footnotes, not notes of the book;
  // real footnotes start at id 1.
  out += "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" "
         "w:lineRule=\"auto\"/></w:pPr><w:r><w:separator/></w:r></w:p></w:footnote>";
  out += "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:pPr><w:spacing w:after=\"0\" "
         "w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>";
  // The map is ordered by id, so the footnotes come out in the order they were placed.
  for (const auto& [id, footnote] : state.footnotes) out += footnote;
  out += "</w:footnotes>";
  return out;
}

std::string render_docx_comments(const DocxBookState& state) {
  std::string out(kXmlDeclaration);
  out += "<w:comments" + std::string(kDocxNamespaces) + ">" + state.comments + "</w:comments>";
  return out;
}

std::string render_docx_core_properties(const Book& book) {
  std::string out(kXmlDeclaration);
  out += "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
  out += "<dc:title>";
  html_escape_to(out, book.title);
  out += "</dc:title>";
  // Without an author the creator element is left out altogether, not written empty.
  if (book.author) {
    out += "<dc:creator>";
    html_escape_to(out, *book.author);
    out += "</dc:creator>";
  }
  out += "<dc:language>" + export_lang(book.lang) + "</dc:language>";
  out += "</cp:coreProperties>";
  return out;
}

std::string render_docx_app_properties() {
  std::string out(kXmlDeclaration);
  out += "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
         "<Application>Vorin</Application></Properties>";
  return out;
}

std::string render_docx_package_relationships() {
  DocxRelationships rels;
  docx_add_relationship(rels, "officeDocument", "word/document.xml");
  // This type belongs to the package namespace and not to the officeDocument one like its
  // neighbours, so it is given as a full URI.
  docx_add_relationship(rels, "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                        "docProps/core.xml");
  docx_add_relationship(rels, "extended-properties", "docProps/app.xml");
  return render_docx_relationships(rels);
}

std::string render_docx_content_types(const DocxContentTypes& types) {
  std::string out(kXmlDeclaration);
  out += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
  // Pictures are declared one by one by part name, not by extension, so each keeps its own media
  // type. The type is escaped here because override_line does not do it.
  for (const auto& [part, type] : types.media) out += override_line(part, html_escape(type));
  const std::string word(kWordTypes);
  out += override_line("word/document.xml", word + "document.main+xml");
  out += override_line("word/styles.xml", word + "styles+xml");
  out += override_line("word/settings.xml", word + "settings+xml");
  out += override_line("word/footnotes.xml", word + "footnotes+xml");
  // The list must agree with the parts put into the package: comments appear only when the flag is
  // set, and headers and footers are named relative to the word folder.
  if (types.comments) out += override_line("word/comments.xml", word + "comments+xml");
  for (const std::string& header : types.headers) out += override_line("word/" + header, word + "header+xml");
  for (const std::string& footer : types.footers) out += override_line("word/" + footer, word + "footer+xml");
  out += override_line("docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
  out += override_line("docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml");
  out += "</Types>";
  return out;
}

}  // namespace vorin
