/*
 * Tests how a model's answer about a scene becomes a stored memory: the JSON is found in the text
 * around it, its names are tied to codex entries, and a long summary is cut. The last test covers
 * the other end of a memory's life, when its scene is gone and the file is removed. The parser and
 * the cut work on plain values; only the removal touches the disk.
 */
#include "core/ai/memory_answer.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "ai_view_fixture.hpp"
#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(MemoryAnswer, ReadsTheObjectAndTiesNamesToEntries) {
  std::vector<AiViewEntry> entries = {test::view_entry("e2", "Mara", CodexKind::Character, {"The Smith"}),
                                      test::view_entry("e1", "Jon", CodexKind::Character, {"The Smith"}),
                                      test::view_entry("p1", "Harbour", CodexKind::Place)};
  const NameIndex names = build_name_index(entries);
  AiViewScene scene = test::view_scene("s1", "Dawn", "Mara walks.");
  scene.entries = {"z9"};
  // The id "e2", "Mara" and "mara " all lead to one entry and count once. "the smith" is an alias
  // of both people, so it adds e1. The number and the empty string are dropped, and the stranger,
  // who has no entry, stays as text. A place given as a bare string reads as a list of one, and a
  // blank time counts as none.
  const std::string answer =
      "Here it is:\n```json\n{\"summary\": \"  Mara walks to the harbour. \", \"who\": [\"e2\", \"Mara\", \"mara \", "
      "\"the smith\", 7, \"\", \"A stranger\"], \"where\": \"Harbour\", \"when\": \"  \", \"changes\": [\" a \", 3, "
      "\"b\"]}\n```";
  const auto memory = parse_memory_answer(answer, scene, {AiProviderId::ollama, "llama"}, "2026-01-01T00:00:00+00:00",
                                          {10, 20, 0}, names);
  ASSERT_TRUE(memory);
  EXPECT_EQ(memory->summary, "Mara walks to the harbour.");
  EXPECT_EQ(memory->who, (std::vector<AiMemoryRef>{{"e2", std::nullopt}, {"e1", std::nullopt}, {std::nullopt, "A stranger"}}));
  EXPECT_EQ(memory->where, (std::vector<AiMemoryRef>{{"p1", std::nullopt}}));
  EXPECT_EQ(memory->when, std::nullopt);
  EXPECT_EQ(memory->changes, (std::vector<std::string>{"a", "b"}));
  // The people, the place and the entry the scene already had, sorted and once each.
  EXPECT_EQ(memory->entries, (std::vector<std::string>{"e1", "e2", "p1", "z9"}));
  EXPECT_EQ(memory->hash, scene_content_hash("Dawn", "Mara walks."));
  EXPECT_EQ(memory->provider, AiProviderId::ollama);
  EXPECT_TRUE(memory->shape);
}

TEST(MemoryAnswer, UnreadableAnswers) {
  const AiViewScene scene = test::view_scene("s1", "Dawn", "text");
  const NameIndex names;
  for (const char* answer : {"no json", "} {", "[1, 2]", "{\"summary\": \"   \"}", "{\"summary\": 3}", "{bad json}"}) {
    EXPECT_FALSE(parse_memory_answer(answer, scene, {}, "", {}, names)) << answer;
  }
}

TEST(MemoryAnswer, CutsALongSummary) {
  struct Case {
    const char* what;
    std::string summary;
    std::string kept;
  } cases[] = {
      {"a space right after the cut", repeat('a', 1000) + " " + repeat('b', 199), repeat('a', 1000)},
      {"no white space in the last 250", repeat('a', 750) + " " + repeat('b', 449), repeat('a', 750) + " " + repeat('b', 249)},
      {"white space at character 900", repeat('a', 899) + " " + repeat('b', 300), repeat('a', 899)},
      {"short", "  short one  ", "short one"},
      {"counted in characters", repeat('a', 998) + "\xC3\xA9\xC3\xA9\xC3\xA9", repeat('a', 998) + "\xC3\xA9\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(cut_memory_summary(c.summary), c.kept) << c.what;
}

TEST(MemoryOrphans, RemovesOnlyOldFilesOfScenesThatAreGone) {
  test::TempDir dir;
  DiskFs disk;
  const fs::path scenes = dir.path() / ".vorin" / "ai" / "scenes";
  fs::create_directories(scenes / "folder.json");
  const auto now = std::chrono::system_clock::now();
  struct File {
    const char* name;
    int age_seconds;
    bool stays;
  } files[] = {
      {"gone.json", 601, false}, {"young.json", 300, true}, {"in-view.json", 9000, true},
      {"live.json", 9000, true}, {"notes.txt", 9000, true}, {"..json", 9000, true},
  };
  for (const auto& f : files) {
    test::write_file(scenes / f.name, "{}");
    // Set after the write, which would otherwise leave the file looking new. Age alone keeps
    // young.json: its scene is in neither list.
    fs::last_write_time(scenes / f.name, fs::file_time_type::clock::now() - std::chrono::seconds(f.age_seconds));
  }
  remove_orphan_memories(disk, dir.path(), {"in-view"}, {"live"}, now);
  for (const auto& f : files) EXPECT_EQ(fs::exists(scenes / f.name), f.stays) << f.name;
  EXPECT_TRUE(fs::exists(scenes / "folder.json"));
}

}  // namespace
}  // namespace vorin
