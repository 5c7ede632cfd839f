/*
 * Flattens a tree of inline nodes into one string plus lists of ranges over it, then sets that
 * string as a block of lines. append_inlines and inline_node call each other down the tree,
 * handing the style down and sharing the output. The ranges are byte offsets into the string, so
 * text may only be added at its end, or the ranges already recorded would point at the wrong
 * characters.
 */
#include "core/pdf/pdf_paragraph_text.hpp"

#include "core/pdf/pdf_json_fields.hpp"

namespace vorin {
namespace {

using Json = nlohmann::json;

void append(ParagraphText& out, const std::string& text, const InlineStyle& style, const InlineSetting& setting) {
  if (text.empty()) return;
  std::size_t start = out.text.size();
  out.text += text;
  out.spans.push_back(TextSpan{.start = start, .end = out.text.size(), .italic = style.italic, .bold = style.bold,
                               .strike = style.strike,
                               .family = style.mono ? setting.mono : std::string()});
}

// The style is this call's own copy, so italic set for one node reaches its children but not its
// siblings. A node of an unknown type adds nothing, nor do its children.
void inline_node(const Json& node, InlineStyle style, ParagraphText& out, const InlineSetting& setting) {
  std::string t = text_of(node, "t");
  if (t == "text") {
    std::string v = text_of(node, "v");
    // Hyphenation can change the text's length, so it runs before the offsets are taken.
    if (setting.hyphenator && !style.in_link) v = setting.hyphenator->hyphenate(v);
    append(out, v, style, setting);
  } else if (t == "emph") {
    style.italic = true;
    append_inlines(member(node, "c"), style, out, setting);
  } else if (t == "strong") {
    style.bold = true;
    append_inlines(member(node, "c"), style, out, setting);
  } else if (t == "strike") {
    style.strike = true;
    append_inlines(member(node, "c"), style, out, setting);
  } else if (t == "ins" || t == "del") {
    std::size_t start = out.text.size();
    append_inlines(member(node, "c"), style, out, setting);
    // A change without text leaves no empty range behind.
    if (out.text.size() > start) out.changes.push_back(ChangeSpan{start, out.text.size(), t == "ins"});
  } else if (t == "comment") {
    append_inlines(member(node, "c"), style, out, setting);
  } else if (t == "code") {
    style.mono = true;
    append(out, text_of(node, "v"), style, setting);
  } else if (t == "link") {
    std::size_t start = out.text.size();
    style.in_link = true;
    append_inlines(member(node, "c"), style, out, setting);
    std::string url = text_of(node, "url");
    if (!url.empty() && out.text.size() > start) out.links.push_back(LinkSpan{start, out.text.size(), url, {}});
  } else if (t == "br") {
    out.text += "\n";
  } else if (t == "note") {
    auto n = static_cast<uint32_t>(number_of(node, "n", 0));
    std::size_t start = out.text.size();
    out.text += std::to_string(n);
    out.spans.push_back(TextSpan{.start = start, .end = out.text.size(), .superscript = true});
    // The target must match the name note_lines_for gives the note. Note 12 after "word" makes the
    // range 4 to 6, linked to vorin-fn-12.
    out.links.push_back(LinkSpan{start, out.text.size(), {}, "vorin-fn-" + std::to_string(n)});
    if (flag_of(node, "first")) out.first_marks.emplace_back(start, n);
  }
}

}  // namespace

void append_inlines(const Json& list, const InlineStyle& style, ParagraphText& out, const InlineSetting& setting) {
  for (const Json& node : list) inline_node(node, style, out, setting);
}

std::shared_ptr<TextPiece> make_piece(const LaidOutBook& book, const ParagraphText& text, const std::string& family,
                                      double size, double width, double indent, TextAlign align, bool italic,
                                      bool bold) {
  TextBlockStyle style{.family = family, .size = size, .width = width, .indent = indent, .align = align,
                       .lang = book.lang, .italic = italic, .bold = bold};
  auto piece = std::make_shared<TextPiece>();
  // The block gets the very string the offsets were counted in, which keeps the copied ranges
  // valid for it.
  piece->block = std::make_shared<TextBlock>(*book.context, text.text, text.spans, style);
  piece->links = text.links;
  piece->changes = text.changes;
  piece->first_marks = text.first_marks;
  return piece;
}

}  // namespace vorin
