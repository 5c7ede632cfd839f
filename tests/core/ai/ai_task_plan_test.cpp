// Writing tasks planned into the requests they send: the task texts per kind,
// binder order, ranges and their positions, and the figures of the estimate.

#include "core/ai/ai_task_plan.hpp"

#include <gtest/gtest.h>

#include "ai_view_fixture.hpp"
#include "core/ai/task_texts.hpp"
#include "core/values/content_hash.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

using test::flat_view;
using test::usable_memory;
using test::view_entry;
using test::view_scene;

// Holds everything a plan depends on besides the view and the task. `usable` has the memories a
// plan may quote, while `all` also takes stale ones, which matter only for whether a scene has
// been read at all. Tests change the fields between calls to plan().
struct Planner {
  SceneMemoryMap usable;
  SceneMemoryMap all;
  std::set<std::string, std::less<>> dismissed;
  std::uint32_t window = 32000;

  Result<AiTaskPlan> plan(const AiProjectView& view, const AiTask& task) const {
    return build_task_prompt(view, task, AiPlanInputs{usable, all, dismissed, "m1", window});
  }
  void remember(const AiViewScene& scene, SceneMemory memory) {
    // The memory is copied into the first map before it is moved into the second, so these lines
    // cannot be swapped. emplace leaves an existing entry alone, so remembering a scene twice
    // keeps the first memory. A stale memory is put into `all` by hand instead.
    usable.emplace(scene.id, memory);
    all.emplace(scene.id, std::move(memory));
  }
};

// Success gives "ok" in place of an error, so one table can hold both refused and accepted tasks.
std::string error_text(const Result<AiTaskPlan>& plan) { return plan.ok() ? "ok" : plan.error().display(); }

// ms: s1, part p1 (s2, sub q1 (s3)), s4
AiProjectView nested_view() {
  // The first scene carries a comment and an insertion, to show what happens to each kind of mark
  // when text is sent. The tests reach scenes by index, 0 to 3 for s1 to s4, and folders likewise,
  // 0 for ms, 1 for p1 and 2 for q1.
  AiProjectView view = flat_view({
      view_scene("s1", "One", "First {>>n<<}scene {++added++}."),
      view_scene("s2", "Two", "Second scene."),
      view_scene("s3", "Three", "Third scene."),
      view_scene("s4", "Four", "Fourth scene."),
  });
  view.folders = {
      {"ms", "Manuscript", {{false, "s1"}, {true, "p1"}, {false, "s4"}}, std::nullopt},
      {"p1", "Part", {{false, "s2"}, {true, "q1"}}, std::nullopt},
      {"q1", "Sub", {{false, "s3"}}, std::nullopt},
  };
  return view;
}

TEST(TaskPlan, SynopsisOfOneScene) {
  const AiProjectView view = nested_view();
  const auto plan = Planner{}.plan(view, AiTaskSynopsis{{"s1"}});
  ASSERT_TRUE(plan.ok()) << error_text(plan);
  ASSERT_EQ(plan.value().requests.size(), 1u);
  const AiPlannedRequest& request = plan.value().requests[0];
  EXPECT_EQ(request.target, "s1");
  // The comment is taken out of the text sent, while the insertion keeps its marks.
  EXPECT_EQ(request.prompt.task, "Scene id: s1\nTitle: One\n\nFirst scene {++added++}.");
  EXPECT_EQ(request.prompt.system, task_system_text(AiTaskKind::synopsis));
  EXPECT_EQ(request.prompt.max_tokens, 1000u);
  EXPECT_EQ(request.prompt.think, 0);
  EXPECT_FALSE(request.prompt.context);
  // The hash covers the stored text with its comment, not the cleaned text in the prompt, so it
  // can be compared directly with the scene as it is kept.
  EXPECT_EQ(request.base_hash, content_hash(view.scenes[0].text));
  EXPECT_FALSE(request.end);
  EXPECT_EQ(plan.value().sends, (std::vector<AiSend>{AiSend::scene_titles, AiSend::scene_text}));
  EXPECT_EQ(plan.value().words, 3u);  // counted with the insertion accepted
  EXPECT_FALSE(plan.value().memory_fresh);
}

