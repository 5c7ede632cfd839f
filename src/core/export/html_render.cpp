/*
 * Renders the book's blocks and inlines as XHTML, for a single page or for EPUB. html_blocks
 * appends each block to the output, reaching itself again for quotes and list items, and hands
 * inline content to an InlineWriter. A RenderContext travels through the calls with the pictures,
 * the current file name and the references met for each note. The pictures must be filled in
 * before blocks are rendered, and html_notes_section must come after the chapters, since its
 * back-links are made from the recorded references.
 */
#include "core/export/html_render.hpp"

#include "core/export/html_escape.hpp"
#include "platform/encoding/base64.hpp"

namespace vorin {
namespace {

// U+FE0E asks for the arrow's plain text form rather than an emoji.
constexpr std::string_view kBackLabel = "\u21a9\ufe0e";

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && is_ascii_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_ascii_space(s.back())) s.remove_suffix(1);
  return s;
}

// An element opened around inlines. Tags closed early (an anchor around a
// note mark) are opened again only when more content follows.
struct OpenTag {
  std::string open;
  // A view, so the text has to outlive the element; the callers here pass string literals.
  std::string_view close;
  bool anchor = false;
  bool written = false;
};

// `open` holds the elements around the current position, outermost first, whether or not their
// tags are open in the output at the moment. `reopen` has to run before any content other than a
// note mark is written.
struct InlineWriter {
  std::string& out;
  std::string_view notes_file;
  RenderContext& context;
  std::vector<OpenTag> open;

  void reopen() {
    for (OpenTag& tag : open)
      if (!tag.written) {
        out += tag.open;
        tag.written = true;
      }
  }

  void element(std::string open_tag, std::string_view close, bool anchor, const std::vector<Inline>& children) {
    reopen();
    out += open_tag;
    open.push_back({std::move(open_tag), close, anchor, true});
    write(children);
    // A note mark among the children may have closed this tag, and with no content after it the
    // tag was not opened again; a second closing tag would be unbalanced.
    if (open.back().written) out += open.back().close;
    open.pop_back();
  }

  // A note mark may not sit inside an anchor: the anchor (and what is open
  // inside it) closes before the mark and opens again after it.
  void note(const Inline& in) {
    // For a link around strong text "x", a mark and "y", this writes "x", closes strong and the
    // anchor, and writes the mark; "y" then makes `reopen` write both opening tags again. Elements
    // outside the outermost anchor stay open.
    std::size_t outer_anchor = open.size();
    for (std::size_t i = 0; i < open.size(); ++i)
      if (open[i].anchor) {
        outer_anchor = i;
        break;
      }
    if (outer_anchor < open.size()) {
      for (std::size_t i = open.size(); i-- > outer_anchor;)
        if (open[i].written) {
          out += open[i].close;
          open[i].written = false;
        }
    }
    for (std::size_t i = 0; i < outer_anchor; ++i)
      if (!open[i].written) {
        out += open[i].open;
        open[i].written = true;
      }
    const std::string number = std::to_string(in.n);
    out += "<sup><a ";
    // Only marks outside the notes get an id and a record. The first mark of note 3 is "ref-3",
    // the second "ref-3-2", so repeated marks do not share an id.
    if (!context.in_notes) {
      auto& list = context.refs[in.n];
      std::string id = "ref-" + number;
      if (!list.empty()) id += "-" + std::to_string(list.size() + 1);
      out += "id=\"" + id + "\" ";
      list.push_back({context.file, std::move(id)});
    }
    out += "href=\"";
    html_escape_to(out, notes_file);
    out += "#fn-" + number + "\"";
    if (context.epub) out += " epub:type=\"noteref\"";
    out += " role=\"doc-noteref\">" + number + "</a></sup>";
  }

  void write(const std::vector<Inline>& inlines) {
    for (const Inline& in : inlines) {
      switch (in.kind) {
        case InlineKind::text:
          reopen();
          html_escape_to(out, in.v);
          break;
        case InlineKind::emph: element("<em>", "</em>", false, in.c); break;
        case InlineKind::strong: element("<strong>", "</strong>", false, in.c); break;
        case InlineKind::strike: element("<s>", "</s>", false, in.c); break;
        case InlineKind::ins: element("<ins>", "</ins>", false, in.c); break;
        case InlineKind::del: element("<del>", "</del>", false, in.c); break;
        case InlineKind::code:
          reopen();
          out += "<code>";
          html_escape_to(out, in.v);
          out += "</code>";
          break;
        case InlineKind::br:
          reopen();
          out += "<br />\n";
          break;
        // Only the text commented on is written; the comment's own words in `text` do not reach
        // the output, and a point comment writes nothing.
        case InlineKind::comment: write(in.c); break;
        case InlineKind::note: note(in); break;
        case InlineKind::link: {
          // The link's content stays, without an anchor around it.
          if (is_unsafe_link(in.url)) {
            write(in.c);
            break;
          }
          std::string tag = "<a href=\"" + html_escape(in.url) + "\"";
          if (!in.title.empty()) tag += " title=\"" + html_escape(in.title) + "\"";
          tag += ">";
          element(std::move(tag), "</a>", true, in.c);
          break;
        }
      }
    }
  }
};

