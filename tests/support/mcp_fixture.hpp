#pragma once
// The small project of the MCP tests (tests/data/mcp-fixture), copied into a
// temporary folder so that a test may plant links and FIFOs in it; a book of the
// shape a writer's project takes, written out at a given size; and a fingerprint
// of a whole folder tree to prove that nothing in it changed.

#include <cstddef>
#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace vorin::test {

// Copies the fixture project to dir/"project" and returns that path.
std::filesystem::path copy_mcp_fixture(const TempDir& dir);

// A book: parts holding chapters holding scenes, each folder with a folder file
// whose order lists its children in number order; a trashed chapter
// two folders deep; Codex entries dealt in turn to the built-in kinds and the two
// custom kinds "ships" and "factions" (the places partly one folder down); a scene
// memory for every tenth scene.
struct McpBookShape {
  std::size_t parts = 3;
  std::size_t chapters = 30;  // dealt evenly over the parts
  std::size_t scenes = 90;    // dealt evenly over the chapters (the prologue apart)
  std::size_t entries = 40;
};

// The names and ids the book is written with, for tests to expect them.
std::string mcp_book_part_title(std::size_t part);  // 0-based: "Part 1 - The Harbour at Dawn"
std::string mcp_book_chapter_name(std::size_t chapter);  // 0-based over the book: "Chapter 7"
std::string mcp_book_scene_id(std::size_t scene);        // 0-based over the book: "sc-0007"
std::string mcp_book_entry_id(std::size_t entry);        // 0-based: "cx-007"
// The kind an entry is dealt to: character, place, item, lore, ships or factions.
std::string mcp_book_entry_kind(std::size_t entry);
// Chapter `chapter`'s part and scene `scene`'s chapter (0-based).
std::size_t mcp_book_part_of(const McpBookShape& shape, std::size_t chapter);
std::size_t mcp_book_chapter_of(const McpBookShape& shape, std::size_t scene);
// The project-relative path of scene `scene`: manuscript/<part>/<chapter>/Scene <n>.md.
std::string mcp_book_scene_path(const McpBookShape& shape, std::size_t scene);

// Writes the book to dir/"book" and returns that path.
std::filesystem::path write_mcp_book(const TempDir& dir, const McpBookShape& shape = {});

// Every path below the folder with its kind, size, time of change, link target
// and contents (FIFOs and devices are not opened).
std::string tree_fingerprint(const std::filesystem::path& folder);

}  // namespace vorin::test
