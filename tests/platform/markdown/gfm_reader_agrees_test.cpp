// Links, pictures and bare web addresses as our parser reads them (export
// options), against the reading of the GitHub-flavoured Markdown reference
// library (libcmark-gfm with its autolink and strikethrough extensions): both
// trees are put in one plain form, text with the links and pictures marked.

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/markdown/markdown_parser.hpp"

namespace vorin {
namespace {

// Declared ahead because read_ours and read_our_children call each other.
void read_ours(const MdNode& node, std::string& out);

void read_our_children(const MdNode& node, std::string& out) {
  for (const auto& child : node.children) read_ours(*child, out);
}

// Writes one node of our tree in the plain form. The marks must match those in read_theirs
// character for character, so a change to one function needs the same change in the other.
void read_ours(const MdNode& node, std::string& out) {
  switch (node.type) {
    // Text goes out without a mark, so it makes no difference whether a parser splits a run of
    // text into one node or several.
    case MdNodeType::Text: out += node.literal; break;
    case MdNodeType::SoftBreak: out += "\n"; break;
    case MdNodeType::LineBreak: out += "<br>"; break;
    case MdNodeType::Code: out += "`" + node.literal + "`"; break;
    case MdNodeType::HtmlInline: out += "{html " + node.literal + "}"; break;
    case MdNodeType::Emph: out += "{em "; read_our_children(node, out); out += "}"; break;
    case MdNodeType::Strong: out += "{strong "; read_our_children(node, out); out += "}"; break;
    case MdNodeType::Strikethrough: out += "{strike "; read_our_children(node, out); out += "}"; break;
    // The address comes first, in angle brackets, so two links with the same text but different
    // targets read differently.
    case MdNodeType::Link: out += "{link <" + node.url + "> "; read_our_children(node, out); out += "}"; break;
    case MdNodeType::Image: out += "{image <" + node.url + "> "; read_our_children(node, out); out += "}"; break;
    case MdNodeType::Paragraph: read_our_children(node, out); out += "\n\n"; break;
    // The document and other kinds not listed add nothing of their own, so only what is inside
    // them is compared.
    default: read_our_children(node, out); break;
  }
}

void read_theirs(cmark_node* node, std::string& out);

void read_their_children(cmark_node* node, std::string& out) {
  // cmark links siblings in a list: a null first child means no children, and a null next ends the
  // walk.
  for (cmark_node* child = cmark_node_first_child(node); child != nullptr; child = cmark_node_next(child))
    read_theirs(child, out);
}

// cmark's getters may return null, and building a std::string from a null pointer is undefined.
std::string text_of(const char* text) { return text == nullptr ? std::string() : std::string(text); }

void read_theirs(cmark_node* node, std::string& out) {
  // Kinds are compared by name because strikethrough comes from an extension, which gets its node
  // type number at run time and so cannot be a case label.
  const std::string type = cmark_node_get_type_string(node);
  // Puts the children between "{" with the head and "}", as the matching cases in read_ours do.
  auto wrapped = [&](const std::string& head) {
    out += "{" + head;
    read_their_children(node, out);
    out += "}";
  };
  if (type == "text") out += text_of(cmark_node_get_literal(node));
  else if (type == "softbreak") out += "\n";
  else if (type == "linebreak") out += "<br>";
  else if (type == "code") out += "`" + text_of(cmark_node_get_literal(node)) + "`";
  else if (type == "html_inline") out += "{html " + text_of(cmark_node_get_literal(node)) + "}";
  else if (type == "emph") wrapped("em ");
  else if (type == "strong") wrapped("strong ");
  else if (type == "strikethrough") wrapped("strike ");
  else if (type == "link") wrapped("link <" + text_of(cmark_node_get_url(node)) + "> ");
  else if (type == "image") wrapped("image <" + text_of(cmark_node_get_url(node)) + "> ");
  else if (type == "paragraph") {
    read_their_children(node, out);
    out += "\n\n";
  } else {
    read_their_children(node, out);
  }
}

// Parses the text with the reference library and returns its plain form. The result is a string of
// its own, so the tree can be freed before returning.
std::string gfm_reading(const std::string& text) {
  // Has to come before the lookup by name below, which finds only registered extensions.
  cmark_gfm_core_extensions_ensure_registered();
  cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
  // Tables are not attached, as the export options do not read them either.
  for (const char* name : {"autolink", "strikethrough"})
    cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension(name));
  cmark_parser_feed(parser, text.data(), text.size());
  cmark_node* document = cmark_parser_finish(parser);
  std::string out;
  // The tree must be read before it is freed. The caller owns the document that
  // cmark_parser_finish returns, apart from the parser, hence the two frees.
  read_theirs(document, out);
  cmark_node_free(document);
  cmark_parser_free(parser);
  return out;
}

TEST(GfmReaderAgrees, LinksPicturesAndAddresses) {
  const char* cases[] = {
      "[https://example.org/x](https://example.org/x)",
      "![photo from www.example.org/photos](p.png)",
      "Read [the notes at www.example.org/notes](https://example.org/n) today.",
      "[a www.b.org](u) www.c.org",
      "see [www.a.org] and (www.b.org)",
      "a [b [c] www.d.org",
      "[x] www.a.org [y]",
      "[![www.a.org](p.png)](u)",
      "[![alt https://a.org/p](p.png) and www.b.org/q](u)",
      "[a@b.org](x) [c@d.org]",
      "<https://example.org/path?x=<y>>",
      "<https://example.org/auto> and <https://a.org/ b>",
      "<ab:x> <a:x> <a_b:x> <https:> <abcdefghijabcdefghijabcdefghijab:x> <abcdefghijabcdefghijabcdefghijabc:x>",
      "Visit www.example.com/path?q=1. Or https://a.org/x), (see https://a.org/y).",
      "**www.a.org** *www.b.org* ~~www.c.org~~ _www.d.org_ and _www.e.org_.",
      "[link](www.a.org) www.b.org [ref]\n\n[ref]: https://a.org/r",
      "[unclosed https://a.org/x and [closed](u) https://b.org/y",
      "![pic](p.png) www.after.org ![www.inside.org/p](q.png)",
      "\"www.a.org\" and /www.b.org and xwww.c.org and 1www.d.org and .www.e.org",
      "-www.a.org ~www.b.org (www.c.org) ]www.d.org\twww.e.org\nwww.f.org",
      "\"https://a.org\" 1https://b.org xhttps://c.org _https://d.org /https://e.org",
      "mail a@b.org, \"c@d.org\" or x_e@f.org; mailto:g@h.org",
  };
  for (const char* text : cases) {
    std::string ours;
    // The parsed tree is a temporary that lives until read_ours returns; ours keeps only copied
    // text.
    read_ours(parse_markdown(text, markdown_options_for_export()), ours);
    EXPECT_EQ(ours, gfm_reading(text)) << text;
  }
}

}  // namespace
}  // namespace vorin
