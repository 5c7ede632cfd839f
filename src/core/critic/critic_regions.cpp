/*
 * Finds the stretches of a Markdown text that hold prose by parsing its blocks and turning node
 * positions into byte offsets. A table of line starts does the conversion, and collect() walks the
 * tree and skips positions that do not fit the text. The result is then sorted and cleared of
 * overlaps.
 */
#include "core/critic/critic_regions.hpp"

#include <algorithm>

#include "platform/markdown/markdown_parser.hpp"

namespace vorin {

namespace {

// Entry k is the offset where line k + 1 begins, so "a\nb" gives {0, 2}. "\r\n" is one break,
// counted at its "\n"; a lone "\r" is a break too.
std::vector<std::size_t> line_starts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  const bool has_cr = text.find('\r') != std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!has_cr) {
      // Without any "\r" the loop can jump from one "\n" to the next.
      i = text.find('\n', i);
      if (i == std::string_view::npos) break;
    }
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      starts.push_back(i + 1);
    }
  }
  return starts;
}

// A byte of the form 10xxxxxx continues a character, so a span must not begin or end before it.
bool on_boundary(std::string_view text, std::size_t at) {
  return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

void collect(const MdNode& node, std::string_view text, const std::vector<std::size_t>& starts,
             std::vector<ByteRegion>& out) {
  const auto lines = starts.size();
  // Node lines count from 1; both must exist in starts before they are used as indexes.
  const bool in_table = node.start.line >= 1 && node.end.line >= 1 && node.start.line <= lines &&
                        node.end.line <= lines;
  switch (node.type) {
    case MdNodeType::Paragraph:
    case MdNodeType::Heading:
      if (in_table) {
        const std::size_t from = starts[node.start.line - 1];
        // The end line is included with its line break, so the region runs to the start of the
        // next line or to the end of the text.
        const std::size_t to = node.end.line < lines ? starts[node.end.line] : text.size();
        if (from < to) out.emplace_back(from, to);
      }
      return;
    case MdNodeType::TableCell:
      if (in_table && node.start.column >= 1) {
        const std::size_t from = starts[node.start.line - 1] + node.start.column - 1;
        // Columns count from 1 and the end column is included: columns 3 to 5 give offsets 2 to 5
        // from the line start, three bytes.
        const std::size_t to = starts[node.end.line - 1] + node.end.column;
        if (from < to && to <= text.size() && on_boundary(text, from) && on_boundary(text, to)) {
          out.emplace_back(from, to);
        }
      }
      return;
    default:
      break;
  }
  for (const auto& child : node.children) collect(*child, text, starts, out);
}

}  // namespace

std::vector<ByteRegion> critic_regions(std::string_view text) {
  MarkdownOptions options = markdown_options_for_marks();
  // Only block positions are used, so inline parsing is left out.
  options.inlines = false;
  const MdNode document = parse_markdown_valid(text, options);
  std::vector<ByteRegion> regions;
  collect(document, text, line_starts(text), regions);
  std::sort(regions.begin(), regions.end());
  std::vector<ByteRegion> kept;
  kept.reserve(regions.size());
  for (const ByteRegion& region : regions) {
    // Of overlapping regions the one that starts first stays; regions that merely touch are both
    // kept.
    if (!kept.empty() && region.first < kept.back().second) continue;
    kept.push_back(region);
  }
  return kept;
}

}  // namespace vorin
