#pragma once
// The Markdown parser: CommonMark blocks and inlines, with the options of
// `MarkdownOptions`. Footnote definitions stay where they stand in the tree,
// referenced or not, and keep their labels as written. Never fails: any
// text is a document. Bytes that are not valid UTF-8 read as U+001A.

#include <string_view>

#include "platform/markdown/markdown_node.hpp"
#include "platform/markdown/markdown_options.hpp"

namespace vorin {

MdNode parse_markdown(std::string_view text, const MarkdownOptions& options);

// The same for a text already known to be valid UTF-8 (see `utf8_for_matching`).
MdNode parse_markdown_valid(std::string_view text, const MarkdownOptions& options);

}  // namespace vorin
