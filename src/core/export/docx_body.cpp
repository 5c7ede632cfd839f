/*
 * Builds WordprocessingML text from the book's blocks and inlines. docx_build_blocks walks the
 * blocks and appends DocxParagraph records to a DocxBuilder, their runs coming from the recursive
 * build_inline; render_docx_paragraph turns a record into markup. Body and footnote builders share
 * one DocxBookState, where footnotes, comments, pictures and relationships gather, and in_note
 * chooses between the body's and the footnotes' counters and relationships. After a scene's
 * blocks, docx_place_notes_cited_in_notes has to run while that scene's last paragraph is still
 * the last one. Tracked changes carry id 0 until docx_number_revisions goes over the text.
 */
#include "core/export/docx_body.hpp"

#include <algorithm>
#include <cmath>

#include "core/export/html_escape.hpp"
#include "core/export/picture_fit_size.hpp"

namespace vorin {

namespace {

// Footnote drawings take ids from 1000001 up, which stay apart from the body's ids for up to
// 500000 body pictures at two ids each.
constexpr uint32_t kNoteDrawingBase = 1000000;

// In the collected place, links and insertions add no element of their own and deletions are
// dropped, so hyperlink, ins and del elements do not nest in one another.
enum class RunPlace { paragraph, collected };  // collected: inside a hyperlink or a change

// The schema fixes the order of the children of w:rPr, which is why the link flag is tested twice:
// its colour comes before the size, its underline after. Sizes are in half-points, so 20 is 10 pt.
// The deleted flag has no property here; append_run_text acts on it. With nothing to set, the
// result is empty and the run gets no w:rPr.
std::string run_properties(const DocxRunFlags& flags, bool note_size, std::string_view style = {}) {
  std::string out;
  if (!style.empty()) out += "<w:rStyle w:val=\"" + std::string(style) + "\"/>";
  if (flags.code) out += "<w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" w:cs=\"Courier New\"/>";
  if (flags.bold) out += "<w:b/>";
  if (flags.italic) out += "<w:i/>";
  if (flags.strike) out += "<w:strike/>";
  if (flags.link) out += "<w:color w:val=\"1F4E79\"/>";
  if (note_size) out += "<w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/>";
  if (flags.link) out += "<w:u w:val=\"single\"/>";
  if (out.empty()) return out;
  return "<w:rPr>" + out + "</w:rPr>";
}

// Cuts the text at tabs and line ends and writes the pieces between them as text elements. A
// carriage return ends a piece but writes nothing itself, so "a\r\nb" gives a, one break, b.
void append_run_text(std::string& out, std::string_view text, bool deleted) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t stop = text.find_first_of("\t\n\r", pos);
    const std::string_view piece = text.substr(pos, stop == std::string_view::npos ? stop : stop - pos);
    if (!piece.empty()) {
      // XML readers may trim or fold these spaces unless the element asks to preserve them; a word
      // split off by an inline boundary would then run into its neighbour.
      const bool keep_spaces = piece.front() == ' ' || piece.back() == ' ' || piece.find("  ") != piece.npos;
      // Text inside w:del has to be w:delText; w:t is for text that still stands.
      out += deleted ? "<w:delText" : "<w:t";
      out += keep_spaces ? " xml:space=\"preserve\">" : ">";
      html_escape_to(out, piece);
      out += deleted ? "</w:delText>" : "</w:t>";
    }
    if (stop == std::string_view::npos) break;
    if (text[stop] == '\t') out += "<w:tab/>";
    else if (text[stop] == '\n') out += "<w:br/>";
    pos = stop + 1;
  }
}

// `inner` goes in as it is, so it must already be markup with its text escaped. An empty style
// writes no w:rStyle.
std::string styled_run(std::string_view style, std::string_view inner, const DocxRunFlags& flags, bool note_size) {
  return "<w:r>" + run_properties(flags, note_size, style) + std::string(inner) + "</w:r>";
}