TEST(TaskPlan, IdsComeInBinderOrderOnce) {
  const AiProjectView view = nested_view();
  // s3 is asked for twice and gives one request. The order comes from the folder tree, where s2
  // and s3 lie inside p1, between s1 and s4.
  const auto plan = Planner{}.plan(view, AiTaskSynopsis{{"s4", "s3", "s1", "s3", "s2"}});
  ASSERT_TRUE(plan.ok());
  std::vector<std::string> targets;
  for (const auto& r : plan.value().requests) targets.push_back(r.target);
  EXPECT_EQ(targets, (std::vector<std::string>{"s1", "s2", "s3", "s4"}));
  // Ids the walk never reaches keep their given order after the others.
  EXPECT_EQ(ids_in_binder_order(view, {"zz", "s4", "yy", "s1"}), (std::vector<std::string>{"s1", "s4", "zz", "yy"}));
}

TEST(TaskPlan, SynopsisOfAFolder) {
  AiProjectView view = nested_view();
  view.folders[2].synopsis = "  The sub part.  ";
  view.scenes[1].synopsis = "Two in short.";
  // s4 now also stands at the end of p1. It has no synopsis of its own, which makes it the case
  // that has to fall back on its memory.
  view.folders[1].children.push_back({false, "s4"});
  Planner planner;
  // s2 has both a synopsis and a memory, and the expected text shows that the synopsis wins.
  planner.remember(view.scenes[1], usable_memory(view.scenes[1], "remembered two"));
  planner.remember(view.scenes[3], usable_memory(view.scenes[3], "remembered four"));
  const auto plan = planner.plan(view, AiTaskSynopsis{{"p1"}});
  ASSERT_TRUE(plan.ok());
  const AiPlannedRequest& request = plan.value().requests.at(0);
  EXPECT_EQ(request.target, "p1");
  // Each child gives the shortest source it has: its synopsis, then its memory, then its text. The
  // subfolder's synopsis stands for all it holds, so s3 does not appear.
  EXPECT_EQ(request.prompt.task,
            "Folder: Part\n\n## Two\nTwo in short.\n\n## Sub\nThe sub part.\n\n## Four\nremembered four\n\n");
  // A folder has no text of its own that a hash could be taken of.
  EXPECT_FALSE(request.base_hash);
  // Only scene text sent as such is counted, and here synopses and a memory stood in for all of
  // it.
  EXPECT_EQ(plan.value().words, 0u);
  EXPECT_FALSE(plan.value().memory_fresh);
  EXPECT_EQ(plan.value().sends, (std::vector<AiSend>{AiSend::scene_titles, AiSend::scene_text, AiSend::synopses}));

  // Without synopses or memories the folder's scenes are sent as text.
  const auto bare = Planner{}.plan(nested_view(), AiTaskSynopsis{{"p1"}});
  // Without a synopsis, the subfolder is opened and its scene appears under its own title; there
  // is no heading for the subfolder itself.
  EXPECT_EQ(bare.value().requests.at(0).prompt.task,
            "Folder: Part\n\n## Two\nSecond scene.\n\n## Three\nThird scene.\n\n");
  // "Second scene." and "Third scene." have two words each.
  EXPECT_EQ(bare.value().words, 4u);
}

TEST(TaskPlan, Errors) {
  const AiProjectView view = nested_view();
  // One unknown id refuses the whole task, even beside a known one. The range cases differ in what
  // the ids stand for: p1 holds two scenes, while q1 holds only s3 and is accepted alone. Naming
  // q1 together with s3 is refused although both lead to the same scene.
  const std::vector<std::pair<AiTask, std::string>> cases = {
      {AiTaskSynopsis{{"s1", "nope"}}, "not found: nope"},
      {AiTaskContinuity{{"nope"}, std::nullopt}, "not found: nope"},
      {AiTaskFeedback{"p1", std::nullopt, std::nullopt}, "not found: p1"},  // a folder is no scene
      {AiTaskEdit{"s1", AiRange{5, 4}, std::nullopt}, "invalid request: a range ends before it starts"},
      {AiTaskContinuity{{"p1"}, AiRange{0, 1}}, "invalid request: a range goes with one scene"},
      {AiTaskContinuity{{"q1", "s3"}, AiRange{0, 1}}, "invalid request: a range goes with one scene"},
      {AiTaskAsk{"  \n "}, "invalid request: the question is blank"},
      {AiTaskContinuity{{"q1"}, AiRange{0, 5}}, "ok"},  // the folder holds one scene
  };
  for (const auto& [task, message] : cases) {
    SCOPED_TRACE(message);
    EXPECT_EQ(error_text(Planner{}.plan(view, task)), message);
  }
}

