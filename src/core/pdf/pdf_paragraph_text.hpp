#pragma once
// The text of a paragraph from its inline nodes: the characters with their
// styled spans, links, marked changes and first note marks, and the block of
// lines it is set as.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/pdf/pdf_laid_out_book.hpp"
#include "platform/typeset/dictionary_hyphenator.hpp"
#include "platform/typeset/text_block.hpp"

namespace vorin {

// Styles while walking inlines.
struct InlineStyle {
  bool italic = false;
  bool bold = false;
  bool strike = false;
  bool mono = false;
  bool in_link = false;
};

struct ParagraphText {
  std::string text;
  std::vector<TextSpan> spans;
  std::vector<LinkSpan> links;
  std::vector<ChangeSpan> changes;
  std::vector<std::pair<std::size_t, uint32_t>> first_marks;
};

// What the walk over inlines needs of the book: the hyphenator of its
// language (none: no hyphens) and the monospace family of code.
struct InlineSetting {
  const DictionaryHyphenator* hyphenator = nullptr;
  std::string mono;
};

// Appends the inline nodes to `out` in the style.
void append_inlines(const nlohmann::json& list, const InlineStyle& style, ParagraphText& out,
                    const InlineSetting& setting);

// The text set as a block of lines in the book's typesetting context.
std::shared_ptr<TextPiece> make_piece(const LaidOutBook& book, const ParagraphText& text, const std::string& family,
                                      double size, double width, double indent, TextAlign align, bool italic,
                                      bool bold);

}  // namespace vorin
