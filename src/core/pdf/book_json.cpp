/*
 * Turns a book into a JSON tree by walking its structs from the top down: divisions hold chapters,
 * chapters hold scenes, and scenes and notes hold blocks that end in inlines. One function per
 * node type builds an object, and a shared list helper applies that function to a vector. Blocks
 * and inlines may nest in their own kind, so their functions call each other recursively. Nothing
 * is checked or left out here apart from a false `sub`; later passes prune and mark the tree, so
 * the tags and keys written here are what they look for.
 */
#include "core/pdf/book_json.hpp"

namespace vorin {

namespace {

using Json = nlohmann::json;

// Keeps "absent" apart from "empty": no value gives null and "" gives "". The layout tests a
// chapter title with `is_string`, so the two lead to different pages.
Json optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// A list of nodes, each made by `node`.
template <class T, class Make>
Json list_json(const std::vector<T>& items, const Make& node) {
  // Starting from an explicit array makes an empty vector come out as [] and not as null.
  Json list = Json::array();
  for (const T& item : items) list.push_back(node(item));
  return list;
}

// Declared ahead because an inline's children are inlines again: `inlines_json` needs this
// function and this function needs `inlines_json`.
Json inline_json(const Inline& in);
Json inlines_json(const std::vector<Inline>& inlines) { return list_json(inlines, inline_json); }
Json block_json(const Block& block);

Json inline_json(const Inline& in) {
  Json node = Json::object();
  switch (in.kind) {
    case InlineKind::text: node["t"] = "text"; node["v"] = in.v; break;
    case InlineKind::emph: node["t"] = "emph"; node["c"] = inlines_json(in.c); break;
    case InlineKind::strong: node["t"] = "strong"; node["c"] = inlines_json(in.c); break;
    case InlineKind::strike: node["t"] = "strike"; node["c"] = inlines_json(in.c); break;
    case InlineKind::code: node["t"] = "code"; node["v"] = in.v; break;
    case InlineKind::link:
      node["t"] = "link";
      node["url"] = in.url;
      node["title"] = in.title;
      node["auto"] = in.autolink;
      node["c"] = inlines_json(in.c);
      break;
    case InlineKind::br: node["t"] = "br"; break;
    case InlineKind::note: node["t"] = "note"; node["id"] = in.id; node["n"] = in.n; break;
    case InlineKind::ins: node["t"] = "ins"; node["c"] = inlines_json(in.c); break;
    case InlineKind::del:
      node["t"] = "del";
      node["c"] = inlines_json(in.c);
      // Written only when set, so a reader must take a missing `sub` as false.
      if (in.sub) node["sub"] = true;
      break;
    case InlineKind::comment:
      node["t"] = "comment";
      // A comment's "id" comes from the numeric field `n`, while a note's "id" comes from `id` and
      // its number goes under "n".
      node["id"] = in.n;
      node["text"] = in.text;
      node["c"] = inlines_json(in.c);
      break;
  }
  return node;
}

Json block_json(const Block& block) {
  Json node = Json::object();
  switch (block.kind) {
    case BlockKind::para: node["t"] = "para"; node["c"] = inlines_json(block.c); break;
    case BlockKind::heading:
      node["t"] = "heading";
      node["level"] = block.level;
      node["c"] = inlines_json(block.c);
      break;
    case BlockKind::quote: node["t"] = "quote"; node["c"] = blocks_json_value(block.blocks); break;
    case BlockKind::list: {
      node["t"] = "list";
      node["ordered"] = block.ordered;
      node["start"] = block.start;
      // Each item is itself a list of blocks, so "items" is an array of arrays.
      node["items"] = list_json(block.items, blocks_json_value);
      break;
    }
    case BlockKind::code_block: node["t"] = "code_block"; node["v"] = block.v; break;
    case BlockKind::scene_break: node["t"] = "scene_break"; break;
    case BlockKind::image:
      node["t"] = "image";
      node["src"] = block.src;
      node["alt"] = block.alt;
      node["title"] = block.title;
      node["asset"] = optional_text(block.asset);
      break;
  }
  return node;
}

Json chapter_json(const Chapter& chapter) {
  Json node = Json::object();
  node["title"] = optional_text(chapter.title);
  node["scenes"] = list_json(chapter.scenes, [](const Scene& scene) {
    return Json{{"id", scene.id}, {"blocks", blocks_json_value(scene.blocks)}};
  });
  return node;
}

Json division_json(const Division& division) {
  // A division with a part title nests its chapters under "chapters"; one without is a lone
  // chapter, of which the first is taken, or an empty chapter when it holds none.
  if (division.part_title) {
    return Json{{"t", "part"}, {"title", *division.part_title}, {"chapters", list_json(division.chapters, chapter_json)}};
  }
  // A chapter standing in the book: its own keys beside the tag.
  Json node = division.chapters.empty() ? chapter_json(Chapter{}) : chapter_json(division.chapters.front());
  // Adding the tag last does not change the key order, since the library's default object sorts
  // its keys.
  node["t"] = "chapter";
  return node;
}

}  // namespace

Json blocks_json_value(const std::vector<Block>& blocks) { return list_json(blocks, block_json); }

Json book_json_value(const Book& book) {
  Json value = Json::object();
  value["id"] = book.id;
  value["title"] = book.title;
  value["author"] = optional_text(book.author);
  value["lang"] = book.lang;
  value["title_page"] = book.title_page;
  value["chapter_level"] = book.chapter_level;
  value["divisions"] = list_json(book.divisions, division_json);
  // An array in the book's order here; `pdf_book_json` later replaces it with an object keyed by
  // note number.
  value["notes"] = list_json(book.notes, [](const Note& note) {
    return Json{{"id", note.id}, {"n", note.n}, {"blocks", blocks_json_value(note.blocks)}};
  });
  value["docs"] = book.docs;
  value["excluded"] = book.excluded;
  value["images"] = book.images;
  value["images_skipped"] = book.images_skipped;
  value["dropped"] = book.dropped;
  return value;
}

}  // namespace vorin