TEST(TaskPlan, RangesAndEndPositions) {
  // "a" + U+1F600 (two UTF-16 units) + "bc{>>x<<}d"
  const std::string text = "a\xF0\x9F\x98\x80" "bc{>>x<<}d";
  const AiProjectView view = flat_view({view_scene("s1", "T", text)});
  // Positions count UTF-16 units in the stored text, marks included: a is 0, the emoji 1 and 2, b
  // 3, c 4, the comment 5 to 11, d 12, so the text ends at 13. The range from 4 to 100 therefore
  // sends "cd" and ends at 13, although far fewer characters are sent.
  const std::vector<std::tuple<std::optional<AiRange>, std::string, std::uint32_t>> cases = {
      {std::nullopt, "a\xF0\x9F\x98\x80" "bcd", 13},
      {AiRange{1, 3}, "\xF0\x9F\x98\x80", 3},
      {AiRange{3, 4}, "b", 4},
      {AiRange{2, 3}, "", 3},  // inside the pair: from the character after it
      {AiRange{4, 100}, "cd", 13},  // clamped to the end
  };
  for (const auto& [range, sent, end] : cases) {
    SCOPED_TRACE(sent);
    const auto plan = Planner{}.plan(view, AiTaskFeedback{"s1", range, std::string("  pacing ")});
    ASSERT_TRUE(plan.ok()) << error_text(plan);
    const AiPlannedRequest& request = plan.value().requests.at(0);
    // The focus was given with blanks around it and is trimmed. It follows the text, even when the
    // range leaves no text to send.
    EXPECT_EQ(request.prompt.task, "Title: T\n\n" + sent + "\n\nFocus: pacing");
    EXPECT_EQ(request.end, end);
    // The hash is of the whole scene even when only a range is sent, so it also notices changes
    // outside the range.
    EXPECT_EQ(request.base_hash, content_hash(text));
  }
}

TEST(TaskPlan, EditWordLimit) {
  // 2000 words are the last length that passes. One more raises a flag, but the plan still
  // succeeds and still holds its request.
  for (const auto& [words, too_long] : std::vector<std::pair<int, bool>>{{2000, false}, {2001, true}}) {
    std::string text;
    for (int i = 0; i < words; ++i) text += "word ";
    const AiProjectView view = flat_view({view_scene("s1", "T", text)});
    const auto plan = Planner{}.plan(view, AiTaskEdit{"s1", std::nullopt, std::string(" ")});
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(plan.value().edit_too_long, too_long) << words;
    EXPECT_EQ(plan.value().requests[0].prompt.task.find("Instruction"), std::string::npos);  // blank: left out
  }
}

TEST(TaskPlan, ContinuityWithEntriesAndEarlierScenes) {
  AiProjectView view = nested_view();
  // The body's comment, its trailing blank lines and the blanks around the summary are all absent
  // from the text expected below. The disabled alias is sent along with the active one, as "Annie;
  // Nan".
  AiViewEntry anna = view_entry("b-anna", "Anna", CodexKind::Character, {"Annie"});
  anna.disabled_aliases = {"Nan"};
  anna.fields = {{"eyes", "grey"}};
  anna.summary = " Lead. ";
  anna.body = "Tall.{>>x<<}\n\n";
  AiViewEntry rule = view_entry("a-rule", "Magic", CodexKind::Lore);
  view.entries = {anna, rule};
  Planner planner;
  SceneMemory first = usable_memory(view.scenes[0], "one");
  // The three people cover the ways a name is found: an id with an entry gives the entry's name, a
  // bare name is used as it stands, and an id without an entry is written as the id itself.
  first.who = {{std::string("b-anna"), std::nullopt}, {std::nullopt, std::string("Bob")}, {std::string("gone"), std::nullopt}};
  first.when = "  dawn ";
  first.changes = {"Anna leaves.", "Bob stays."};
  planner.remember(view.scenes[0], first);
  planner.remember(view.scenes[1], usable_memory(view.scenes[1], "nothing named"));  // gives no line

  // The ids are out of order and p1 brings in s3 a second time, so the plan has to open folders,
  // sort and drop repeats before it builds requests.
  const auto plan = planner.plan(view, AiTaskContinuity{{"s3", "s1", "p1"}, std::nullopt});
  ASSERT_TRUE(plan.ok()) << error_text(plan);
  const auto& requests = plan.value().requests;
  ASSERT_EQ(requests.size(), 3u);  // s1, s2, s3: the folder's scenes once
  // The rule comes first although it was added second, so the text does not follow the order of
  // the view. Missing aliases and summaries still get their line, with nothing after the label.
  const std::string entries =
      "### a-rule\tlore\tMagic\nAliases: \nSummary: \n\n\n"
      "### b-anna\tcharacter\tAnna\nAliases: Annie; Nan\nField eyes: grey\nSummary: Lead.\nTall.\n\n";
  for (const auto& request : requests) EXPECT_EQ(request.prompt.context, entries);
  // s1 has no scene before it, so the section on earlier scenes is left out entirely, heading
  // included.
  EXPECT_EQ(requests[0].prompt.task, "Scene id: s1\nTitle: One\n\nFirst scene {++added++}.");
  // Both later requests get the same section: s3 also comes after s2, but the memory of s2 names
  // nothing and adds no line.
  const std::string earlier = "\n\nEarlier scenes:\n- One: who Anna, Bob, gone; when dawn; changes Anna leaves. Bob stays.\n";
  EXPECT_EQ(requests[1].prompt.task, "Scene id: s2\nTitle: Two\n\nSecond scene." + earlier);
  EXPECT_EQ(requests[2].prompt.task, "Scene id: s3\nTitle: Three\n\nThird scene." + earlier);
  // Without a range, the end is the length of the scene's stored text: "Third scene." has 12
  // units.
  EXPECT_EQ(requests[2].end, 12u);
  EXPECT_EQ(requests[0].prompt.think, 1);
  // The lore entry is counted twice, once among all entries and once as lore.
  EXPECT_EQ(plan.value().entries, 2u);
  EXPECT_EQ(plan.value().lore, 1u);
  EXPECT_EQ(plan.value().sends, (std::vector<AiSend>{AiSend::scene_titles, AiSend::scene_text, AiSend::synopses,
                                                     AiSend::codex_entries, AiSend::lore_entries}));
  EXPECT_FALSE(plan.value().memory_fresh);  // s3 has no memory
}

