/*
 * Writes test projects to disk and takes a text snapshot of a folder tree. The book is computed
 * wholly from zero-based indexes and the McpBookShape, with nothing random or read from a clock,
 * so a test can call the same mcp_book functions to learn the ids, titles and paths it should
 * find. Children are dealt to parents by integer division, and dealt() is the inverse of that
 * division; write_mcp_book relies on both, so they have to stay in step.
 */
#include "support/mcp_fixture.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace vorin::test {

namespace fs = std::filesystem;

fs::path copy_mcp_fixture(const TempDir& dir) {
  const fs::path target = dir / "project";
  fs::copy(fs::path(VORIN_TEST_DATA_DIR) / "mcp-fixture", target, fs::copy_options::recursive);
  return target;
}

namespace {

std::string padded(std::size_t number, int width) {
  char text[32];
  // The width is a minimum: 7 at width 4 gives 0007, while 12345 stays whole.
  std::snprintf(text, sizeof text, "%0*zu", width, number);
  return text;
}

std::string folder_file(const std::string& id, const std::string& title, const std::vector<std::string>& order) {
  std::string text = "id: " + id + "\ntitle: " + title + "\nsynopsis: What happens in " + title + ".\norder: [";
  for (std::size_t i = 0; i < order.size(); ++i) text += (i ? ", " : "") + order[i];
  return text + "]\n";
}

std::string part_id(std::size_t part) { return "pt-" + std::to_string(part + 1); }
std::string chapter_id(std::size_t chapter) { return "ch-" + padded(chapter + 1, 2); }

// The first scene and one past the last of a chapter (or the first chapter of a part).
std::pair<std::size_t, std::size_t> dealt(std::size_t slot, std::size_t slots, std::size_t items) {
  // Item i goes to slot i * slots / items: slot s holds the items from ceil(s * items / slots).
  auto first = [&](std::size_t s) { return (s * items + slots - 1) / slots; };
  // Ten chapters in three parts start at (0+2)/3=0, (10+2)/3=4 and (20+2)/3=7 and end at 10, which
  // makes parts of 4, 3 and 3. With fewer items than slots some ranges are empty.
  return {first(slot), first(slot + 1)};
}

std::string scene_text(std::size_t scene) {
  const std::string n = std::to_string(scene + 1);
  std::string text = "---\nid: " + mcp_book_scene_id(scene) + "\ntitle: The Watch " + n + "\nstatus: " +
                     (scene % 2 ? "done" : "draft") + "\nsynopsis: The keeper keeps watch " + n + ".\n";
  // Scenes 0, 3, 6 and so on carry both plotlines, and scenes 0, 25, 50 and so on the beat. These
  // ids are declared in vorin.yaml by write_mcp_book, so a rename there must be made here too.
  text += "meta:\n  plotlines: [" + std::string(scene % 3 ? "main" : "main, keeper") + "]\n";
  if (scene % 25 == 0) text += "  beat: hook\n";
  // As a whole word, tidemark with its number occurs in one scene only, though tidemark1 is also
  // the start of tidemark10.
  text += "---\nThe keeper climbed the stairs again, watch " + n +
          ", and the harbour lay still below the lantern. Gulls waited on the wall; tidemark" + n +
          " showed where the water had been.\n";
  return text;
}

std::string entry_folder(std::size_t entry) {
  const std::string kind = mcp_book_entry_kind(entry);
  if (kind == "character") return "codex/characters";
  // Places are entries 1, 7, 13 and so on, so entry / 6 counts them, and every second one,
  // starting with entry 7, goes to the coast folder.
  if (kind == "place") return (entry / 6) % 2 ? "codex/places/coast" : "codex/places";
  if (kind == "item") return "codex/items";
  if (kind == "lore") return "codex/lore";
  return "codex/custom/" + kind;
}

std::string memory_text(std::size_t scene) {
  const std::string n = std::to_string(scene + 1);
  // The hash is a constant, not derived from the scene's text; only the id and the summary vary
  // with the scene.
  return "{\n  \"v\": 1,\n  \"id\": \"" + mcp_book_scene_id(scene) +
         "\",\n  \"hash\": \"" + std::string(64, 'a') +
         "\",\n  \"provider\": \"anthropic\",\n  \"model\": \"claude-test\",\n  \"built\": "
         "\"2025-03-01T10:00:00+01:00\",\n  \"summary\": \"The keeper keeps watch " + n +
         ".\",\n  \"who\": [],\n  \"where\": [],\n  \"when\": null,\n  \"changes\": [\"The water falls.\"],\n"
         "  \"entries\": [],\n  \"tokens\": {\"input\": 10, \"output\": 5, \"cached\": 0}\n}\n";
}

}  // namespace