// Half away from zero, within 0 … 4294967295.
uint64_t emu_of_points(double points) {
  // A point is 12700 EMU, so 72 points give 914400.
  const double emu = std::round(points * 12700.0);
  // Written as a negation so that NaN also ends here; converting NaN to an integer is undefined.
  if (!(emu > 0)) return 0;
  return static_cast<uint64_t>(std::min(emu, 4294967295.0));
}

// The relationship id of the picture of `asset` from the part being built.
std::string image_relationship(DocxBuilder& builder, const std::string& asset, const ImageFile& file) {
  DocxBookState& state = builder.state;
  // The index is the size before the push below, which is where the new entry lands. Entries are
  // only appended here, so stored indexes stay right.
  auto [index, added] = state.media_index.try_emplace(asset, state.media.size());
  if (added) {
    state.media.push_back({"word/media/" + file.name, file.data, file.media_type});
  }
  // The body and the footnotes each have their own relationships, so a picture used in both is
  // stored once in `media` but gets one id in each.
  auto& ids = builder.in_note ? state.footnote_images : state.document_images;
  auto found = ids.find(asset);
  if (found != ids.end()) return found->second;
  // Targets are relative to the word folder: "word/media/a.png" becomes "media/a.png".
  const std::string target = state.media[index->second].part.substr(5);  // after "word/"
  std::string id = docx_add_relationship(builder.in_note ? state.footnote_rels : state.document_rels, "image", target);
  ids.emplace(asset, id);
  return id;
}

std::string drawing_run(DocxBuilder& builder, const std::string& relationship, const ImageFile& file, bool note_size) {
  DocxBookState& state = builder.state;
  uint32_t& drawings = builder.in_note ? state.footnote_drawings : state.document_drawings;
  // Each drawing uses two ids, 2k - 1 for the frame and 2k for the picture: the third one in the
  // body gets 5 and 6, the third in the footnotes 1000005 and 1000006.
  const uint32_t k = ++drawings;
  const uint32_t base = builder.in_note ? kNoteDrawingBase : 0;
  const std::string frame_id = std::to_string(base + 2 * k - 1);
  const std::string picture_id = std::to_string(base + 2 * k);
  // The size is limited by the text area from docx_book_state. The same cx and cy go into both
  // wp:extent and a:ext below, so that frame and picture agree.
  const PointSize size = picture_fit_size(file.width, file.height, state.text_width, state.text_height);
  const std::string cx = std::to_string(emu_of_points(size.width));
  const std::string cy = std::to_string(emu_of_points(size.height));
  std::string out = "<w:r>" + run_properties({}, note_size) + "<w:drawing>";
  out += "<wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"" + cx + "\" cy=\"" + cy +
         "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"" + frame_id + "\" name=\"Figure " +
         frame_id + "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>";
  out += "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>";
  out += "<pic:nvPicPr><pic:cNvPr id=\"" + picture_id + "\" name=\"Picture " + picture_id +
         "\"/><pic:cNvPicPr/></pic:nvPicPr>";
  out += "<pic:blipFill><a:blip r:embed=\"" + relationship + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>";
  out += "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + cx + "\" cy=\"" + cy +
         "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>";
  out += "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
  return out;
}

// Declared ahead because build_inline and build_inline_list call each other.
void build_inline(DocxBuilder& builder, const Inline& in, DocxRunFlags flags, RunPlace place, std::string& out);

void build_inline_list(DocxBuilder& builder, const std::vector<Inline>& inlines, const DocxRunFlags& flags,
                       RunPlace place, std::string& out) {
  for (const Inline& in : inlines) build_inline(builder, in, flags, place, out);
}

std::string footnote_element(uint32_t id, std::vector<DocxParagraph> paragraphs) {
  // A note without blocks, or one whose number is not in the book, still needs a paragraph to hold
  // its mark.
  if (paragraphs.empty()) paragraphs.push_back(DocxParagraph{.style = "BodyText"});
  const std::string mark = styled_run("FootnoteReference", "<w:footnoteRef/>", {}, true);
  paragraphs.front().content.insert(0, mark);
  std::string out = "<w:footnote w:id=\"" + std::to_string(id) + "\">";
  for (DocxParagraph& paragraph : paragraphs) {
    // This sizes only the paragraph mark; the runs got their size when they were built with
    // in_note set.
    paragraph.note_size = true;
    out += render_docx_paragraph(paragraph);
  }
  out += "</w:footnote>";
  return out;
}

