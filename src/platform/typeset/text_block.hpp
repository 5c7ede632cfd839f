#pragma once
// One block of text laid out in lines: plain text with spans of styles (never
// markup), set in a width, justified or aligned. The lines are painted one at a
// time at baselines the page layout chooses (see pdf_canvas.hpp).

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/typeset/font_store.hpp"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontMap PangoFontMap;

namespace vorin {

// The fonts of one compile: a font map over the font store, used on one thread.
class TypesetContext {
 public:
  explicit TypesetContext(const FontStore& store);
  ~TypesetContext();
  TypesetContext(const TypesetContext&) = delete;
  TypesetContext& operator=(const TypesetContext&) = delete;
  PangoContext* pango() const { return context_; }
  // The cap height of the font that serves a family list, in em; `fallback`
  // when the font does not say.
  double cap_height_em(const std::string& family, double fallback) const;
  // The scripts of the characters that no font of the store could show (each
  // printed as an empty box) in the text blocks made so far, in the order first met.
  // A punctuation mark or symbol shared by scripts counts under a script named
  // for other characters when it is used with it ("、" with Han), else under
  // its own ("Common").
  std::vector<std::string> missing_scripts() const;
  void note_missing_character(char32_t c) const;

 private:
  PangoFontMap* map_ = nullptr;
  PangoContext* context_ = nullptr;
  // Filled while blocks are laid out, in the order first met; the context is
  // used on one thread.
  mutable std::vector<char32_t> missing_;
  mutable std::unordered_set<char32_t> missing_seen_;
};

// Styles over a byte range of the text.
struct TextSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  bool italic = false;
  bool bold = false;
  bool strike = false;
  bool underline = false;
  bool superscript = false;
  std::string family;  // empty: the block's
};

enum class TextAlign { left, center, justify };

struct TextBlockStyle {
  std::string family;  // a list of families, the first that has a glyph serves
  double size = 10;    // points
  double width = 100;  // points
  double indent = 0;   // first line, points
  TextAlign align = TextAlign::justify;
  std::string lang;
  bool italic = false;
  bool bold = false;
  bool small_caps = false;
};

struct LineBox {
  double x = 0;        // from the block's left edge
  double width = 0;
};

// A part of a line: its line and the horizontal extent.
struct LinePiece {
  int line = 0;
  double x0 = 0;
  double x1 = 0;
};

class TextBlock {
 public:
  TextBlock(const TypesetContext& context, const std::string& text, const std::vector<TextSpan>& spans,
            const TextBlockStyle& style);
  ~TextBlock();
  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;

  int line_count() const;
  LineBox line(int index) const;
  // Where a byte range of the text lies, line by line.
  std::vector<LinePiece> range_pieces(std::size_t start, std::size_t end) const;
  // The line holding a byte of the text.
  int line_of(std::size_t index) const;
  double size() const { return size_; }
  PangoLayout* pango() const { return layout_; }

 private:
  PangoLayout* layout_ = nullptr;
  double size_ = 0;
};

}  // namespace vorin
