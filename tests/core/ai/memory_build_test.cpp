/*
 * Tests the build that asks a model for a memory of each scene and writes it to disk. A fixture
 * holds a project of three scenes and stands in for the model with a function that checks each
 * prompt, notes the scene and answers from a table. What was sent, what was reported as progress
 * and what the result counts are then compared. The cases cover a full build, a repeat with
 * nothing to do, failures, a cancel and the removal of files whose scenes are gone.
 */
#include "core/ai/memory_build.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "ai_view_fixture.hpp"
#include "core/ai/memory_prompt.hpp"
#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

struct Reply {
  std::string scene;  // answered for the request whose message names this scene
  AiResult<AiAnswer> answer;
};

class MemoryBuildTest : public ::testing::Test {
 protected:
  MemoryBuildTest() {
    view_ = test::flat_view({test::view_scene("s1", "One", "Mara walks."), test::view_scene("s2", "Two", "Jon rows."),
                             test::view_scene("s3", "Three", "They meet.")});
    view_.entries.push_back(test::view_entry("e1", "Mara", CodexKind::Character));
    view_.complete = true;
    job_.cancel = &cancel_;
    job_.id = 7;
    // A fixed time, so that the one stored in the memory can be compared exactly.
    job_.built_now = [] { return std::string("2026-12-19T10:00:00+01:00"); };
    // An empty set says the live scenes are known and there are none; no value at all would say
    // they are not known, and then nothing may be removed.
    job_.live_ids = [] { return std::optional<std::set<std::string>>(std::set<std::string>{}); };
  }

  // Answers each scene's request from the table; a scene not in it gets a plain summary.
  Result<AiMemoryBuilt> build(std::vector<Reply> replies, AiMemoryScope scope = AiMemoryScope::all) {
    const MemoryCall call = [this, replies](const AiPrompt& prompt) -> AiResult<AiAnswer> {
      EXPECT_EQ(prompt.system, memory_system_prompt());
      EXPECT_EQ(prompt.max_tokens, 600u);
      // One line for the only entry, its fields parted by tabs and the last one empty.
      EXPECT_EQ(prompt.context, std::optional<std::string>("e1\tcharacter\tMara\t\n"));
      // Takes the scene's id from the first line of the task, after its first ten characters. A
      // change to the wording before the id breaks this, and then no reply in the tables would
      // match.
      const std::string id = prompt.task.substr(10, prompt.task.find('\n') - 10);
      sent_.push_back(id);
      for (const auto& r : replies) {
        if (r.scene == id) return r.answer;
      }
      // Ten input tokens and one cached token for each scene, which is where the sums of 30 and 3
      // for three scenes come from.
      return AiAnswer{"{\"summary\": \"Something happens.\", \"who\": [\"Mara\"]}", 10, 5, 1};
    };
    return memory_build(disk_, dir_.path(), view_, {AiProviderId::openai, "gpt"}, call, job_, scope,
                        [this](const AiStepProgress& p) { progress_.push_back(p); });
  }

  test::TempDir dir_;
  DiskFs disk_;
  AiProjectView view_;
  std::atomic<bool> cancel_{false};
  MemoryBuildJob job_;
  std::vector<std::string> sent_;
  std::vector<AiStepProgress> progress_;
};

TEST_F(MemoryBuildTest, WritesEachScenesMemoryAndReportsProgress) {
  auto built = build({});
  ASSERT_TRUE(built.ok()) << built.error().display();
  EXPECT_EQ(built.value().built, 3u);
  EXPECT_EQ(built.value().input_tokens, 30u);
  EXPECT_EQ(built.value().cached_tokens, 3u);
  EXPECT_EQ(built.value().status.built, 3u);
  // One report before each scene and one at the end. The second comes when one scene is done and
  // s2 is next; the last has no scene to name.
  ASSERT_EQ(progress_.size(), 4u);
  EXPECT_EQ(progress_[1].done, 1u);
  EXPECT_EQ(progress_[1].id, std::optional<std::string>("s2"));
  EXPECT_EQ(progress_.back().done, 3u);
  EXPECT_EQ(progress_.back().id, std::nullopt);
  const auto memory = read_ai_memory(disk_, dir_.path(), "s1");
  ASSERT_TRUE(memory);
  // The answer gave only the name Mara, so the id shows that the build ties names to the entries
  // of the view.
  EXPECT_EQ(memory->who, (std::vector<AiMemoryRef>{{"e1", std::nullopt}}));
  EXPECT_EQ(memory->built, "2026-12-19T10:00:00+01:00");
  EXPECT_EQ(memory->model, "gpt");

  // Now every memory is fresh: a stale-only build sends nothing.
  sent_.clear();
  // Both records are emptied first, so that what is found afterwards belongs to the second build
  // alone. It still reports once, with a total of zero.
  progress_.clear();
  auto again = build({}, AiMemoryScope::stale);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(again.value().built, 0u);
  EXPECT_EQ(again.value().fresh, 3u);
  ASSERT_EQ(progress_.size(), 1u);
  EXPECT_EQ(progress_[0].total, 0u);
}

