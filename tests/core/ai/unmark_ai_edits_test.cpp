// Taking the assistant's notes out again: what goes and what stays, and that
// notes placed and then taken out leave the writer's bytes as they were.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/ai/place_edits.hpp"
#include "core/ai/unmark_ai_edits.hpp"

namespace vorin {
namespace {

TEST(UnmarkAiEdits, NotesGoSuggestionsAndTheWritersCommentsStay) {
  struct Case {
    std::string text;
    std::string unmarked;
    std::uint32_t removed;
  };
  const std::vector<Case> cases = {
      {"The {==lamp==}{>>@ai: Which?<<} was lit.", "The lamp was lit.", 1},
      {"The {~~quick~>slow~~}{>>@ai: tone<<} fox.", "The {~~quick~>slow~~} fox.", 1},
      {"A{>>@ai:<<}B{>>mine<<}C", "AB{>>mine<<}C", 1},
      {"A {==kept==}{>>mine<<} {==x==} {>>@ai: far<<}.", "A {==kept==}{>>mine<<} {==x==} .", 1},
      {"Plain {++added++} text.", "Plain {++added++} text.", 0},
      {"`{>>@ai: in code<<}` stays.", "`{>>@ai: in code<<}` stays.", 0},
  };
  for (const Case& c : cases) {
    const UnmarkedText out = unmark_ai_edits(c.text);
    EXPECT_EQ(out.text, c.unmarked) << c.text;
    EXPECT_EQ(out.removed, c.removed) << c.text;
  }
}

// Random scenes of words, spacing, paragraph breaks, the writer's own marks
// and code; random notes on their words and at random places.
class SceneMaker {
 public:
  explicit SceneMaker(unsigned seed) : random_(seed) {}

  std::string scene() {
    static const std::vector<std::string> pieces = {
        "lamp", "door", "the", "Rain", "caf\xC3\xA9", "\xF0\x9F\x98\x80", " ", " ", "  ", "\n", "\n\n", ".",
        "{==old==}", "{==hi==}{>>mine<<}", "{~~a~>b~~}", "{++in++}", "`co de`", "{>>note<<}", "<!-- c -->", "# ",
        "> ", "- "};
    std::string text;
    const int count = pick(1, 40);
    for (int i = 0; i < count; ++i) text += pieces[pick(0, static_cast<int>(pieces.size()) - 1)];
    return text;
  }

  std::vector<AiPlaceItem> notes(const std::string& text) {
    static const std::vector<std::string> anchors = {"lamp", "door", "the lamp", "Rain", "caf\xC3\xA9", "old"};
    std::vector<AiPlaceItem> items;
    const int count = pick(1, 6);
    for (int i = 0; i < count; ++i) {
      if (pick(0, 1) == 0) {
        items.push_back(AiNote{anchors[pick(0, static_cast<int>(anchors.size()) - 1)], "look", std::nullopt});
      } else {
        items.push_back(AiNote{std::nullopt, "here <<} too",
                               static_cast<std::uint32_t>(pick(0, static_cast<int>(text.size()) + 2))});
      }
    }
    return items;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::mt19937 random_;
};

TEST(UnmarkAiEdits, NotesPlacedThenTakenOutGiveBackTheOriginalBytes) {
  SceneMaker maker(20240611);
  int placed_notes = 0;
  for (int round = 0; round < 1500; ++round) {
    const std::string text = maker.scene();
    const std::vector<AiPlaceItem> items = maker.notes(text);
    const PlacedEdits placed = place_edits(text, items, std::nullopt);
    std::uint32_t placed_here = 0;
    for (const AiPlaceOutcome outcome : placed.outcomes) placed_here += outcome == AiPlaceOutcome::placed ? 1 : 0;
    placed_notes += static_cast<int>(placed_here);
    const UnmarkedText unmarked = unmark_ai_edits(placed.text);
    ASSERT_EQ(unmarked.text, text) << "placed: " << placed.text;
    ASSERT_EQ(unmarked.removed, placed_here) << "placed: " << placed.text;
  }
  EXPECT_GT(placed_notes, 1500);  // the property was tried on many placed notes
}

}  // namespace
}  // namespace vorin
