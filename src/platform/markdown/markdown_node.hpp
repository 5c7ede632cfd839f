#pragma once
// The Markdown document tree: block and inline nodes with their source
// positions. Positions are 1-based lines and 1-based byte columns of the
// first and the last byte of a node (both inclusive); lines end at "\n",
// "\r\n" or a lone "\r".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorin {

enum class MdNodeType : uint8_t {
  // Blocks.
  Document,
  BlockQuote,
  List,
  Item,
  CodeBlock,
  HtmlBlock,
  Paragraph,
  Heading,
  ThematicBreak,
  Table,
  TableRow,
  TableCell,
  FootnoteDefinition,
  // Inlines.
  Text,
  SoftBreak,
  LineBreak,
  Code,
  HtmlInline,
  Emph,
  Strong,
  Strikethrough,
  Link,
  Image,
  FootnoteReference,
};

bool md_is_block(MdNodeType type);

struct MdPos {
  uint32_t line = 0;
  uint32_t column = 0;
  bool operator==(const MdPos&) const = default;
};

enum class MdAlign : uint8_t { None, Left, Center, Right };

struct MdNode {
  MdNodeType type = MdNodeType::Document;
  // First and last byte. An empty table cell has its end column one before
  // its start column.
  MdPos start;
  MdPos end;

  // Text, Code, HtmlInline, HtmlBlock and CodeBlock: the node's text.
  std::string literal;
  // CodeBlock: the info text of a fence (empty for indented code).
  std::string info;
  // Link and Image: destination and title, resolved from references.
  std::string url;
  std::string title;
  // FootnoteDefinition and FootnoteReference: the label as written, without "[^" and "]".
  std::string label;

  uint8_t level = 0;       // Heading: 1 to 6
  bool setext = false;     // Heading: underlined form
  bool fenced = false;     // CodeBlock
  bool autolink = false;   // Link: written as a bare or angle-bracket address

  // List.
  bool ordered = false;
  bool tight = true;
  uint32_t list_start = 1;
  char delimiter = 0;      // '.' or ')' for ordered lists, the bullet otherwise

  // Table: one alignment per column; TableRow: the header row; TableCell: its column's alignment.
  std::vector<MdAlign> alignments;
  bool header = false;
  MdAlign align = MdAlign::None;

  std::vector<std::unique_ptr<MdNode>> children;
};

}  // namespace vorin
