// Placing the assistant's suggestions as review marks: the outcome of every
// kind of item, where repeated passages go, the document's own spelling in a
// substitution, the range, and where positioned notes settle among marks.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ai/place_edits.hpp"

namespace vorin {
namespace {

// The reason defaults to "why", so rows that do not care about it still expect {>>@ai: why<<}
// after the mark.
AiPlaceItem edit(std::string old_text, std::string new_text, std::string why = "why") {
  return AiEdit{std::move(old_text), std::move(new_text), std::move(why)};
}
// Anchored by a passage, with no position: the passage gets highlighted and the note follows it.
AiPlaceItem note_on(std::string anchor, std::string text = "n") { return AiNote{std::move(anchor), std::move(text), {}}; }
// The opposite form: no anchor, and a position counted in UTF-16 units. Without a position the
// note goes to the end of the text, before the closing line breaks, as in "End.\n\n".
AiPlaceItem note_at(std::optional<std::uint32_t> at, std::string text = "n") {
  return AiNote{std::nullopt, std::move(text), at};
}

// Outcomes stand in the order of the items, so a refused item still needs its entry. When nothing
// can be placed, placed repeats text unchanged. The range comes last with a default so that rows
// about the whole text can leave it out.
struct Case {
  std::string what;
  std::string text;
  std::vector<AiPlaceItem> items;
  std::vector<AiPlaceOutcome> outcomes;
  std::string placed;  // the text after placing
  std::optional<AiRange> range = std::nullopt;
};

using O = AiPlaceOutcome;
// The two spellings look alike but differ in bytes, so a plain byte search for one does not find
// the other. Both constants must stay above kCases, whose initializer reads them: within one
// source file such objects are initialized in order of definition.
const std::string kDecomposed = "cafe\xCC\x81";  // e + U+0301
const std::string kComposed = "caf\xC3\xA9";

// Positions count from 0 in the text before placing. In "A {==lamp==} here." 12 is the space after
// the closing brace, where a comment would read as the highlight's own, so the note is refused;
// with a comment already there (9 in "A {==b==}{>>w<<} d."), it settles after that comment. In
// "One.\nTwo." 5 is the T, and the note moves back to the end of the line above. Repeated passages
// are searched onward from the last placement, then from earlier: Rain comes after Sun in the
// items, so the first Rain is taken.
const std::vector<Case> kCases = {
    {"an edit", "The quick fox.\n", {edit("quick", "slow", "tone")}, {O::placed},
     "The {~~quick~>slow~~}{>>@ai: tone<<} fox.\n"},
    {"a note on a passage", "The lamp was lit.\n", {note_on("lamp", "Which lamp?")}, {O::placed},
     "The {==lamp==}{>>@ai: Which lamp?<<} was lit.\n"},
    {"a passage not in the text", "The lamp.\n", {edit("candle", "torch"), note_on("candle")}, {O::stale, O::stale},
     "The lamp.\n"},
    {"an edit inside a highlight", "The {==red door==} stood.\n", {edit("red", "blue")}, {O::ambiguous},
     "The {==red door==} stood.\n"},
    {"an edit across a paragraph break", "It ended.\n\nNext day came.\n", {edit("ended. Next", "stopped. Then")},
     {O::ambiguous}, "It ended.\n\nNext day came.\n"},
    {"an edit inside inline code", "Use `the key` now.\n", {edit("the key", "a key")}, {O::inside_markup},
     "Use `the key` now.\n"},
    {"a note right after a highlight without a comment", "A {==lamp==} here.\n", {note_at(12)},
     {O::inside_markup}, "A {==lamp==} here.\n"},
    {"two edits on the same words", "The quick fox.\n", {edit("quick", "slow"), edit("quick fox", "fast dog")},
     {O::placed, O::overlap}, "The {~~quick~>slow~~}{>>@ai: why<<} fox.\n"},
    {"a substitution token in old", "a ~> b\n", {edit("a ~> b", "c")}, {O::unsafe_text}, "a ~> b\n"},
    {"a mark token or a line break in new", "The fox.\n", {edit("fox", "{++dog++}"), edit("fox", "d\nog")},
     {O::unsafe_text, O::unsafe_text}, "The fox.\n"},
    {"a blank line in the anchor", "A.\n\nB.\n", {note_on("A.\n  \nB.")}, {O::unsafe_text}, "A.\n\nB.\n"},
    {"a repeated passage, edits in reading order", "He ran. He ran again.\n",
     {edit("He ran", "She ran", "a"), edit("He ran", "They ran", "b")}, {O::placed, O::placed},
     "{~~He ran~>She ran~~}{>>@ai: a<<}. {~~He ran~>They ran~~}{>>@ai: b<<} again.\n"},
    {"an earlier occurrence when none after the last placement is left", "Rain. Rain. Sun.\n",
     {edit("Sun", "Moon"), edit("Rain", "Snow")}, {O::placed, O::placed},
     "{~~Rain~>Snow~~}{>>@ai: why<<}. Rain. {~~Sun~>Moon~~}{>>@ai: why<<}.\n"},
    {"a double space in the document", "It was  late.\n", {edit("was late", "grew late")}, {O::placed},
     "It {~~was  late~>grew late~~}{>>@ai: why<<}.\n"},
    {"a decomposed accent in the document", "Le " + kDecomposed + " noir.\n", {edit(kComposed + " noir", "bar")},
     {O::placed}, "Le {~~" + kDecomposed + " noir~>bar~~}{>>@ai: why<<}.\n"},
    {"a note at the start of a line", "One.\nTwo.\n", {note_at(5)}, {O::placed}, "One.{>>@ai: n<<}\nTwo.\n"},
    {"a note without a position", "End.\n\n", {note_at(std::nullopt)}, {O::placed}, "End.{>>@ai: n<<}\n\n"},
    {"a note inside a substitution with its comment", "A {~~b~>c~~}{>>w<<} d.\n", {note_at(5)}, {O::placed},
     "A {~~b~>c~~}{>>w<<}{>>@ai: n<<} d.\n"},
    {"a note right after a highlight with a comment", "A {==b==}{>>w<<} d.\n", {note_at(9)}, {O::placed},
     "A {==b==}{>>w<<}{>>@ai: n<<} d.\n"},
    {"a note inside an edit placed before it", "The quick fox.\n", {edit("quick", "slow"), note_at(6)},
     {O::placed, O::overlap}, "The {~~quick~>slow~~}{>>@ai: why<<} fox.\n"},
    {"note texts on one line, the closer written apart, an empty one", "A. B.\n",
     {note_at(2, "see  <<} \n here"), note_at(5, "  ")}, {O::placed, O::placed},
     "A.{>>@ai: see << } here<<} B.{>>@ai:<<}\n"},
    {"a positioned note outside the range", "One two three.\n", {note_at(1), note_at(14), note_at(7)},
     {O::stale, O::stale, O::placed}, "One two{>>@ai: n<<} three.\n", AiRange{4, 8}},
    {"an edit searched from the range's start first", "cat. cat. cat.\n", {edit("cat", "dog")}, {O::placed},
     "cat. {~~cat~>dog~~}{>>@ai: why<<}. cat.\n", AiRange{5, 9}},
    {"a note and an edit meeting at one place", "Red sky.\n", {note_on("Red"), edit("sky", "sea")},
     {O::placed, O::placed}, "{==Red==}{>>@ai: n<<} {~~sky~>sea~~}{>>@ai: why<<}.\n"},
};

// Outcomes and text are compared together, because a right outcome could still go with a mark in
// the wrong place. Comparing the whole text also shows that refused items leave no trace.
TEST(PlaceEdits, EachItemSaysHowItWent) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const PlacedEdits placed = place_edits(c.text, c.items, c.range);
    EXPECT_EQ(placed.outcomes, c.outcomes);
    EXPECT_EQ(placed.text, c.placed);
  }
}

// The character is four bytes in UTF-8, one code point and two UTF-16 units, so position 2 lies
// just before the space. Counting code points would put the note after the space, and counting
// bytes would land inside the character.
TEST(PlaceEdits, AnAstralCharacterBeforeAPositionCountsTwoUnits) {
  const std::string text = "\xF0\x9F\x98\x80 ok.\n";  // U+1F600
  const PlacedEdits placed = place_edits(text, std::vector<AiPlaceItem>{note_at(2)}, std::nullopt);
  EXPECT_EQ(placed.text, "\xF0\x9F\x98\x80{>>@ai: n<<} ok.\n");
}

}  // namespace
}  // namespace vorin
