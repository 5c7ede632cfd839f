#pragma once
// The laid-out book: its pages, each with its body items (lines, rules,
// pictures) and its note lines, the blocks of text they show, and the
// measures of the page and the text face.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/export/book.hpp"
#include "platform/typeset/text_block.hpp"

namespace vorin {

inline constexpr double kLeading = 0.62;  // between a line's baseline and the next line's cap height, in em
inline constexpr double kNoteScale = 0.85;
inline constexpr double kHeadScale = 0.85;

// A range of a block's text that links somewhere.
struct LinkSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string uri;   // an address, or
  std::string dest;  // a named destination
};

// An inserted or deleted range, marked by a line we draw ourselves.
struct ChangeSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  bool inserted = false;
};

struct TextPiece {
  std::shared_ptr<TextBlock> block;
  std::vector<LinkSpan> links;
  std::vector<ChangeSpan> changes;
  std::vector<std::pair<std::size_t, uint32_t>> first_marks;  // byte offset of a first note mark, note number
};

enum class ItemKind { line, rule, picture };

struct Item {
  ItemKind kind = ItemKind::line;
  std::shared_ptr<TextPiece> text;
  int line = 0;
  double x = 0;
  double y = 0;  // a line's baseline; a rule's or picture's top (from the text area's top)
  double width = 0;
  double height = 0;
  std::string key;   // picture: its file
  std::string dest;  // a note's first line: its destination name
};

struct NoteLine {
  std::shared_ptr<TextPiece> text;
  int line = 0;
  double x = 0;
  double gap = 0;  // before the line's top
  double cap = 0;
  std::string dest;
};

struct Page {
  std::vector<Item> items;
  std::vector<NoteLine> notes;
  bool title = false;
  bool opening = false;
  bool has_chapter = false;            // a chapter opened on this page
  std::optional<std::string> chapter;  // the last chapter opened on it (none: untitled)
};

// The height the notes take at the page's foot, with the gap above their rule.
inline double notes_height(const std::vector<NoteLine>& notes, double size) {
  if (notes.empty()) return 0;
  double h = 1.0 * size;  // the gap above the rule
  for (const NoteLine& line : notes) h += line.gap + line.cap;
  return h;
}

struct LaidOutBook {
  std::unique_ptr<TypesetContext> context;
  std::vector<Page> pages;
  double page_width = 0;
  double page_height = 0;
  double left = 0;
  double top = 0;
  double bottom = 0;
  double area_width = 0;
  double area_height = 0;
  double size = 0;
  double cap = 0.66;  // cap height of the text face, in em
  std::string font;
  std::string lang;
  bool running_heads = false;
  bool page_numbers = false;
  std::string title;
  std::string author;
  std::string id;
  std::map<std::string, const ImageFile*> pictures;  // by file path
};

}  // namespace vorin
