/*
 * Turns a Markdown tree into text by walking it depth first. dump_markdown writes a node's type
 * name, then its position if asked for, then those of its text fields that aren't empty, and calls
 * itself for the children, so a whole subtree ends up inside its parent's brackets.
 */
#include "support/markdown_dump.hpp"

namespace vorin::testing {

namespace {

const char* type_name(MdNodeType type) {
  switch (type) {
    case MdNodeType::Document: return "doc";
    case MdNodeType::BlockQuote: return "quote";
    case MdNodeType::List: return "list";
    case MdNodeType::Item: return "item";
    case MdNodeType::CodeBlock: return "code_block";
    case MdNodeType::HtmlBlock: return "html_block";
    case MdNodeType::Paragraph: return "para";
    case MdNodeType::Heading: return "heading";
    case MdNodeType::ThematicBreak: return "hr";
    case MdNodeType::Table: return "table";
    case MdNodeType::TableRow: return "row";
    case MdNodeType::TableCell: return "cell";
    case MdNodeType::FootnoteDefinition: return "footnote_def";
    case MdNodeType::Text: return "text";
    case MdNodeType::SoftBreak: return "softbreak";
    case MdNodeType::LineBreak: return "linebreak";
    case MdNodeType::Code: return "code";
    case MdNodeType::HtmlInline: return "html";
    case MdNodeType::Emph: return "emph";
    case MdNodeType::Strong: return "strong";
    case MdNodeType::Strikethrough: return "strike";
    case MdNodeType::Link: return "link";
    case MdNodeType::Image: return "image";
    case MdNodeType::FootnoteReference: return "footnote_ref";
  }
  // Reached only by a value that has no case above.
  return "?";
}

}  // namespace

// A level 2 heading at 1:1 to 1:5 with one text child "Hi" at 1:4 to 1:5 gives heading2@1:1-1:5
// [text@1:4-1:5 "Hi"]; without positions it gives heading2 [text "Hi"].
std::string dump_markdown(const MdNode& node, bool with_positions) {
  std::string out = type_name(node.type);
  if (node.type == MdNodeType::Heading) out += std::to_string(node.level);
  if (with_positions) {
    out += "@" + std::to_string(node.start.line) + ":" + std::to_string(node.start.column) + "-" +
           std::to_string(node.end.line) + ":" + std::to_string(node.end.column);
  }
  // The literal goes in unescaped, so quotes and line breaks inside it appear as they are.
  if (!node.literal.empty()) out += " \"" + node.literal + "\"";
  if (!node.url.empty()) out += " <" + node.url + ">";
  if (!node.label.empty()) out += " ^" + node.label;
  if (!node.children.empty()) {
    out += " [";
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      if (i > 0) out += ", ";
      out += dump_markdown(*node.children[i], with_positions);
    }
    out += "]";
  }
  return out;
}

}  // namespace vorin::testing
