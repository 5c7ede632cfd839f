/*
 * Builds the two option presets from the struct's defaults and tells block nodes from inline ones.
 */
#include "platform/markdown/markdown_options.hpp"

#include "platform/markdown/markdown_node.hpp"

namespace vorin {

MarkdownOptions markdown_options_for_marks() {
  MarkdownOptions options;
  options.tables = true;
  options.footnotes = true;
  return options;
}

MarkdownOptions markdown_options_for_export() {
  MarkdownOptions options;
  options.strikethrough = true;
  options.autolinks = true;
  options.footnotes = true;
  return options;
}

// Relies on the enumerators' order: block types stand before Text.
bool md_is_block(MdNodeType type) { return type < MdNodeType::Text; }

}  // namespace vorin