void html_figure(std::string& out, const Block& block, const RenderContext& context) {
  // A picture that is missing from the context is left out whole, its alt text included.
  if (!block.asset || context.images.empty()) return;
  auto found = context.images.find(*block.asset);
  if (found == context.images.end()) return;
  const RenderedImage& image = found->second;
  const std::string alt = html_escape(block.alt);
  out += "<figure class=\"image\"><img src=\"";
  html_escape_to(out, image.source);
  out += "\" alt=\"" + alt + "\" width=\"" + std::to_string(image.width) + "\" height=\"" +
         std::to_string(image.height) + "\" style=\"max-width: 100%; height: auto;\" />";
  if (!alt.empty()) out += "<figcaption>" + alt + "</figcaption>";
  out += "</figure>\n";
}

void html_list_items(std::string& out, const Block& block, std::string_view notes_file, RenderContext& context) {
  for (const auto& item : block.items) {
    out += "<li>";
    html_blocks(out, item, notes_file, context);
    out += "</li>\n";
  }
}

// The back-links go into the note's last paragraph when it ends with one.
void place_back_links(std::string& text, const std::string& links) {
  // This tag cannot come from document text, where "<" is escaped. When a note ends in a list or
  // quote, more tags follow the last paragraph, so the links get a paragraph of their own.
  const auto last = text.rfind("</p>");
  if (last != std::string::npos) {
    std::string_view rest = trim_ascii(std::string_view(text).substr(last));
    if (rest == "</p>") {
      text.insert(last, links);
      return;
    }
  }
  // The leading space parts the links from text before them and is not wanted at the start of a
  // paragraph.
  std::string_view trimmed = links;
  while (!trimmed.empty() && is_ascii_space(trimmed.front())) trimmed.remove_prefix(1);
  text += "<p>" + std::string(trimmed) + "</p>\n";
}

}  // namespace

// Cleans the address before looking for the colon, so " Java", a line feed and "Script:x" together
// give "javascript". Without a colon the result is empty.
std::string link_scheme(std::string_view url) {
  std::string cleaned;
  cleaned.reserve(url.size());
  // Tab, line feed and carriage return are ignored by browsers inside an
  // address, and the other control characters are dropped by the escaping.
  for (char c : url)
    if (static_cast<unsigned char>(c) >= 0x20) cleaned += c;
  const auto colon = cleaned.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme(trim_ascii(std::string_view(cleaned).substr(0, colon)));
  for (char& c : scheme)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return scheme;
}

// Lower-case names suffice because link_scheme folds ASCII capitals; an address without a scheme,
// such as a relative one, returns false.
bool is_unsafe_link(std::string_view url) {
  const std::string scheme = link_scheme(url);
  return scheme == "javascript" || scheme == "vbscript" || scheme == "data";
}

RenderContext render_context_make(bool epub) {
  RenderContext context;
  context.epub = epub;
  return context;
}

// `context.epub` must be set before, as it decides between a path in the package and an embedded
// data URL. The keys are the paths that html_figure looks up by the block's asset.
void render_context_fill_images(RenderContext& context, const Book& book) {
  for (const auto& [path, file] : book.image_files) {
    RenderedImage image{.width = file.width, .height = file.height};
    if (context.epub) image.source = "images/" + file.name;
    else image.source = "data:" + file.media_type + ";base64," + base64_encode(file.data);
    context.images[path] = std::move(image);
  }
}

// Each note reference copies this name when its mark is written, so it has to be set before that
// file's content is rendered. Left empty, back-links stay within the page.
void render_context_set_file(RenderContext& context, std::string file) { context.file = std::move(file); }

std::string html_title_page(const Book& book) {
  std::string out = "<section class=\"title-page\">\n<h1 class=\"title\">" + html_escape(book.title) + "</h1>\n";
  if (book.author) out += "<p class=\"author\">" + html_escape(*book.author) + "</p>\n";
  out += "</section>\n";
  return out;
}

