// Placed suggestions read by an independent CriticMarkup reader (the PyMdown
// Extensions' critic extension): rejecting every mark gives the scene as it
// was, accepting every mark gives it with each edit's new text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/ai/place_edits.hpp"
#include "support/shell_output.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// The macro has to expand to a string literal holding the source root, so the script is found
// whatever directory the test runs from.
const std::string kScript = std::string(VORIN_SOURCE_DIR) + "/tests/data/ai/critic_render.py";

// A trial run on empty input with its output thrown away. A missing interpreter or a failing
// script gives a nonzero status, and the test is then skipped instead of failing.
bool reader_present() {
  return std::system(("/usr/bin/python3 '" + kScript + "' /dev/null plain >/dev/null 2>&1").c_str()) == 0;
}

// Writes the text on each call before the script reads it, so one name can serve several modes in
// turn.
std::string rendered(const test::TempDir& dir, const std::string& name, const std::string& text,
                     const std::string& mode) {
  const auto path = dir.path() / name;
  test::write_file(path, text);
  return test::shell_output("/usr/bin/python3 '" + kScript + "' '" + path.string() + "' " + mode);
}

TEST(PlacedMarksReader, RejectGivesTheSceneAcceptGivesEachNewText) {
  if (!reader_present()) GTEST_SKIP() << "python3-pymdownx is not installed";
  struct Case {
    std::string text;
    std::vector<AiPlaceItem> items;
    std::string accepted;  // the scene with each edit's new text
  };
  // In the first scene 18 is the line break right after "ran.", and that note's text holds a
  // closer that must not end its comment early. The second scene has a double space inside the
  // replaced passage, which rejecting has to bring back.
  const std::vector<Case> cases = {
      {"The quick fox ran.\n\nThe lamp was lit. He ran.\n",
       {AiEdit{"quick", "slow", "tone"}, AiNote{std::string("lamp"), "Which lamp?", std::nullopt},
        AiEdit{"He ran", "She walked", "pace"}, AiNote{std::nullopt, "end note <<} here", 18}},
       "The slow fox ran.\n\nThe lamp was lit. She walked.\n"},
      {"# A title\n\nRain fell on the roof, and then  more rain.\n",
       {AiEdit{"then more", "after that", "flow"}, AiNote{std::string("A title"), "short", std::nullopt},
        AiNote{std::nullopt, "", std::nullopt}},
       "# A title\n\nRain fell on the roof, and after that rain.\n"},
      {"- one item\n- two items\n\n> A quote with *stress*.\n",
       {AiEdit{"two", "three", "count"}, AiNote{std::string("quote"), "source?", std::nullopt}},
       "- one item\n- three items\n\n> A quote with *stress*.\n"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PlacedEdits placed = place_edits(c.text, c.items, std::nullopt);
    // An item left out would let the reject check pass without testing its mark.
    for (const AiPlaceOutcome outcome : placed.outcomes) EXPECT_EQ(outcome, AiPlaceOutcome::placed);
    const std::string original = rendered(dir, "original.md", c.text, "plain");
    // A failed script could print nothing, and two empty outputs would compare equal below.
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(rendered(dir, "placed.md", placed.text, "reject"), original) << placed.text;
    EXPECT_EQ(rendered(dir, "placed.md", placed.text, "accept"), rendered(dir, "accepted.md", c.accepted, "plain"))
        << placed.text;
  }
}

}  // namespace
}  // namespace vorin