std::string mcp_book_part_title(std::size_t part) {
  static constexpr std::array<std::string_view, 4> kNames = {"The Harbour at Dawn", "The Long Storm Season",
                                                             "What the Tide Returned", "The Lantern Relit"};
  return "Part " + std::to_string(part + 1) + " - " + std::string(kNames[part % kNames.size()]);
}

std::string mcp_book_chapter_name(std::size_t chapter) { return "Chapter " + std::to_string(chapter + 1); }
std::string mcp_book_scene_id(std::size_t scene) { return "sc-" + padded(scene + 1, 4); }
std::string mcp_book_entry_id(std::size_t entry) { return "cx-" + padded(entry + 1, 3); }

std::string mcp_book_entry_kind(std::size_t entry) {
  static constexpr std::array<std::string_view, 6> kKinds = {"character", "place", "item", "lore", "ships", "factions"};
  return std::string(kKinds[entry % kKinds.size()]);
}

std::size_t mcp_book_part_of(const McpBookShape& shape, std::size_t chapter) {
  // Rounds down: with 3 parts and 30 chapters, chapter 12 falls in part 36/30=1. The chapter count
  // must not be zero.
  return chapter * shape.parts / shape.chapters;
}

std::size_t mcp_book_chapter_of(const McpBookShape& shape, std::size_t scene) {
  return scene * shape.chapters / shape.scenes;
}

std::string mcp_book_scene_path(const McpBookShape& shape, std::size_t scene) {
  const std::size_t chapter = mcp_book_chapter_of(shape, scene);
  // File numbers restart in each chapter. In the default shape scene 4 is in chapter 4*30/90=1,
  // whose first scene is 3, so its file is Chapter 2/Scene 2.md.
  const std::size_t first = dealt(chapter, shape.chapters, shape.scenes).first;
  return "manuscript/" + mcp_book_part_title(mcp_book_part_of(shape, chapter)) + "/" +
         mcp_book_chapter_name(chapter) + "/Scene " + std::to_string(scene - first + 1) + ".md";
}