// A failure that concerns one scene puts it on the failed list and the build goes on, so two of
// three are built. A refused key would fail for every scene: the build stops, s3 is not sent, and
// the reason stands in stopped, not in the list. A cancelled call ends the build too, but is told
// by its own flag.
TEST_F(MemoryBuildTest, SceneFailuresAreListedAndAccountFailuresStop) {
  struct Case {
    const char* what;
    std::vector<Reply> replies;
    std::vector<std::string> sent;
    std::vector<AiMemoryFailed> failed;
    std::optional<AiFailure> stopped;
    bool cancelled;
    std::uint32_t built;
  } cases[] = {
      {"a rate limit on one scene", {{"s2", ai_error(AiFailure::rate_limited)}}, {"s1", "s2", "s3"},
       {{"s2", AiFailure::rate_limited}}, std::nullopt, false, 2},
      {"an unreadable answer", {{"s1", AiAnswer{"no object here", 1, 1, 0}}}, {"s1", "s2", "s3"},
       {{"s1", AiFailure::bad_response}}, std::nullopt, false, 2},
      {"a refused key", {{"s2", ai_error(AiFailure::auth_failed)}}, {"s1", "s2"}, {}, AiFailure::auth_failed, false, 1},
      {"a call cancelled", {{"s1", ai_error(AiFailure::cancelled)}}, {"s1"}, {}, std::nullopt, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes away the memories the case before has written, so each case starts from a project
    // without any.
    fs::remove_all(dir_.path() / ".vorin");
    sent_.clear();
    auto built = build(c.replies);
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(sent_, c.sent);
    EXPECT_EQ(built.value().failed, c.failed);
    EXPECT_EQ(built.value().stopped, c.stopped);
    EXPECT_EQ(built.value().cancelled, c.cancelled);
    EXPECT_EQ(built.value().built, c.built);
  }
}

TEST_F(MemoryBuildTest, ACancelBetweenScenesKeepsWhatWasWritten) {
  const MemoryCall call = [this](const AiPrompt&) -> AiResult<AiAnswer> {
    // The answer under way is still written and counted; the flag takes effect before the next
    // scene. The build is also given no progress function here, which it has to accept.
    cancel_ = true;  // set while the first scene is being answered
    return AiAnswer{"{\"summary\": \"Done.\"}", 1, 1, 0};
  };
  auto built = memory_build(disk_, dir_.path(), view_, {AiProviderId::openai, "gpt"}, call, job_, AiMemoryScope::all, {});
  ASSERT_TRUE(built.ok());
  EXPECT_TRUE(built.value().cancelled);
  EXPECT_EQ(built.value().built, 1u);
  EXPECT_TRUE(read_ai_memory(disk_, dir_.path(), "s1"));
}

TEST_F(MemoryBuildTest, OrphansGoOnlyWhenTheProjectIsWhole) {
  const fs::path scenes = dir_.path() / ".vorin" / "ai" / "scenes";
  fs::create_directories(scenes);
  for (const char* name : {"gone.json", "live.json"}) {
    test::write_file(scenes / name, "{}");
    // An hour old, so that their age does not protect them and only the conditions below decide.
    fs::last_write_time(scenes / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  job_.live_ids = [] { return std::optional<std::set<std::string>>(std::nullopt); };
  ASSERT_TRUE(build({}, AiMemoryScope::stale).ok());
  EXPECT_TRUE(fs::exists(scenes / "gone.json"));

  job_.live_ids = [] { return std::optional<std::set<std::string>>(std::set<std::string>{"live"}); };
  // The live scenes are known now, but a view that is not complete may lack scenes that exist, so
  // the file stays.
  view_.complete = false;
  ASSERT_TRUE(build({}, AiMemoryScope::stale).ok());
  EXPECT_TRUE(fs::exists(scenes / "gone.json"));

  view_.complete = true;
  ASSERT_TRUE(build({}, AiMemoryScope::stale).ok());
  EXPECT_FALSE(fs::exists(scenes / "gone.json"));
  // Kept because live_ids names it, although the view has no such scene.
  EXPECT_TRUE(fs::exists(scenes / "live.json"));
}

// No model function is passed in, so nothing can be sent. The result still carries the project's
// status, with all three scenes missing a memory.
TEST_F(MemoryBuildTest, AMissingConsentSendsNothing) {
  const AiMemoryBuilt built = memory_stopped_for_consent(disk_, dir_.path(), view_);
  EXPECT_EQ(built.stopped, AiFailure::consent_required);
  EXPECT_EQ(built.status.missing, 3u);
  EXPECT_EQ(built.built, 0u);
}

}  // namespace
}  // namespace vorin
