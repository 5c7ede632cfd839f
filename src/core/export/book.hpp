#pragma once
// The book as every export writer reads it: divisions, chapters and scenes
// of blocks and inlines, the numbered notes and the embedded pictures. Built
// from the documents' Markdown by `build_book`; plain values owned by one
// compile run.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorin {

enum class InlineKind : uint8_t { text, emph, strong, strike, code, link, br, note, ins, del, comment };

struct Inline {
  InlineKind kind = InlineKind::text;
  std::string v;             // text, code
  std::vector<Inline> c;     // emph, strong, strike, link, ins, del, comment
  std::string url;           // link
  std::string title;         // link (empty when none)
  bool autolink = false;     // link: written as an angle-bracket autolink
  std::string id;            // note: the note's identifier
  uint32_t n = 0;            // note: its number; comment: its number in the book
  bool sub = false;          // del: the old half of a substitution
  std::string text;          // comment: the comment itself
  bool operator==(const Inline&) const = default;
};

enum class BlockKind : uint8_t { para, heading, quote, list, code_block, scene_break, image };

struct Block {
  BlockKind kind = BlockKind::para;
  std::vector<Inline> c;                    // para, heading
  uint8_t level = 0;                        // heading
  std::vector<Block> blocks;                // quote
  bool ordered = false;                     // list
  uint32_t start = 1;                       // list
  std::vector<std::vector<Block>> items;    // list
  std::string v;                            // code_block
  std::string src;                          // image: the target as written
  std::string alt;                          // image
  std::string title;                        // image (empty when none)
  std::optional<std::string> asset;         // image: the picture's project path
  bool operator==(const Block&) const = default;
};

struct Scene {
  std::string id;
  std::vector<Block> blocks;
  bool operator==(const Scene&) const = default;
};

struct Chapter {
  std::optional<std::string> title;
  std::vector<Scene> scenes;
  bool operator==(const Chapter&) const = default;
};

// A part (`part_title` set) holds its chapters; a chapter outside any part is
// a division with no title and exactly one chapter.
struct Division {
  std::optional<std::string> part_title;
  std::vector<Chapter> chapters;
  bool operator==(const Division&) const = default;
};

struct Note {
  std::string id;
  std::vector<Block> blocks;
  uint32_t n = 0;
  bool operator==(const Note&) const = default;
};

struct ImageFile {
  std::string name;
  std::string data;
  std::string media_type;
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const ImageFile&) const = default;
};

struct Book {
  std::string id;
  std::string title;
  std::optional<std::string> author;
  std::string lang;
  bool title_page = true;
  uint8_t chapter_level = 1;
  std::vector<Division> divisions;
  std::vector<Note> notes;
  uint32_t docs = 0;
  uint32_t excluded = 0;
  uint32_t images = 0;
  uint32_t images_skipped = 0;
  std::vector<std::string> dropped;
  std::map<std::string, ImageFile> image_files;  // by asset path, byte order
};

// One chapter in reading order, with its part's title on the part's first chapter only.
struct ChapterInSequence {
  const std::optional<std::string>* part_title = nullptr;  // null: none
  const Chapter* chapter = nullptr;
};

std::vector<ChapterInSequence> chapter_sequence(const Book& book);

// Visits every image block of `blocks`, depth first, in order.
void ir_walk_blocks(std::vector<Block>& blocks, const std::function<void(Block&)>& visit);
// Every image of the book: the scenes in order, then the notes.
void walk_book_images(Book& book, const std::function<void(Block&)>& visit);

// True when a scene or note holds an insertion or a deletion at any depth.
bool book_has_changes(const Book& book);
// The number of comments inside the notes, at any depth.
uint32_t note_comment_count(const Book& book);

}  // namespace vorin