// Writes the number as plain raised text, not as a reference element. Going through
// append_run_text makes it w:delText when the citation lies in a deletion.
std::string note_number_run(uint32_t n, const DocxRunFlags& flags, bool note_size) {
  std::string text;
  append_run_text(text, std::to_string(n), flags.deleted);
  return styled_run("FootnoteReference", text, flags, note_size);
}

// Makes the footnote of note `n` and answers its reference run.
std::string place_footnote(DocxBookState& state, uint32_t n, const DocxRunFlags& flags) {
  // Footnote ids count up in the order of placement and need not equal `n`. The text is built by a
  // separate builder with in_note set, so a citation inside it reaches build_note's note branch
  // and does not start another footnote from here.
  const uint32_t id = ++state.footnote_count;
  DocxBuilder note_builder{.state = state, .in_note = true};
  if (auto found = state.notes.find(n); found != state.notes.end())
    docx_build_blocks(note_builder, found->second->blocks, 0);
  state.footnotes[id] = footnote_element(id, std::move(note_builder.paragraphs));
  return styled_run("FootnoteReference", "<w:footnoteReference w:id=\"" + std::to_string(id) + "\"/>", flags, false);
}

// The first citation of a note makes its footnote; later ones show only its number.
void build_note(DocxBuilder& builder, const Inline& in, const DocxRunFlags& flags, std::string& out) {
  DocxBookState& state = builder.state;
  if (state.placed_notes.contains(in.n)) {
    out += note_number_run(in.n, flags, builder.in_note);
    return;
  }
  // Marked before the footnote's text is built: a note that cites itself then finds its number
  // placed and prints it, instead of asking for a second footnote.
  state.placed_notes.insert(in.n);
  if (builder.in_note) {
    // Word processors take no footnote inside a footnote: the number stands here
    // and the reference goes to the end of the scene (`docx_place_notes_cited_in_notes`).
    out += note_number_run(in.n, flags, true);
    state.notes_cited_in_notes.push_back(in.n);
    return;
  }
  out += place_footnote(state, in.n, flags);
}

// `flags` is a copy, so a change made for one inline reaches its children but not its siblings: in
// emph holding strong, the strong text is italic and bold, and the text after it is italic only.
void build_inline(DocxBuilder& builder, const Inline& in, DocxRunFlags flags, RunPlace place, std::string& out) {
  DocxBookState& state = builder.state;
  switch (in.kind) {
    case InlineKind::text: out += docx_text_run(in.v, flags, builder.in_note); break;
    case InlineKind::emph: flags.italic = true; build_inline_list(builder, in.c, flags, place, out); break;
    case InlineKind::strong: flags.bold = true; build_inline_list(builder, in.c, flags, place, out); break;
    case InlineKind::strike: flags.strike = true; build_inline_list(builder, in.c, flags, place, out); break;
    case InlineKind::code: flags.code = true; out += docx_text_run(in.v, flags, builder.in_note); break;
    case InlineKind::br: out += styled_run({}, "<w:br/>", flags, builder.in_note); break;
    case InlineKind::link:
      flags.link = true;
      // Already inside a hyperlink or a change: the link keeps its look but gets no hyperlink
      // element or relationship.
      if (place == RunPlace::collected) {
        build_inline_list(builder, in.c, flags, place, out);
        break;
      }
      out += "<w:hyperlink r:id=\"" +
             docx_add_relationship(builder.in_note ? state.footnote_rels : state.document_rels, "hyperlink",
                                   docx_link_target(in.url), true) +
             "\" w:history=\"1\">";
      build_inline_list(builder, in.c, flags, RunPlace::collected, out);
      out += "</w:hyperlink>";
      break;
    case InlineKind::ins:
      // Id 0 is replaced later by docx_number_revisions, which searches for exactly this opening
      // text, so w:id must stay the first attribute here and in w:del.
      if (place == RunPlace::paragraph) out += "<w:ins w:id=\"0\" w:author=\"" + html_escape(state.author) + "\">";
      build_inline_list(builder, in.c, flags, RunPlace::collected, out);
      if (place == RunPlace::paragraph) out += "</w:ins>";
      break;
    case InlineKind::del:
      // Inside a link or another change the deletion is left out with all its content; notes and
      // comments within it are not built either.
      if (place == RunPlace::collected) break;
      flags.deleted = true;
      out += "<w:del w:id=\"0\" w:author=\"" + html_escape(state.author) + "\">";
      build_inline_list(builder, in.c, flags, RunPlace::collected, out);
      out += "</w:del>";
      break;
    case InlineKind::comment: {
      // A footnote keeps the commented text and drops the comment.
      if (builder.in_note) {
        build_inline_list(builder, in.c, flags, place, out);
        break;
      }
      // With 12 notes in the book, comment 3 gets id 15, past the footnote ids 1 to 12.
      const uint32_t comment_id = state.comment_id_base + in.n;
      const std::string id = std::to_string(comment_id);
      state.comments += "<w:comment w:id=\"" + id + "\" w:author=\"" + html_escape(state.author) + "\"><w:p>" +
                        docx_text_run(in.text, {}, false) + "</w:p></w:comment>";
      ++state.comment_count;
      // Ids follow the comment's own number, not the order of writing, so the last one written
      // need not be the largest.
      state.last_comment_id = std::max(state.last_comment_id, comment_id);
      out += "<w:commentRangeStart w:id=\"" + id + "\"/>";
      build_inline_list(builder, in.c, flags, place, out);
      out += "<w:commentRangeEnd w:id=\"" + id + "\"/>";
      out += styled_run({}, "<w:commentReference w:id=\"" + id + "\"/>", {}, builder.in_note);
      break;
    }
    case InlineKind::note: build_note(builder, in, flags, out); break;
  }
}