TEST(TaskPlan, AskBudgetAndLabels) {
  AiProjectView view = nested_view();
  Planner planner;
  const auto plan = planner.plan(view, AiTaskAsk{"  What is third?  "});
  ASSERT_TRUE(plan.ok());
  const AiPlannedRequest& request = plan.value().requests.at(0);
  EXPECT_EQ(request.prompt.task, "Question: What is third?");
  // A question belongs to no single scene, so its request names no target.
  EXPECT_TRUE(request.target.empty());
  EXPECT_EQ(plan.value().labels, (std::vector<std::string>{"s1", "s2", "s3", "s4"}));  // the whole book fits
  // Three words from s1, with its insertion accepted, and two from each of the other three scenes.
  EXPECT_EQ(plan.value().words, 9u);
  EXPECT_FALSE(plan.value().memory_fresh);
  EXPECT_EQ(plan.value().sends,
            (std::vector<AiSend>{AiSend::scene_titles, AiSend::scene_text, AiSend::synopses, AiSend::codex_entries}));

  // A window too small for the answer's room leaves a budget of 0.
  planner.window = 100;
  const auto tight = planner.plan(view, AiTaskAsk{"What is third?"});
  // Having no room for context is not an error: the question is still sent, with no scene labelled
  // and no words counted.
  ASSERT_TRUE(tight.ok());
  EXPECT_EQ(tight.value().requests[0].prompt.context, "");
  EXPECT_TRUE(tight.value().labels.empty());
  EXPECT_EQ(tight.value().words, 0u);
}

TEST(TaskPlan, CodexPlan) {
  AiProjectView view = nested_view();
  view.entries = {view_entry("anna1", "Anna", CodexKind::Character, {"Annie"})};
  Planner planner;
  // No memory at all: nothing to suggest, and memories are needed.
  const auto none = planner.plan(view, AiTaskCodex{});
  ASSERT_TRUE(none.ok());
  // This is a successful plan without requests, so a caller has to look at memory_needed before
  // expecting one.
  EXPECT_TRUE(none.value().memory_needed);
  EXPECT_TRUE(none.value().requests.empty());

  // Bob is named in s1 and s3, which makes the two scenes expected for him below.
  for (std::size_t i : {0u, 2u}) {
    SceneMemory memory = usable_memory(view.scenes[i], "x");
    memory.who = {{std::nullopt, std::string("Bob")}};
    planner.remember(view.scenes[i], memory);
  }
  // A stale memory names nothing, though it counts as read.
  SceneMemory stale = usable_memory(view.scenes[1], "x");
  // A hash that no longer matches the scene's text marks the memory as stale, and so it goes into
  // `all` but not into `usable`.
  stale.hash = "old";
  stale.who = {{std::nullopt, std::string("Bob")}, {std::nullopt, std::string("Carl")}};
  planner.all.emplace("s2", stale);
  // Carl has one usable mention, here in s4, and one in the stale memory of s2. If the stale one
  // counted, he would reach two scenes and appear as a second candidate, and Bob would have three.
  SceneMemory carl = usable_memory(view.scenes[3], "x");
  carl.who = {{std::nullopt, std::string("Carl")}};
  planner.remember(view.scenes[3], carl);

  const auto plan = planner.plan(view, AiTaskCodex{});
  ASSERT_TRUE(plan.ok());
  // All four scenes have some memory now, the stale one included, so none has to be read before
  // suggestions can be made.
  EXPECT_FALSE(plan.value().memory_needed);
  ASSERT_EQ(plan.value().candidates.size(), 1u);
  EXPECT_EQ(plan.value().candidates[0].name, "Bob");
  EXPECT_EQ(plan.value().candidates[0].scenes, 2u);
  const AiPlannedRequest& request = plan.value().requests.at(0);
  // Each candidate is one line of name, number of scenes and an excerpt, here taken from the first
  // scene that names Bob and sent without its comment.
  EXPECT_EQ(request.prompt.task, "Bob\t2\tFirst scene {++added++}.\n");
  // Existing entries go along as id, kind, name and aliases, one per line.
  EXPECT_EQ(request.prompt.context, "anna1\tcharacter\tAnna\tAnnie\n");
  EXPECT_EQ(plan.value().entries, 1u);
  EXPECT_EQ(plan.value().sends, (std::vector<AiSend>{AiSend::scene_text, AiSend::synopses, AiSend::codex_entries}));
}

