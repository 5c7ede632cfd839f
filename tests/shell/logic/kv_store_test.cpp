/*
 * Drives a JSON key-value store and the window-state functions against real files in a temporary
 * folder. The tests compare what the calls answer with what lies on disk, both when each change is
 * saved at once and when saving is left to the caller. Damaged files are tried on both: opening a
 * store on one is an error, while reading window states from one gives an empty result.
 */
#include "core/app/kv_store.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "shell/logic/window_state.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

using StoreFolder = testing_support::TempFolderTest;

TEST_F(StoreFolder, ChangesAreWrittenWholeWhenAutoSaving) {
  const fs::path file = root_ / "app" / "device.json";
  auto store = KvStore::open(file, true);
  ASSERT_TRUE(store.ok());
  EXPECT_EQ(store->length(), 0u);
  ASSERT_TRUE(store->set("id", "desk-1").ok());
  ASSERT_TRUE(store->set("n", 2).ok());
  // The whole text is compared, so the two-space indent, the order of insertion and the closing
  // line feed are part of what is checked.
  EXPECT_EQ(testing_support::read_text(file), "{\n  \"id\": \"desk-1\",\n  \"n\": 2\n}\n");
  EXPECT_FALSE(fs::exists(root_ / "app" / "device.json.vorin-tmp"));
  EXPECT_EQ(store->keys(), std::vector<std::string>({"id", "n"}));
  EXPECT_EQ(store->get("id"), nlohmann::ordered_json("desk-1"));
  EXPECT_EQ(store->get("missing"), std::nullopt);
  EXPECT_TRUE(store->remove("n").value());
  // Removing an absent key is still a successful call; its value is false because nothing was
  // there.
  EXPECT_FALSE(store->remove("n").value());
  EXPECT_EQ(testing_support::read_text(file), "{\n  \"id\": \"desk-1\"\n}\n");
}

TEST_F(StoreFolder, WithoutAutoSaveOnlySaveWritesAndReloadDropsChanges) {
  const fs::path file = root_ / "recent.json";
  auto store = KvStore::open(file, false);
  ASSERT_TRUE(store.ok());
  ASSERT_TRUE(store->set("projects", nlohmann::ordered_json::array()).ok());
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(store->save().ok());
  // This change lives only in memory, so the reload goes back to the saved file, which holds just
  // "projects".
  ASSERT_TRUE(store->set("reopen", nullptr).ok());
  ASSERT_TRUE(store->reload().ok());
  EXPECT_FALSE(store->has("reopen"));
  EXPECT_TRUE(store->has("projects"));
}

TEST_F(StoreFolder, BadFilesAreRefusedAndLeftAsTheyAre) {
  // The first text is valid JSON but not an object, the second breaks off and the third is no JSON
  // at all.
  const std::vector<std::string> bad = {"[1,2]", "{\"a\":", "not json"};
  for (const auto& text : bad) {
    const fs::path file = root_ / "bad.json";
    std::ofstream(file) << text;
    auto store = KvStore::open(file, true);
    ASSERT_FALSE(store.ok()) << text;
    EXPECT_EQ(store.error().kind(), ErrorKind::Format) << text;
    EXPECT_EQ(testing_support::read_text(file), text);
  }
}

TEST_F(StoreFolder, WindowStateKeepsOtherWindowsAndUnflaggedParts) {
  const fs::path file = root_ / "cfg" / ".window-state.json";
  WindowState first{1280, 820, 10, 20, false, true, false, false};
  ASSERT_TRUE(write_window_state(file, "main", first, kStateAll).ok());
  ASSERT_TRUE(write_window_state(file, "other", first, kStateAll).ok());
  WindowState second{900, 700, 50, 60, true, true, false, false};
  // Only two parts are flagged, so 900 by 700 and the maximized state come from the second value
  // while position 10, 20 stays from the first.
  ASSERT_TRUE(write_window_state(file, "main", second, kStateSize | kStateMaximized).ok());
  const auto states = read_window_states(file);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states.at("main"), (WindowState{900, 700, 10, 20, true, true, false, false}));
  EXPECT_EQ(states.at("other"), first);
  std::ofstream(file) << "{broken";
  EXPECT_TRUE(read_window_states(file).empty());
}

}  // namespace
}  // namespace vorin