fs::path write_mcp_book(const TempDir& dir, const McpBookShape& shape) {
  const fs::path root = dir / "book";
  write_under(root / "vorin.yaml",
              "format: 1\nid: bk2q7m9d\ntitle: The Long Tide\n"
              "logline: A harbour town waits for the tide that took its boats.\n"
              "synopsis: Three winters of storms, told by the keeper.\n"
              "plotlines:\n  - id: main\n    name: The tide\n  - id: keeper\n    name: The keeper\n"
              "plot:\n  structure: custom\n  beats:\n    - id: hook\n      name: Hook\n      at: 0\n"
              "codex_kinds:\n  - id: ships\n    name: Ships\n  - id: factions\n    name: Factions\n"
              "targets:\n  project: 120000\n  unit: words\n");
  std::vector<std::string> parts;
  for (std::size_t p = 0; p < shape.parts; ++p) parts.push_back(part_id(p));
  write_under(root / "manuscript/_folder.yaml", "order: [" + [&] {
    std::string list;
    for (std::size_t p = 0; p < parts.size(); ++p) list += (p ? ", " : "") + parts[p];
    return list;
  }() + "]\n");
  for (std::size_t p = 0; p < shape.parts; ++p) {
    const auto [first_chapter, end_chapter] = dealt(p, shape.parts, shape.chapters);
    const fs::path part = root / "manuscript" / mcp_book_part_title(p);
    std::vector<std::string> chapters;
    for (std::size_t c = first_chapter; c < end_chapter; ++c) chapters.push_back(chapter_id(c));
    write_under(part / "_folder.yaml", folder_file(part_id(p), mcp_book_part_title(p), chapters));
    for (std::size_t c = first_chapter; c < end_chapter; ++c) {
      const auto [first_scene, end_scene] = dealt(c, shape.chapters, shape.scenes);
      std::vector<std::string> scenes;
      for (std::size_t s = first_scene; s < end_scene; ++s) scenes.push_back(mcp_book_scene_id(s));
      write_under(part / mcp_book_chapter_name(c) / "_folder.yaml",
                  folder_file(chapter_id(c), mcp_book_chapter_name(c), scenes));
      // The path is worked out again from the scene's index. It must lead to the chapter folder
      // being written here, or the file would sit apart from the order that lists it.
      for (std::size_t s = first_scene; s < end_scene; ++s) write_under(root / mcp_book_scene_path(shape, s), scene_text(s));
    }
  }
  // Scenes 0, 10, 20 and so on get a memory, so the default 90 scenes have nine.
  for (std::size_t s = 0; s < shape.scenes; s += 10) {
    write_under(root / ".vorin/ai/scenes" / (mcp_book_scene_id(s) + ".json"), memory_text(s));
  }
  write_under(root / "trash/Old Chapter/_folder.yaml", "id: tr-chapter\ntitle: Old Chapter\n");
  write_under(root / "trash/Old Chapter/Cut Scenes From The Draft/_folder.yaml", "id: tr-drafts\n");
  write_under(root / "trash/Old Chapter/Cut Scenes From The Draft/cut.md", "---\nid: tr-cut\n---\nCut.\n");
  write_under(root / "trash/Old Chapter/gone.md", "---\nid: tr-gone\n---\nGone.\n");
  for (std::size_t e = 0; e < shape.entries; ++e) {
    const std::string n = padded(e + 1, 3);
    write_under(root / entry_folder(e) / ("entry-" + n + ".md"),
                "---\nid: " + mcp_book_entry_id(e) + "\ntitle: Entry " + n + "\naliases: [E" + n +
                    "]\nsummary: What entry " + n + " is.\n---\nEntry " + n + " stands by the harbour.\n");
  }
  return root;
}

std::string tree_fingerprint(const fs::path& folder) {
  std::vector<std::string> lines;
  // The iterator doesn't descend through links to folders, and lstat describes the link itself, so
  // nothing behind a link enters the text.
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    struct stat info{};
    ::lstat(path.c_str(), &info);
    // The change time gives away a rewrite with identical bytes, or a mode changed and put back,
    // which size and contents would miss. Access time is left out, so merely reading a file
    // doesn't alter the result.
    std::string line = fs::relative(path, folder).string() + " mode=" + std::to_string(info.st_mode) +
                       " size=" + std::to_string(info.st_size) + " ctime=" + std::to_string(info.st_ctim.tv_sec) +
                       "." + std::to_string(info.st_ctim.tv_nsec);
    if (S_ISLNK(info.st_mode)) line += " -> " + fs::read_symlink(path).string();
    // Opening a FIFO that has no writer would block the test, hence the check for a regular file.
    if (S_ISREG(info.st_mode)) line += " " + read_file(path);
    lines.push_back(std::move(line));
  }
  // Directory order is unspecified; sorting makes two snapshots comparable.
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

}  // namespace vorin::test
