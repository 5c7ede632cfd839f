/*
 * Checks how stored scene memories are matched against the current scenes of a project, what a
 * memory build would send and cost, and what clearing the memory removes from disk. The fixture
 * writes memory files into a temporary project folder, and the functions under test read them back
 * through a DiskFs. Scene states come first, and the status counts and the choice of scenes to
 * build are both derived from them. The clearing test works on the same folder layout but plants
 * symbolic links in it, so that it can show that nothing behind a link is touched.
 */
#include "core/ai/memory_status.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ai_view_fixture.hpp"
#include "core/ai/memory_prompt.hpp"
#include "core/ai/text_shape.hpp"
#include "core/ai/token_estimate.hpp"
#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

class MemoryStatusTest : public ::testing::Test {
 protected:
  // The file name comes from memory.id, so two memories with the same id overwrite each other. The
  // folder has to exist before the write, and creating it again is harmless when a test stores
  // several memories.
  void store(const SceneMemory& memory) {
    fs::create_directories(scene_memory_dir(dir_.path()));
    test::write_file(scene_memory_path(dir_.path(), memory.id), scene_memory_json(memory));
  }
  // The shape is taken from the scene as it stands, so the result matches its scene until a test
  // alters the hash or the shape. Tests that need a changed or stale memory start here and break
  // one part.
  SceneMemory memory_of(const AiViewScene& scene, std::string built, std::string model = "m") {
    SceneMemory memory = test::usable_memory(scene, "What happens.");
    memory.built = std::move(built);
    memory.model = std::move(model);
    memory.shape = shape_string(text_shape(scene.title, scene.text));
    return memory;
  }
  test::TempDir dir_;
  DiskFs disk_;
};

const std::string kLong =
    "The rain had not stopped for three days and the river was rising past the old stone marks, "
    "so the ferryman tied his boat twice and went up to the inn where the travellers were waiting.";

TEST_F(MemoryStatusTest, ClassifiesEachSceneAndNamesTheNewestMemory) {
  const AiProjectView view = test::flat_view({test::view_scene("s1", "One", kLong), test::view_scene("s2", "Two", kLong),
                                              test::view_scene("s3", "Three", kLong), test::view_scene("s4", "Four", "x"),
                                              test::view_scene("s5", "Five", "y")});
  store(memory_of(view.scenes[0], "2026-01-02T10:00:00+02:00", "early"));  // fresh; 08:00Z
  // 10:00 at +02:00 and 08:00Z are the same instant, so this memory ties with the first one and
  // the later scene wins. Comparing the two dates as text would pick the first memory instead.
  SceneMemory changed = memory_of(view.scenes[1], "2026-01-02T08:00:00Z", "later-same-instant");
  changed.hash = scene_content_hash("Two", kLong + " And then.");  // shape still close
  store(changed);
  // With a wrong hash and no shape there is nothing left to show that the text is still close, so
  // the scene counts as stale. Its unreadable date must not make it the newest memory.
  SceneMemory stale = memory_of(view.scenes[2], "not a date", "undated");
  stale.hash = "0";
  stale.shape.reset();
  store(stale);
  // s4: its file is not a memory of that scene; s5: none.
  SceneMemory other = memory_of(view.scenes[0], "2026-05-01T00:00:00Z");
  test::write_file(scene_memory_path(dir_.path(), "s4"), scene_memory_json(other));

  const auto states = memory_scene_states(disk_, dir_.path(), view);
  ASSERT_EQ(states.size(), 5u);
  EXPECT_TRUE(states[1].changed);
  const AiMemoryStatus status = memory_status_of_states(view, states);
  // The changed scene is counted among the 2 usable ones as well as on its own, so the total is 2
  // usable + 1 stale + 2 missing = 5.
  EXPECT_EQ(status, (AiMemoryStatus{5, 2, 1, 1, 2, AiModelRef{AiProviderId::anthropic, "later-same-instant"},
                                    "2026-01-02T08:00:00Z"}));
  // The stale scope takes index 2 (stale) and indexes 3 and 4 (missing). Index 1 is changed but
  // still usable, so it is not built again.
  EXPECT_EQ(select_memory_scenes(states, AiMemoryScope::stale), (std::vector<std::size_t>{2, 3, 4}));
  EXPECT_EQ(select_memory_scenes(states, AiMemoryScope::all).size(), 5u);
}

TEST_F(MemoryStatusTest, AProjectWithoutMemoryHasEverySceneMissing) {
  const AiProjectView view = test::flat_view({test::view_scene("s1", "One", "a"), test::view_scene("s2", "Two", "b")});
  EXPECT_EQ(ai_memory_status_of(disk_, dir_.path(), view), (AiMemoryStatus{2, 0, 0, 0, 2, std::nullopt, std::nullopt}));
}

