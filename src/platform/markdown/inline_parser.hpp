#pragma once
// The inline reader of the Markdown parser (used by parse_markdown).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/markdown/markdown_node.hpp"
#include "platform/markdown/markdown_options.hpp"

namespace vorin {

// Where a piece of inline content came from: the content from `offset` on
// (up to the next piece) starts at this source line and byte column.
struct MdSourcePiece {
  std::size_t offset = 0;
  uint32_t line = 0;
  uint32_t column = 0;
};

struct MdLinkReference {
  std::string url;
  std::string title;
};

struct MdInlineContext {
  const MarkdownOptions* options = nullptr;
  // Link reference definitions by normalized label.
  const std::unordered_map<std::string, MdLinkReference>* references = nullptr;
  // Normalized labels of the footnote definitions.
  const std::unordered_set<std::string>* footnotes = nullptr;
};

// Reads `content` (lines joined by "\n") into inline nodes appended to `out`.
void parse_inlines(std::string_view content, const std::vector<MdSourcePiece>& pieces,
                   const MdInlineContext& context, std::vector<std::unique_ptr<MdNode>>& out);

}  // namespace vorin