DocxParagraph body_paragraph(const DocxBuilder& builder, uint32_t depth) {
  DocxParagraph paragraph{.style = "BodyText"};
  const bool spaced = builder.state.preset.paragraphs == CompileParagraphs::spaced;
  if (depth > 0) paragraph.indent = " w:left=\"" + std::to_string(depth * 720) + "\"";
  else if (!spaced && !builder.after_break) paragraph.indent = " w:firstLine=\"720\"";
  if (spaced) paragraph.spacing = " w:after=\"240\" w:line=\"480\" w:lineRule=\"auto\"";
  return paragraph;
}

void build_image(DocxBuilder& builder, const Block& block) {
  // An image without an asset or without a file in the book writes nothing, not even its alt text,
  // and leaves after_break as it was.
  if (!block.asset) return;
  auto found = builder.state.book.image_files.find(*block.asset);
  if (found == builder.state.book.image_files.end()) return;
  const std::string relationship = image_relationship(builder, *block.asset, found->second);
  builder.paragraphs.push_back(DocxParagraph{
      .style = "BodyText", .align = "center",
      .content = drawing_run(builder, relationship, found->second, builder.in_note)});
  // The alt text follows as a centred italic paragraph of its own.
  if (!block.alt.empty()) {
    builder.paragraphs.push_back(DocxParagraph{
        .style = "BodyText", .align = "center",
        .content = docx_text_run(block.alt, {.italic = true}, builder.in_note)});
  }
  builder.after_break = true;
}

void build_list(DocxBuilder& builder, const Block& block, uint32_t depth) {
  for (std::size_t i = 0; i < block.items.size(); ++i) {
    const std::string marker =
        block.ordered ? std::to_string(static_cast<uint64_t>(block.start) + i) + ".\t" : std::string("\xE2\x80\xA2\t");
    builder.after_break = true;
    // Remembers where the item's paragraphs begin, so the marker can go in front of the first one
    // once they are built. An item without paragraphs shows no marker but still counts: start 3
    // with an empty second item gives "3." and then "5.". If an item opens with a nested list, the
    // inner marker is inserted first and the outer one lands before it.
    const std::size_t first = builder.paragraphs.size();
    docx_build_blocks(builder, block.items[i], depth + 1);
    if (builder.paragraphs.size() > first)
      builder.paragraphs[first].content.insert(0, docx_text_run(marker, {}, builder.in_note));
  }
  builder.after_break = true;
}

