// The book as a prompt's context: the whole book when it fits the budget,
// else the header, entry lines, summary lines and the most relevant scenes.

#include "core/ai/context_sections.hpp"

#include <gtest/gtest.h>

#include "ai_view_fixture.hpp"
#include "core/ai/token_estimate.hpp"

namespace vorin {
namespace {

using test::flat_view;
using test::usable_memory;
using test::view_entry;
using test::view_scene;

AiProjectView whole_book_view() {
  AiProjectView view = flat_view({
      view_scene("s1", "Arrival", "\n\nAnna {++really ++}arrives.{>>check<<}<!-- draft -->  \n\n"),
      view_scene("s2", "Empty", "{>>only a note<<}"),
  });
  view.logline = "A girl and a city.";
  view.synopsis = "Anna comes to Osaka.";
  AiViewEntry anna = view_entry("anna1", "Anna", CodexKind::Character, {"Annie", "A."});
  anna.disabled_aliases = {"Nan"};
  anna.summary = "The lead.";
  anna.body = "  She is tall.{>>x<<}\n\n";
  AiViewEntry city = view_entry("osaka1", "Osaka", CodexKind::Custom);
  city.custom_kind = "city";
  city.body = "{>>only a comment<<}\n";
  view.entries = {anna, city};
  return view;
}

TEST(ContextSections, WholeBookText) {
  const AiProjectView view = whole_book_view();
  EXPECT_EQ(build_whole_context(view), test::ai_test_data("context/whole-book.txt"));
  const ContextSections sections = build_context_sections(view, {}, 100000, "");
  EXPECT_TRUE(sections.whole);
  EXPECT_EQ(sections.text, test::ai_test_data("context/whole-book.txt"));
  EXPECT_EQ(sections.full_ids, (std::vector<std::string>{"s1", "s2"}));
  EXPECT_EQ(sections.labels, sections.full_ids);
  EXPECT_EQ(sections.tokens, estimate_tokens(sections.text));
}

TEST(ContextSections, BudgetEdge) {
  // Also with characters that count a token each, and counts that round up.
  for (const char* extra : {"", "\xE6\xBC\xA2", "\xE6\xBC\xA2x", "xy", "\xEA\xB0\x80 \xF0\xA0\x80\x80 ab"}) {
    AiProjectView view = whole_book_view();
    view.scenes[1].title += extra;
    view.scenes[0].text += extra;
    const std::uint32_t whole = estimate_tokens(build_whole_context(view));
    EXPECT_TRUE(build_context_sections(view, {}, whole, "").whole) << extra;
    EXPECT_FALSE(build_context_sections(view, {}, whole - 1, "").whole) << extra;
  }
  const AiProjectView view = whole_book_view();
  const std::uint32_t whole = estimate_tokens(build_whole_context(view));
  EXPECT_TRUE(build_context_sections(view, {}, whole, "").whole);
  const ContextSections selected = build_context_sections(view, {}, whole - 1, "");
  EXPECT_FALSE(selected.whole);
  // An empty question finds no scene: header, entry lines and the summaries heading only.
  EXPECT_EQ(selected.text,
            "# Book\n\nLogline: A girl and a city.\nSynopsis: Anna comes to Osaka.\n\n"
            "## Entries\n- Anna (character): The lead.\n- Osaka (city)\n\n## Scene summaries\n\n");
  EXPECT_TRUE(selected.full_ids.empty());
  EXPECT_TRUE(selected.labels.empty());
  EXPECT_EQ(selected.tokens, estimate_tokens(selected.text));
}

// A view of `count` scenes whose first has a memory; the rest are long enough
// that the whole book never fits.
AiProjectView scenes_view(std::size_t count) {
  std::vector<AiViewScene> scenes;
  for (std::size_t i = 0; i < count; ++i) {
    scenes.push_back(view_scene("s" + std::to_string(i + 1), "T", std::string(400, 'x')));
  }
  AiProjectView view = flat_view(scenes);
  return view;
}

TEST(ContextSections, SummaryLinesAreCostedWithThePlaceholderLabel) {
  // "- S9 T: abc\n" is 12 characters (3 tokens); "- S99 T: abc\n" is 13 (4 tokens).
  const std::uint32_t budget = estimate_tokens("# Book\n\n\n") + estimate_tokens("## Scene summaries\n") +
                               estimate_tokens("- S9 T: abc\n");
  for (const auto& [count, fits] : std::vector<std::pair<std::size_t, bool>>{{9, true}, {10, false}, {99, false}}) {
    SCOPED_TRACE(count);
    const AiProjectView view = scenes_view(count);
    const SceneMemoryMap memories = {{"s1", usable_memory(view.scenes[0], "abc")}};
    const ContextSections sections = build_context_sections(view, memories, budget, "");
    EXPECT_EQ(sections.labels, fits ? std::vector<std::string>{"s1"} : std::vector<std::string>{});
    // The real label is S1 in both cases.
    EXPECT_EQ(sections.text.find("- S1 T: abc\n") != std::string::npos, fits);
  }
}

TEST(ContextSections, RelevantScenesLabelledInManuscriptOrder) {
  AiProjectView view = flat_view({
      view_scene("s1", "One", "alpha"),
      view_scene("s2", "Two", std::string(2000, 'b')),
      view_scene("s3", "Three", "gamma dragon"),
      view_scene("s4", "Four", "the dragon sleeps\n\n"),
  });
  const SceneMemoryMap memories = {{"s1", usable_memory(view.scenes[0], "first")}};
  const ContextSections sections = build_context_sections(view, memories, 200, "Where is the dragon? first");
  EXPECT_FALSE(sections.whole);
  // The memory of s1 scores as a hit of s1; its block is sent with the label of its summary.
  EXPECT_EQ(sections.labels, (std::vector<std::string>{"s1", "s3", "s4"}));
  EXPECT_EQ(sections.full_ids.size(), 3u);
  EXPECT_EQ(sections.text.find("- S1 One: first\n\n"), 9u + 19u);  // after the header and the heading
  EXPECT_NE(sections.text.find("## Scene S2: Three (s3)\n\ngamma dragon\n\n"), std::string::npos);
  EXPECT_NE(sections.text.find("## Scene S3: Four (s4)\n\nthe dragon sleeps\n\n"), std::string::npos);
  EXPECT_NE(sections.text.find("## Scene S1: One (s1)\n\nalpha\n\n"), std::string::npos);
  EXPECT_EQ(sections.text.find("bbbb"), std::string::npos);
}

TEST(ContextSections, AnEntryLineThatDoesNotFitIsLeftOut) {
  AiProjectView view = scenes_view(2);
  AiViewEntry long_one = view_entry("e1", "A", CodexKind::Character);
  long_one.summary = std::string(200, 'l');
  view.entries = {long_one, view_entry("e2", "B", CodexKind::Place)};
  const std::uint32_t budget = estimate_tokens("# Book\n\n\n") + estimate_tokens("## Entries\n") +
                               estimate_tokens("- B (place)\n") + estimate_tokens("\n");
  const ContextSections sections = build_context_sections(view, {}, budget, "");
  // The summaries heading is tried and does not fit either.
  EXPECT_EQ(sections.text, "# Book\n\n\n## Entries\n- B (place)\n\n");
  EXPECT_TRUE(sections.labels.empty());
}

TEST(ContextSections, ALaterLargerSceneDoesNotStopTheWalk) {
  AiProjectView view = flat_view({
      view_scene("big", "Big", [] { std::string t; for (int i = 0; i < 600; ++i) t += "dragon "; return t; }()),
      view_scene("small", "Small", "a dragon"),
  });
  const ContextSections sections = build_context_sections(view, {}, 100, "dragon");
  EXPECT_EQ(sections.full_ids, (std::vector<std::string>{"small"}));
  EXPECT_EQ(sections.labels, (std::vector<std::string>{"small"}));
}

}  // namespace
}  // namespace vorin
