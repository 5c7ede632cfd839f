/*
 * Walks a built Book for its readers: it flattens the divisions into one run of chapters, hands
 * out image blocks for editing, and counts inlines. Image walks descend only into quotes and list
 * items. The counts go through a block's `c`, `blocks` and `items` whatever its kind, since fields
 * that a kind doesn't use are empty by default.
 */
#include "core/export/book.hpp"

namespace vorin {

std::vector<ChapterInSequence> chapter_sequence(const Book& book) {
  // Static, because the returned entries keep a pointer to it. A chapter without a part title to
  // show thus points at an empty optional, not at null. The other pointers lead into `book`, which
  // must outlive the result unchanged.
  static const std::optional<std::string> none;
  std::vector<ChapterInSequence> out;
  for (const Division& division : book.divisions) {
    bool first = true;
    for (const Chapter& chapter : division.chapters) {
      out.push_back({first && division.part_title ? &division.part_title : &none, &chapter});
      first = false;
    }
  }
  return out;
}

void ir_walk_blocks(std::vector<Block>& blocks, const std::function<void(Block&)>& visit) {
  for (Block& block : blocks) {
    switch (block.kind) {
      case BlockKind::image: visit(block); break;
      case BlockKind::quote: ir_walk_blocks(block.blocks, visit); break;
      case BlockKind::list:
        for (auto& item : block.items) ir_walk_blocks(item, visit);
        break;
      default: break;
    }
  }
}

void walk_book_images(Book& book, const std::function<void(Block&)>& visit) {
  for (Division& division : book.divisions)
    for (Chapter& chapter : division.chapters)
      for (Scene& scene : chapter.scenes) ir_walk_blocks(scene.blocks, visit);
  for (Note& note : book.notes) ir_walk_blocks(note.blocks, visit);
}

namespace {

// Counts the inlines for which `hit` holds, at any depth of blocks and inlines.
template <class Hit>
uint32_t count_inlines(const std::vector<Inline>& inlines, const Hit& hit) {
  uint32_t n = 0;
  // A hit doesn't end the descent: a deletion inside an insertion counts as 2.
  for (const Inline& in : inlines) n += (hit(in) ? 1 : 0) + count_inlines(in.c, hit);
  return n;
}

template <class Hit>
uint32_t count_in_blocks(const std::vector<Block>& blocks, const Hit& hit) {
  uint32_t n = 0;
  for (const Block& block : blocks) {
    n += count_inlines(block.c, hit) + count_in_blocks(block.blocks, hit);
    for (const auto& item : block.items) n += count_in_blocks(item, hit);
  }
  return n;
}

}  // namespace

bool book_has_changes(const Book& book) {
  auto is_change = [](const Inline& in) { return in.kind == InlineKind::ins || in.kind == InlineKind::del; };
  for (const Division& division : book.divisions)
    for (const Chapter& chapter : division.chapters)
      for (const Scene& scene : chapter.scenes)
        if (count_in_blocks(scene.blocks, is_change) > 0) return true;
  for (const Note& note : book.notes)
    if (count_in_blocks(note.blocks, is_change) > 0) return true;
  return false;
}

uint32_t note_comment_count(const Book& book) {
  uint32_t n = 0;
  for (const Note& note : book.notes)
    n += count_in_blocks(note.blocks, [](const Inline& in) { return in.kind == InlineKind::comment; });
  return n;
}

}  // namespace vorin