void build_block(DocxBuilder& builder, const Block& block, uint32_t depth) {
  switch (block.kind) {
    case BlockKind::para: {
      // Must come before after_break is cleared below, since the first-line indent depends on it.
      DocxParagraph paragraph = body_paragraph(builder, depth);
      paragraph.content = docx_build_inlines(builder, block.c);
      builder.paragraphs.push_back(std::move(paragraph));
      builder.after_break = false;
      break;
    }
    case BlockKind::heading: docx_add_heading(builder, block.level, docx_build_inlines(builder, block.c), false); break;
    case BlockKind::quote:
      builder.after_break = true;
      docx_build_blocks(builder, block.blocks, depth + 1);
      builder.after_break = true;
      break;
    case BlockKind::list: build_list(builder, block, depth); break;
    // Each line becomes its own paragraph, without indent at any depth. An empty block gives one
    // empty paragraph, and a final line feed gives an empty last one: "a\n" makes two.
    case BlockKind::code_block: {
      std::size_t pos = 0;
      while (true) {
        const std::size_t end = block.v.find('\n', pos);
        const std::string_view line =
            std::string_view(block.v).substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        builder.paragraphs.push_back(DocxParagraph{
            .style = "BodyText", .content = docx_text_run(line, {.code = true}, builder.in_note)});
        if (end == std::string::npos) break;
        pos = end + 1;
      }
      builder.after_break = true;
      break;
    }
    case BlockKind::scene_break: docx_add_scene_break(builder); break;
    case BlockKind::image: build_image(builder, block); break;
  }
}

}  // namespace

// Twips are twentieths of a point, 1440 to the inch: letter is 8.5 × 1440 = 12240 wide, trade is 6
// by 9 inches. A value outside the enum falls back to A5.
std::pair<uint32_t, uint32_t> docx_page_size(PageSize page) {
  switch (page) {
    case PageSize::a5: return {8391, 11906};
    case PageSize::a4: return {11906, 16838};
    case PageSize::letter: return {12240, 15840};
    case PageSize::trade: return {8640, 12960};
  }
  return {8391, 11906};
}

// The state keeps references to the book and the preset and pointers to the book's notes, so both
// must outlive it and the notes must not move.
DocxBookState docx_book_state(const Book& book, const CompilePreset& preset) {
  DocxBookState state{.book = book, .preset = preset};
  // w:author is a required attribute on comments and changes, so a book without an author gets a
  // fixed name.
  state.author = book.author ? *book.author : "Vorin";
  const auto [width, height] = docx_page_size(preset.page);
  // Takes two inches, 2880 twips, off each dimension and converts to points: A4 gives (11906 -
  // 2880) / 20 = 451.3 wide.
  state.text_width = (static_cast<double>(width) - 2880) / 20.0;
  state.text_height = (static_cast<double>(height) - 2880) / 20.0;
  // If two notes share a number, emplace keeps the first.
  for (const Note& note : book.notes) state.notes.emplace(note.n, &note);
  state.comment_id_base = static_cast<uint32_t>(book.notes.size());
  return state;
}

std::string docx_text_run(std::string_view text, const DocxRunFlags& flags, bool note_size) {
  std::string out = "<w:r>" + run_properties(flags, note_size);
  append_run_text(out, text, flags.deleted);
  out += "</w:r>";
  return out;
}

// The children of w:pPr are written in the order the schema asks for. `spacing` and `indent` must
// begin with a space, because they are joined directly to the element name.
std::string render_docx_paragraph(const DocxParagraph& paragraph) {
  std::string properties;
  if (!paragraph.style.empty()) properties += "<w:pStyle w:val=\"" + paragraph.style + "\"/>";
  if (paragraph.page_break_before) properties += "<w:pageBreakBefore/>";
  if (!paragraph.spacing.empty()) properties += "<w:spacing" + paragraph.spacing + "/>";
  if (!paragraph.indent.empty()) properties += "<w:ind" + paragraph.indent + "/>";
  if (!paragraph.align.empty()) properties += "<w:jc w:val=\"" + paragraph.align + "\"/>";
  if (paragraph.note_size) properties += "<w:rPr><w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/></w:rPr>";
  std::string out = "<w:p>";
  if (!properties.empty()) out += "<w:pPr>" + properties + "</w:pPr>";
  out += paragraph.content;
  out += "</w:p>";
  return out;
}