std::string html_part_section(std::string_view part_title) {
  return "<section class=\"part\">\n<h1>" + html_escape(part_title) + "</h1>\n</section>\n";
}

// `number` becomes the section's id and must differ for each chapter. A chapter without a title
// gets no heading.
std::string html_chapter_section(const Book& book, const Chapter& chapter, std::uint32_t number,
                                 std::string_view notes_file, RenderContext& context) {
  std::string out = "<section class=\"chapter\" id=\"ch-" + std::to_string(number) + "\">\n";
  if (chapter.title) {
    const std::string level = std::to_string(book.chapter_level);
    out += "<h" + level + ">" + html_escape(*chapter.title) + "</h" + level + ">\n";
  }
  for (std::size_t i = 0; i < chapter.scenes.size(); ++i) {
    // Between scenes only: three scenes give two breaks.
    if (i > 0) out += "<hr class=\"scene-break\" />\n";
    html_blocks(out, chapter.scenes[i].blocks, notes_file, context);
  }
  out += "</section>\n";
  return out;
}

void html_blocks(std::string& out, const std::vector<Block>& blocks, std::string_view notes_file,
                 RenderContext& context) {
  for (const Block& block : blocks) {
    switch (block.kind) {
      case BlockKind::para:
        out += "<p>";
        html_inlines(out, block.c, notes_file, context);
        out += "</p>\n";
        break;
      case BlockKind::heading: {
        const std::string level = std::to_string(block.level);
        out += "<h" + level + ">";
        html_inlines(out, block.c, notes_file, context);
        out += "</h" + level + ">\n";
        break;
      }
      case BlockKind::quote:
        out += "<blockquote>\n";
        html_blocks(out, block.blocks, notes_file, context);
        out += "</blockquote>\n";
        break;
      case BlockKind::list:
        // A start of 1 is the HTML default, so the attribute is left out for it.
        if (!block.ordered) out += "<ul>\n";
        else if (block.start == 1) out += "<ol>\n";
        else out += "<ol start=\"" + std::to_string(block.start) + "\">\n";
        html_list_items(out, block, notes_file, context);
        out += block.ordered ? "</ol>\n" : "</ul>\n";
        break;
      case BlockKind::code_block:
        out += "<pre><code>";
        html_escape_to(out, block.v);
        out += "</code></pre>\n";
        break;
      case BlockKind::scene_break: out += "<hr class=\"scene-break\" />\n"; break;
      case BlockKind::image: html_figure(out, block, context); break;
    }
  }
}

// Each call has a writer of its own, so no tag can stay open from one block to the next.
void html_inlines(std::string& out, const std::vector<Inline>& inlines, std::string_view notes_file,
                  RenderContext& context) {
  InlineWriter writer{out, notes_file, context, {}};
  writer.write(inlines);
}

std::string html_notes_section(const Book& book, RenderContext& context) {
  std::string out = context.epub ? "<section class=\"notes\" epub:type=\"endnotes\" role=\"doc-endnotes\">\n"
                                 : "<section class=\"notes\" role=\"doc-endnotes\">\n<hr />\n";
  out += "<ol>\n";
  for (const Note& note : book.notes) {
    const std::string number = std::to_string(note.n);
    out += "<li id=\"fn-" + number + "\"";
    if (context.epub) out += " epub:type=\"endnote\"";
    out += ">";

    // A context of its own, lent the pictures: the notes' own marks link
    // within the notes and are no reference of any back-link.
    RenderContext inner = render_context_make(context.epub);
    // Swapped rather than copied, as data URLs can be large. The swap back below must follow, or
    // the next note would have no pictures.
    inner.images.swap(context.images);
    inner.in_notes = true;
    std::string text;
    html_blocks(text, note.blocks, "", inner);
    context.images.swap(inner.images);

    std::string links;
    if (auto found = context.refs.find(note.n); found != context.refs.end()) {
      std::size_t k = 0;
      for (const NoteReference& ref : found->second) {
        ++k;
        links += " <a href=\"" + html_escape(ref.file) + "#" + ref.id +
                 "\" role=\"doc-backlink\" title=\"Back\">" + std::string(kBackLabel);
        // The first back-link is the bare arrow; from the second on its number is added, so that
        // several can be told apart.
        if (k >= 2) links += std::to_string(k);
        links += "</a>";
      }
    }
    place_back_links(text, links);
    out += text + "</li>\n";
  }
  out += "</ol>\n</section>\n";
  return out;
}

}  // namespace vorin