TEST_F(MemoryStatusTest, EstimatesWhatABuildWouldSendAndCost) {
  AiProjectView view = test::flat_view({test::view_scene("s1", "One", "abcdefgh"), test::view_scene("s2", "Two", "ijkl")});
  view.entries.push_back(test::view_entry("e1", "Mara", CodexKind::Character, {"M"}));
  store(memory_of(view.scenes[0], "2026-01-02T08:00:00Z"));
  const AiModelRef model{AiProviderId::openai, "gpt"};
  MemoryModelFacts facts;
  facts.prices = CatPrices{2.5, 10.0};
  facts.context_window = 128000;
  facts.reasoning_allowance = 100;
  facts.cloud = true;

  const auto estimate = estimate_memory_build(disk_, dir_.path(), view, model, AiMemoryScope::stale, facts);
  // The part sent along with a scene whatever its text: the system prompt and one tab-separated
  // line per codex entry, here id, kind, name and alias.
  const std::uint32_t fixed =
      estimate_tokens(memory_system_prompt()) + estimate_tokens("e1\tcharacter\tMara\tM\n");
  // The first scene has a fresh memory, so the stale scope leaves just the second one to send, and
  // the input is the fixed part plus that one message.
  EXPECT_EQ(estimate.scenes, 1u);
  EXPECT_EQ(estimate.fresh, 1u);
  EXPECT_EQ(estimate.input_tokens, fixed + estimate_tokens(memory_scene_message(view.scenes[1])));
  EXPECT_EQ(estimate.output_tokens, 400u);
  EXPECT_EQ(estimate.book_tokens, 1u + 2 + 1 + 1 + 1 + 1);
  ASSERT_TRUE(estimate.cost_usd);
  // Prices are per million tokens, so tokens times price gives millionths of a dollar, rounded to
  // a whole one before the division. The output share alone is 400 * 10 = 4000, or 0.004 dollars.
  EXPECT_DOUBLE_EQ(*estimate.cost_usd, std::round((estimate.input_tokens * 2.5 + 400 * 10.0)) / 1e6);
  EXPECT_EQ(estimate.sends, (std::vector<AiSend>{AiSend::scene_titles, AiSend::scene_text, AiSend::codex_entries}));
  EXPECT_TRUE(estimate.cloud);

  // Fits exactly when the window holds the book and 8,000 tokens more; lore adds its send.
  view.entries.push_back(test::view_entry("e2", "The old war", CodexKind::Lore));
  // Taken after the lore entry was added, so the book size used for the window below already
  // includes it.
  const auto all = estimate_memory_build(disk_, dir_.path(), view, model, AiMemoryScope::all, facts);
  facts.context_window = all.book_tokens + 8000;
  EXPECT_TRUE(estimate_memory_build(disk_, dir_.path(), view, model, AiMemoryScope::all, facts).fits);
  // One token less leaves 7,999 beside the book, which is the first size that no longer fits.
  // Dropping the prices in the same step shows that an unknown price gives no cost rather than
  // zero.
  facts.context_window -= 1;
  facts.prices.reset();
  const auto tight = estimate_memory_build(disk_, dir_.path(), view, model, AiMemoryScope::all, facts);
  EXPECT_FALSE(tight.fits);
  EXPECT_FALSE(tight.cost_usd);
  EXPECT_EQ(tight.sends.back(), AiSend::lore_entries);
  EXPECT_EQ(all.scenes, 2u);
}

TEST_F(MemoryStatusTest, ClearingKeepsTheDismissedNamesAndFollowsNoLink) {
  const fs::path ai = dir_.path() / ".vorin" / "ai";
  const fs::path outside = dir_.path() / "outside";
  fs::create_directories(ai / "scenes" / "deeper");
  fs::create_directories(outside);
  test::write_file(outside / "keep.txt", "not ours");
  test::write_file(ai / "scenes" / "s1.json", "{}");
  test::write_file(ai / "scenes" / "deeper" / "x", "x");
  test::write_file(ai / "codex-dismissed.json", "{\"v\":1,\"names\":[]}");
  fs::create_directory_symlink(outside, ai / "scenes" / "out");
  fs::create_symlink(outside / "keep.txt", ai / "other.json");

  ASSERT_TRUE(clear_ai_memory_files(disk_, dir_.path()).ok());
  EXPECT_TRUE(fs::exists(ai / "codex-dismissed.json"));
  EXPECT_FALSE(fs::exists(ai / "scenes"));
  // Asks about the link itself, since exists() would follow it to keep.txt, which must still be
  // there.
  EXPECT_FALSE(fs::is_symlink(ai / "other.json"));
  EXPECT_EQ(test::read_file(outside / "keep.txt"), "not ours");

  // A link under the kept name goes, and the folder with it.
  fs::remove(ai / "codex-dismissed.json");
  fs::create_symlink(outside / "keep.txt", ai / "codex-dismissed.json");
  ASSERT_TRUE(clear_ai_memory_files(disk_, dir_.path()).ok());
  // symlink_status does not follow links, so a leftover link would be seen here even if its target
  // were gone. The path also has to be free for the directory link created next.
  EXPECT_FALSE(fs::exists(fs::symlink_status(ai)));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));

  // The folder itself a link: only the link goes; nothing there is fine too.
  fs::create_directory_symlink(outside, ai);
  ASSERT_TRUE(clear_ai_memory_files(disk_, dir_.path()).ok());
  EXPECT_FALSE(fs::exists(fs::symlink_status(ai)));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(clear_ai_memory_files(disk_, dir_.path()).ok());
}

}  // namespace
}  // namespace vorin