// `depth` counts the lists and quotes around these blocks; 0 is the top level.
void docx_build_blocks(DocxBuilder& builder, const std::vector<Block>& blocks, uint32_t depth) {
  for (const Block& block : blocks) build_block(builder, block, depth);
}

// Starts in the paragraph place, so the result may hold hyperlinks and changes and belongs
// directly in a paragraph.
std::string docx_build_inlines(DocxBuilder& builder, const std::vector<Inline>& inlines) {
  std::string out;
  build_inline_list(builder, inlines, {}, RunPlace::paragraph, out);
  return out;
}

// Level 0 becomes Heading1 and level 5 becomes Heading3, so the name matches one of the three
// heading styles in the styles part.
void docx_add_heading(DocxBuilder& builder, uint32_t level, std::string content, bool page_break_before) {
  builder.paragraphs.push_back(DocxParagraph{.style = "Heading" + std::to_string(std::clamp<uint32_t>(level, 1, 3)),
                                             .page_break_before = page_break_before,
                                             .content = std::move(content)});
  builder.after_break = true;
}

void docx_add_scene_break(DocxBuilder& builder) {
  builder.paragraphs.push_back(
      DocxParagraph{.style = "BodyText", .align = "center", .content = docx_text_run("#", {}, builder.in_note)});
  builder.after_break = true;
}

void docx_place_notes_cited_in_notes(DocxBuilder& body) {
  DocxBookState& state = body.state;
  if (state.notes_cited_in_notes.empty()) return;
  if (body.paragraphs.empty()) body.paragraphs.push_back(DocxParagraph{.style = "BodyText"});
  // The reference stays valid through the loop: place_footnote builds in its own list and adds
  // nothing to body.paragraphs.
  std::string& content = body.paragraphs.back().content;
  // Their footnotes may cite further notes, which join the list.
  for (std::size_t i = 0; i < state.notes_cited_in_notes.size(); ++i) {
    // A raised comma keeps neighbouring references apart; 4 and 5 would otherwise read as 45.
    if (i > 0) content += styled_run("FootnoteReference", "<w:t>,</w:t>", {}, false);
    content += place_footnote(state, state.notes_cited_in_notes[i], {});
  }
  state.notes_cited_in_notes.clear();
}

// Copies the text and swaps each change's id for the next number. With `first` 7, an insertion
// followed by a deletion gets 7 and 8.
std::string docx_number_revisions(std::string_view xml, uint32_t first) {
  static constexpr std::string_view ins = "<w:ins w:id=\"";
  static constexpr std::string_view del = "<w:del w:id=\"";
  std::string out;
  out.reserve(xml.size() + 64);
  std::size_t pos = 0;
  std::size_t next_ins = xml.find(ins);
  std::size_t next_del = xml.find(del);
  uint32_t number = first;
  while (next_ins != std::string_view::npos || next_del != std::string_view::npos) {
    // npos is the largest value, so when one kind has run out the other is chosen.
    const bool is_ins = next_ins <= next_del;
    // Both opening texts have the same length, so ins.size() serves for either.
    const std::size_t value = (is_ins ? next_ins : next_del) + ins.size();
    out.append(xml.substr(pos, value - pos));
    out += std::to_string(number++);
    // Copying resumes at the closing quote, which skips the old id.
    const std::size_t quote = xml.find('"', value);
    pos = quote == std::string_view::npos ? xml.size() : quote;
    // Only the kind just used is searched again; the other's next match still lies ahead of `pos`.
    if (is_ins) next_ins = xml.find(ins, pos);
    else next_del = xml.find(del, pos);
  }
  out.append(xml.substr(pos));
  return out;
}

}  // namespace vorin