TEST(TaskPlan, MemoryFreshWhenEveryTargetHasAUsableMemory) {
  const AiProjectView view = nested_view();
  Planner planner;
  planner.remember(view.scenes[0], usable_memory(view.scenes[0], "one"));
  EXPECT_TRUE(planner.plan(view, AiTaskSynopsis{{"s1"}}).value().memory_fresh);
  // A single target without a memory is enough to make the answer false for the whole task.
  EXPECT_FALSE(planner.plan(view, AiTaskSynopsis{{"s1", "s2"}}).value().memory_fresh);
}

TEST(TaskRecords, ReadingTasks) {
  // The kind may stand after other members, so the reader cannot depend on meeting it first. The
  // focus is missing and reads as none.
  const auto feedback = read_json_text<AiTask>(R"({"id":"s1","kind":"feedback","range":{"start":1,"end":2}})");
  ASSERT_TRUE(feedback.ok());
  EXPECT_EQ(feedback.value(), (AiTask{AiTaskFeedback{"s1", AiRange{1, 2}, std::nullopt}}));
  // A task may also be written as an array: the kind first, then the fields in their order, with
  // null for one left out.
  const auto edit = read_json_text<AiTask>(R"(["edit","s1",null,"tighten"])");
  ASSERT_TRUE(edit.ok());
  EXPECT_EQ(edit.value(), (AiTask{AiTaskEdit{"s1", std::nullopt, std::string("tighten")}}));
  // A codex task has no ids, and a member the kind does not know is ignored, not refused.
  const auto codex = read_json_text<AiTask>(R"({"kind":"codex","ids":["ignored"]})");
  ASSERT_TRUE(codex.ok());
  EXPECT_EQ(ai_task_kind(codex.value()), AiTaskKind::codex);
  const auto range = read_json_text<AiRange>("[3,4]");
  ASSERT_TRUE(range.ok());
  EXPECT_EQ(range.value(), (AiRange{3, 4}));

  // In the array form the kind is not counted, so an array holding only "synopsis" has length 0
  // where one element is expected. A negative start is refused because positions are unsigned.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {R"({"kind":"poem"})",
       "unknown variant `poem`, expected one of `synopsis`, `continuity`, `feedback`, `edit`, `ask`, `codex`"},
      {R"({"question":"q"})", "missing field `kind`"},
      {R"({"kind":"ask"})", "missing field `question`"},
      {R"(["synopsis"])", "invalid length 0, expected struct variant AiTask::Synopsis with 1 element"},
      {"5", "invalid type: integer `5`, expected internally tagged enum AiTask"},
      {R"({"kind":"edit","id":"s","range":{"start":-1,"end":2}})", "invalid value"},
  };
  for (const auto& [text, message] : bad) {
    SCOPED_TRACE(text);
    const auto task = read_json_value<AiTask>(nlohmann::json::parse(text));
    ASSERT_FALSE(task.ok());
    // The expected text only has to occur somewhere in the message, so wording around it may
    // change without breaking these cases.
    EXPECT_NE(task.error().message.find(message), std::string::npos) << task.error().message;
  }
}

}  // namespace
}  // namespace vorin
