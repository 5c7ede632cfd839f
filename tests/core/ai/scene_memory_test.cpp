/*
 * Checks whether a stored scene summary still fits its scene, and which memory files may be read
 * at all. A content hash settles an unchanged scene; when it differs, the text's shape, a
 * signature of 64 values with a window count, tells a small change from a rewrite. The shape is
 * kept in the memory as a string, so the tests go from building and parsing it, through comparing
 * two shapes, to freshness and files on disk.
 */
#include "core/ai/scene_memory_file.hpp"
#include "core/ai/text_shape.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// The SplitMix64 step, written out again here so the expected signature does not come from the
// code under test. It relies on unsigned arithmetic wrapping around.
std::uint64_t mix(std::uint64_t x) {
  std::uint64_t z = x + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

TEST(TextShape, WordlessTextHasOneZeroWindow) {
  const TextShape shape = text_shape("", " -- ");
  EXPECT_EQ(shape.windows, 1u);
  // A window value of zero leaves just the slot number to be mixed, twice, with the low 32 bits
  // kept.
  for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(shape.signature[i], static_cast<std::uint32_t>(mix(mix(i))));
  EXPECT_EQ(shape_string(shape).size(), 523u);
}

// A window spans three words, so five words give 5 - 2 = 3, and shorter texts still give one.
TEST(TextShape, WindowCounts) {
  const std::vector<std::pair<const char*, std::uint32_t>> cases = {
      {"one", 1}, {"one two", 1}, {"one two three", 1}, {"one two three four five", 3}, {"\xE7\x81\xAF\xE5\xA1\x94x", 1}};
  for (const auto& [text, windows] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(text_shape("", text).windows, windows);
  }
}

TEST(TextShape, ParsesItsStringForm) {
  const TextShape shape = text_shape("Title", "some words of a scene");
  const std::string text = shape_string(shape);
  std::string upper = text;
  // Starts at 3 to leave the prefix as written; just the digits may come in either case.
  for (std::size_t i = 3; i < upper.size(); ++i) upper[i] = static_cast<char>(std::toupper(upper[i]));
  struct Case {
    const char* what;
    std::string text;
    bool parses;
  };
  const std::vector<Case> cases = {
      {"as written", text, true},
      {"upper-case digits", upper, true},
      {"522 characters", text.substr(0, 522), false},
      {"524 characters", text + "0", false},
      {"wrong prefix", "v2:" + text.substr(3), false},
      {"not hex", text.substr(0, 522) + "g", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parsed = parse_shape_string(c.text);
    EXPECT_EQ(parsed.has_value(), c.parses);
    if (parsed) EXPECT_EQ(*parsed, shape);
  }
}

// With b the share of equal slots, (1 - b) * (sum of windows) / (1 + b) estimates how many windows
// differ. At 32 of 64 slots, 10 and 10 windows give 6.7 and pass, while 20 and 20 give 13.3 and
// fail. At 55 slots the estimate for 1000 and 1000 is about 151, yet they pass, so a high share is
// enough by itself.
TEST(TextShape, Closeness) {
  TextShape stored;
  TextShape current;
  auto with_same = [&](std::size_t same, std::uint32_t stored_windows, std::uint32_t current_windows) {
    stored.windows = stored_windows;
    current.windows = current_windows;
    for (std::size_t i = 0; i < 64; ++i) {
      stored.signature[i] = static_cast<std::uint32_t>(i);
      // 1000 cannot equal a slot number below 64, so exactly the first "same" slots agree.
      current.signature[i] = i < same ? static_cast<std::uint32_t>(i) : 1000u;
    }
    return shapes_close(stored, current);
  };
  EXPECT_TRUE(with_same(64, 3, 3));
  EXPECT_FALSE(with_same(64, 2, 2));   // too few windows stored
  EXPECT_TRUE(with_same(55, 1000, 1000));  // b = 0.859
  EXPECT_FALSE(with_same(31, 3, 3));       // b < 0.5
  EXPECT_TRUE(with_same(32, 10, 10));      // 0.5 * 20 / 1.5 = 6.7
  EXPECT_FALSE(with_same(32, 20, 20));     // 0.5 * 40 / 1.5 = 13.3
}

TEST(SceneMemory, FreshnessAndReading) {
  const std::string title = "The Stairs";
  const std::string text =
      "Mara climbed the lantern stairs while the storm gathered over the grey water and the gulls fell silent one "
      "by one below the cliffs of the cape.";
  SceneMemory memory;
  memory.id = "s-a";
  memory.hash = scene_content_hash(title, text);
  memory.summary = "Mara climbs.";
  memory.shape = shape_string(text_shape(title, text));
  EXPECT_EQ(memory.hash.size(), 64u);

  struct Case {
    const char* what;
    std::string title;
    std::string text;
    MemoryFreshness freshness;
  };
  // An equal hash means fresh; otherwise a close shape means changed and a distant one stale. The
  // text is long enough for one added word to leave most windows as they were.
  const std::vector<Case> cases = {
      {"unchanged", title, text, MemoryFreshness::fresh},
      {"one word more", title, text + " Rain.", MemoryFreshness::changed},
      {"rewritten", title, "Something else entirely happened on a different day in town.", MemoryFreshness::stale},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(memory_freshness(memory, c.title, c.text), c.freshness);
  }
  SceneMemory without_shape = memory;
  // With no shape to compare, any difference in the hash counts as stale.
  without_shape.shape.reset();
  EXPECT_EQ(memory_freshness(without_shape, title, text + " Rain."), MemoryFreshness::stale);
  EXPECT_NE(scene_content_hash("Other", text), memory.hash);

  test::TempDir dir;
  DiskFs disk;
  std::filesystem::create_directories(scene_memory_dir(dir.path()));
  test::write_file(scene_memory_path(dir.path(), "s-a"), scene_memory_json(memory));
  // Its id matches its file name, so the version is the one reason left to refuse it.
  SceneMemory version_two = memory;
  version_two.v = 2;
  version_two.id = "s-2";
  test::write_file(scene_memory_path(dir.path(), "s-2"), scene_memory_json(version_two));
  // A sound memory under another scene's name: the id inside must match the one asked for.
  test::write_file(scene_memory_path(dir.path(), "s-other"), scene_memory_json(memory));
  test::write_file(scene_memory_path(dir.path(), "s-bad"), "{not json");
  EXPECT_EQ(read_ai_memory(disk, dir.path(), "s-a"), memory);
  // An unknown version, a foreign id, broken JSON, a missing file and an id that climbs out of the
  // directory all read as no memory, without an error.
  for (const char* id : {"s-2", "s-other", "s-bad", "s-missing", "../s-a"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(read_ai_memory(disk, dir.path(), id), std::nullopt);
  }
  const std::string json = scene_memory_json(memory);
  // An unset field is written as null, not left out.
  EXPECT_NE(json.find("\"when\": null"), std::string::npos);
  EXPECT_TRUE(json.ends_with("}\n"));
  // Keys keep a chosen order; sorted by name, "id" would come first.
  EXPECT_LT(json.find("\"v\""), json.find("\"id\""));
}

}  // namespace
}  // namespace vorin
