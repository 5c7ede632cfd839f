/*
 * Feeds raw model replies to the readers and checks which items survive, how many are counted as
 * dropped, and when there is no result at all. The tests climb in layers: first the lenient search
 * for JSON inside prose, then the readers that check the shape of each item, then the parsers that
 * build notes, edits and ideas. Lookups that the parsers need, such as entry names or edit
 * overlap, are passed in as lambdas. For the item readers an empty array is a valid answer holding
 * nothing, while a reply without one item of the right shape gives no value.
 */
#include "core/ai/ai_reply_readers.hpp"

#include <gtest/gtest.h>

#include "core/ai/ai_reply_blocks.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;

// Keeps a missing result apart from an empty one, "nothing" against "[]". nlohmann::json stores
// object keys sorted, so expected texts must list them alphabetically: an object written with q
// before n comes back with n first.
std::string values_text(const std::optional<std::vector<json>>& values) {
  if (!values) return "nothing";
  return json(*values).dump();
}

TEST(ReplyBlocks, LenientReading) {
  struct Case {
    const char* what;
    const char* answer;
    const char* values;
  };
  // A reply that breaks off still yields its complete objects: where the third object never
  // closes, the first two come back. Braces inside strings must not count as nesting. Bare values
  // survive when the array is read whole, like the 2 in the second row, but the 1 in the last row
  // is lost because there the result is the object after the array.
  const std::vector<Case> cases = {
      {"an empty array", "[]", "[]"},
      {"a plain array", R"([{"a":1},2])", R"([{"a":1},2])"},
      {"prose around a fenced array", "Here you are:\n```json\n[{\"a\":1}]\n```\nHope it helps [really].",
       R"([{"a":1}])"},
      {"an array cut off", R"([{"a":1}, {"b":"x"}, {"c":)", R"([{"a":1},{"b":"x"}])"},
      {"a closing brace inside a string", R"([{"q":"a } b", "n":"{"}, {"z":1}, {"broken")",
       R"([{"n":"{","q":"a } b"},{"z":1}])"},
      {"an escaped quote inside a string", R"([{"q":"say \"}\" now"}, {"z":1)", R"([{"q":"say \"}\" now"}])"},
      {"objects without an array", R"(first {"a":1} then {"b":2})", R"([{"a":1},{"b":2}])"},
      {"a bad object between good ones", R"([{"a":1}, {"b":}, {"c":3})", R"([{"a":1},{"c":3}])"},
      {"a ] before the [", R"(] then [{"a":1})", R"([{"a":1}])"},
      {"no JSON at all", "I cannot help with that.", "nothing"},
      {"an unfinished object only", R"({"a":1)", "nothing"},
      {"an array with nothing parsable", "[ oops ]", "nothing"},
      {"a top-level object is not an array", R"([1] {"x": [2]})", R"([{"x":[2]}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(values_text(parse_reply_blocks(c.answer)), c.values);
  }
}

TEST(ReplyBlocks, DeepNestingIsRefusedNotFatal) {
  // Balanced square brackets are valid JSON, so this refusal comes from depth and not from syntax.
  // A reader that recursed once per level could exhaust the stack at 100000 levels.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(parse_reply_blocks(deep), std::nullopt);
  // Braces directly inside braces are not valid JSON at any depth, so this input checks that the
  // search for objects copes with 100000 open braces and ends with nothing to keep.
  const std::string deep_objects = "[" + std::string(100000, '{') + std::string(100000, '}') + "]";
  EXPECT_EQ(parse_reply_blocks(deep_objects), std::nullopt);
}

// Puts the kept items and the count into one string, so a single comparison covers both and a
// failure prints both.
std::string items_text(const std::optional<ReplyItems>& items) {
  if (!items) return "nothing";
  return json(items->kept).dump() + " dropped " + std::to_string(items->dropped);
}

TEST(ReplyBlocks, ItemReadersKeepCapAndCount) {
  std::string ten_notes = "[";
  // The comma goes before each note but the first. It is wrapped in std::string because two
  // character pointers cannot be joined with +.
  for (int i = 0; i < 10; ++i) ten_notes += std::string(i ? "," : "") + R"({"note":"n)" + std::to_string(i) + R"("})";
  ten_notes += "]";
  struct Case {
    const char* what;
    // The readers share one signature once their cap is bound by the lambdas below, which lets one
    // table drive all four.
    std::function<std::optional<ReplyItems>(std::string_view)> read;
    std::string answer;
    std::string result;
  };
  const auto notes = [](std::string_view a) { return read_note_items(a, feedback_note_cap); };
  const auto problems = [](std::string_view a) { return read_problem_items(a, continuity_note_cap); };
  const auto edits = [](std::string_view a) { return read_edit_items(a, no_item_cap); };
  const auto ideas = [](std::string_view a) { return read_idea_items(a, no_item_cap); };
  // Notes past the cap vanish without being counted: ten good notes give n0 to n7 and still
  // "dropped 0". Dropped means malformed, not surplus.
  std::string eight_kept = "[";
  for (int i = 0; i < 8; ++i) eight_kept += std::string(i ? "," : "") + R"({"note":"n)" + std::to_string(i) + R"("})";
  eight_kept += "] dropped 0";
  // An optional member may be absent or null, but a wrong type drops the whole item. Of the seven
  // entries in the third row, a and b stay; the missing, empty and numeric notes, the numeric
  // quote and the bare string make 5 dropped. An edit may have an empty new text, which deletes,
  // but needs a non-empty old one and a why. Idea kinds are checked leniently yet kept as written,
  // so " Character " keeps its spaces.
  const std::vector<Case> cases = {
      {"an empty array", notes, "[]", "[] dropped 0"},
      {"ten notes keep eight, drop none", notes, ten_notes, eight_kept},
      {"notes without note are counted", notes,
       R"([{"note":"a"},{"quote":"q"},{"note":""},{"note":3},{"note":"b","quote":null},{"note":"c","quote":4},"x"])",
       R"([{"note":"a"},{"note":"b","quote":null}] dropped 5)"},
      {"nothing kept is nothing", notes, R"([{"quote":"q"}])", "nothing"},
      {"problems", problems,
       R"([{"quote":"q","problem":"p"},{"quote":"q","problem":"p","entries":null},{"quote":"q","problem":"p","entries":["a","b"]},
          {"quote":"q","problem":"p","entries":["a",1]},{"quote":"","problem":"p"},{"quote":"q","problem":"p","entries":"a"}])",
       R"([{"problem":"p","quote":"q"},{"entries":null,"problem":"p","quote":"q"},{"entries":["a","b"],"problem":"p","quote":"q"}] dropped 3)"},
      {"edits", edits, R"([{"old":"a","new":"","why":""},{"old":"","new":"b","why":""},{"old":"a","new":"b"},{"old":"a","new":1,"why":""}])",
       R"([{"new":"","old":"a","why":""}] dropped 3)"},
      {"ideas", ideas,
       R"([{"name":"Ana","kind":" Character "},{"name":"Bo","kind":"PLACE","of":null},{"name":"Cy","kind":"custom"},
          {"name":"Di","kind":"lore","of":5},{"name":"","kind":"item"},{"name":"Ed","kind":"item","of":"x"}])",
       R"([{"kind":" Character ","name":"Ana"},{"kind":"PLACE","name":"Bo","of":null},{"kind":"item","name":"Ed","of":"x"}] dropped 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(items_text(c.read(c.answer)), c.result);
  }
  EXPECT_EQ(parse_codex_kind_name("lore"), 3);
  EXPECT_EQ(parse_codex_kind_name("places"), std::nullopt);
}

TEST(ReplyReaders, Synopsis) {
  std::string words;
  while (words.size() < 700) words += "abcdefghi ";  // ten-character words
  // No space anywhere, so there is no word boundary to fall back on and the cut lands at exactly
  // 600.
  std::string one_word(700, 'x');
  // The only space is at index 300. Cutting there would throw away half of the allowed length, so
  // the text is cut inside the second word instead.
  std::string late_space = std::string(300, 'a') + " " + std::string(400, 'b');
  // The space is at index 600, directly behind the last allowed character, so all 600 letters form
  // a whole word and must stay.
  std::string space_at_cut = std::string(600, 'a') + " tail";
  std::string accented;
  // Each é takes two bytes, so 600 characters are 1200 bytes. Counting bytes would stop after 300
  // of them.
  for (int i = 0; i < 700; ++i) accented += "\xC3\xA9";
  struct Case {
    const char* what;
    std::string answer;
    std::optional<std::string> synopsis;
  };
  // Runs of spaces and line breaks shrink to one space before the length matters. In the row of
  // ten-character words, index 599 is a space, so the result ends at 599 characters without it.
  const std::vector<Case> cases = {
      {"plain", "  A quiet   morning.\n\nThe boats return. ", "A quiet morning. The boats return."},
      {"a fence with an info line", "```text\nInside the fence.\n```", "Inside the fence."},
      {"a fence on one line", "```Inside.```", "Inside."},
      {"blank", " \n\t ", std::nullopt},
      {"an empty fence", "```text\n```", std::nullopt},
      {"cut at a word boundary", words, words.substr(0, 599)},
      {"one long word is cut at 600", one_word, std::string(600, 'x')},
      {"a space too early is not used", late_space, late_space.substr(0, 600)},
      {"a space just after the cut", space_at_cut, std::string(600, 'a')},
      {"600 characters, not bytes", accented, accented.substr(0, 1200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parse_synopsis_reply(c.answer), c.synopsis);
  }
}

TEST(ReplyReaders, FeedbackNotes) {
  // The 120 is the position given to a note that has no passage to attach to. The empty quote of
  // the first note counts as none, so it gets 120; the second has an anchor and therefore no
  // position. The third has no note text and is the one dropped.
  const auto notes = parse_feedback_notes(
      R"(Sure! [{"note":"Slow start.","quote":""}, {"note":" Lovely line. ","quote":"the sea"}, {"quote":"x"}])", 120);
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->dropped, 1u);
  ASSERT_EQ(notes->notes.size(), 2u);
  EXPECT_EQ(std::get<AiNote>(notes->notes[0]), (AiNote{std::nullopt, "Slow start.", 120}));
  EXPECT_EQ(std::get<AiNote>(notes->notes[1]), (AiNote{"the sea", " Lovely line. ", std::nullopt}));
  EXPECT_EQ(parse_feedback_notes("no notes", 0).has_value(), false);
}

TEST(ReplyReaders, ContinuityNotes) {
  // "mara" (by id, title or alias, any case) is the entry "Mara Vell"; two
  // entries share the title "The Twins".
  const EntryNameOf entry_name_of = [](std::string_view name) -> std::optional<std::string> {
    std::string folded(name);
    while (!folded.empty() && folded.front() == ' ') folded.erase(0, 1);
    while (!folded.empty() && folded.back() == ' ') folded.pop_back();
    // The detour through unsigned char is required: std::tolower has undefined behaviour for
    // negative values, which bytes above 127 become where char is signed.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (folded == "c1" || folded == "mara vell" || folded == "mara") return "Mara Vell";
    if (folded == "t1" || folded == "t2") return "The Twins";
    if (folded == "harbour") return "Old Harbour";
    return std::nullopt;
  };
  struct Case {
    const char* what;
    const char* item;
    AiNote note;
  };
  // Names are appended once each after resolving, so duplicates are judged by the resolved name
  // and not by the id: t1 and t2 are different ids but add "The Twins" a single time. Quote and
  // problem are trimmed here, unlike the feedback note above, whose text keeps its outer spaces.
  const std::vector<Case> cases = {
      {"one entry named three ways", R"({"quote":"  her eyes ","problem":" Eyes were green. ","entries":["c1","Mara Vell"," MARA "]})",
       {"her eyes", "Eyes were green. (Mara Vell)", std::nullopt}},
      {"two entries sharing a name", R"({"quote":"q","problem":"p","entries":["t1","t2"]})", {"q", "p (The Twins)", std::nullopt}},
      {"names in order of first mention, unknown ones and non-strings left out",
       R"({"quote":"q","problem":"p","entries":["harbour","nobody",7,"mara"]})",
       {"q", "p (Old Harbour; Mara Vell)", std::nullopt}},
      {"no entries", R"({"quote":"q","problem":"p"})", {"q", "p", std::nullopt}},
      {"nothing resolves", R"({"quote":"q","problem":"p","entries":["nobody"]})", {"q", "p", std::nullopt}},
      {"entries not an array", R"({"quote":"q","problem":"p","entries":"mara"})", {"q", "p", std::nullopt}},
      {"no quote", R"({"problem":"p"})", {std::nullopt, "p", std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(std::get<AiNote>(continuity_item_note(json::parse(c.item), entry_name_of)), c.note);
  }

  std::string thirteen = "[";
  for (int i = 0; i < 13; ++i) thirteen += R"({"quote":"q","problem":"p"},)";
  // This item without a problem also closes the array properly, since the loop leaves a trailing
  // comma. It comes after the cap of 12 is reached and is still counted, while the 13th good note
  // is not.
  thirteen += R"({"quote":"q"}])";
  const auto notes = parse_continuity_notes(thirteen, entry_name_of);
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->notes.size(), 12u);
  EXPECT_EQ(notes->dropped, 1u);
  EXPECT_FALSE(parse_continuity_notes(R"([{"quote":"q"}])", entry_name_of));
  EXPECT_TRUE(parse_continuity_notes("[]", entry_name_of)->notes.empty());
}

// Builds count distinct words, so words(3) is "w0 w1 w2".
std::string words(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += (i ? " w" : "w") + std::to_string(i);
  return text;
}

// Going through json escapes the line breaks that some cases put into the new text; pasted in raw
// they would make the reply invalid JSON.
std::string edit_json(const std::string& old_text, const std::string& new_text) {
  return json{{"old", old_text}, {"new", new_text}, {"why", "because"}}.dump();
}

TEST(ReplyReaders, EditList) {
  // Edits overlap when their old texts are the same words.
  const LastEditOverlaps same_old = [](const std::vector<AiEdit>& edits) {
    // The edit under test is the last in the list and is compared with those before it. Writing i
    // + 1 < size() leaves it out and also avoids the unsigned wrap of size() - 1 on an empty list.
    for (std::size_t i = 0; i + 1 < edits.size(); ++i) {
      if (edits[i].old_text == edits.back().old_text) return true;
    }
    return false;
  };
  struct Case {
    const char* what;
    std::vector<std::string> items;
    std::size_t kept;
    std::uint32_t dropped;
  };
  std::vector<std::string> thirteen;
  // Every old text differs, so the cap is what stops the 13th edit and not the overlap check.
  for (int i = 0; i < 13; ++i) thirteen.push_back(edit_json("old " + std::to_string(i), "new"));
  std::vector<std::string> thirteen_and_a_bad_one = thirteen;
  thirteen_and_a_bad_one.push_back(edit_json("x ~> y", "z"));
  const std::vector<Case> cases = {
      {"a good edit", {edit_json("grey sky", "gray sky")}, 1, 0},
      {"a line break in new", {edit_json("a", "b\nc"), edit_json("a", "b\rc")}, 0, 2},
      {"a token in old", {edit_json("a ~> b", "c"), edit_json("{==a==}", "c")}, 0, 2},
      {"a token in new", {edit_json("a", "{++b++}")}, 0, 1},
      {"31 words for 5 are too many", {edit_json(words(5), words(31))}, 0, 1},
      {"30 words for 5 are kept", {edit_json(words(5), words(30))}, 1, 0},
      {"an overlap with an accepted edit", {edit_json("a", "b"), edit_json("a", "c")}, 1, 1},
      {"the 13th good edit is ignored", thirteen, 12, 0},
      {"past the cap a bad edit still counts", thirteen_and_a_bad_one, 12, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string answer = "[";
    for (std::size_t i = 0; i < c.items.size(); ++i) answer += (i ? "," : "") + c.items[i];
    answer += "]";
    const auto edits = parse_edit_list(answer, same_old);
    ASSERT_TRUE(edits);
    EXPECT_EQ(edits->edits.size(), c.kept);
    EXPECT_EQ(edits->dropped, c.dropped);
  }
  const auto first = parse_edit_list(R"([{"old":"grey","new":"gray","why":"spelling"}])", same_old);
  EXPECT_EQ(std::get<AiEdit>(first->edits.at(0)), (AiEdit{"grey", "gray", "spelling"}));
  // An item of the wrong shape leaves no result, whereas the well-formed edits refused in the
  // table above still give a list, even with 0 kept.
  EXPECT_FALSE(parse_edit_list(R"([{"new":"x"}])", same_old));
}

TEST(ReplyReaders, CodexIdeas) {
  const std::vector<std::string> candidates = {"Mara Vell", "\xC3\x89lise", "Port Arden"};
  const EntryIdOf entry_id_of = [](std::string_view name) -> std::optional<std::string> {
    if (name == "Vell House" || name == "c9") return "c9";
    return std::nullopt;
  };
  // Names match despite case, outer spaces and composition, and the candidate's own spelling is
  // returned: E plus a combining accent plus LISE becomes the composed "Élise". The second Mara
  // Vell is a repeat, neither kept nor dropped, so seven items split into 3, 3 and 1. A Port Arden
  // refused for its entry does not block the later one.
  const auto ideas = parse_codex_candidates(
      R"([{"name":"  mara VELL ","kind":"character","of":"Vell House"},
          {"name":"E)" "\xCC\x81" R"(LISE","kind":"Character"},
          {"name":"Mara Vell","kind":"lore"},
          {"name":"Nobody","kind":"place"},
          {"name":"Port Arden","kind":"place","of":"Nowhere"},
          {"name":"Port Arden","kind":"place","of":""},
          {"name":"Bad","kind":"custom"}])",
      candidates, entry_id_of);
  ASSERT_TRUE(ideas);
  EXPECT_EQ(ideas->ideas, (std::vector<AiCodexIdea>{{"Mara Vell", CodexKind::Character, "c9"},
                                                    {"\xC3\x89lise", CodexKind::Character, std::nullopt},
                                                    {"Port Arden", CodexKind::Place, std::nullopt}}));
  EXPECT_EQ(ideas->dropped, 3u);  // the bad kind, the unknown name, the unknown entry

  std::vector<std::string> many;
  std::string answer = "[";
  for (int i = 0; i < 31; ++i) {
    many.push_back("Name " + std::to_string(i));
    answer += std::string(i ? "," : "") + R"({"name":"Name )" + std::to_string(i) + R"(","kind":"item"})";
  }
  answer += "]";
  const auto capped = parse_codex_candidates(answer, many, entry_id_of);
  EXPECT_EQ(capped->ideas.size(), 30u);
  EXPECT_EQ(capped->dropped, 0u);
}

TEST(ReplyReaders, PlacedNoteIsFound) {
  // When placed, the text has its whitespace collapsed and "<<}" split into "<< }", because the
  // raw token would end the comment early. The search must apply the same changes to find the note
  // again.
  const AiPlaceItem note = AiNote{" the sea ", "Too  calm\nhere <<} ok", std::nullopt};
  struct Case {
    const char* what;
    const char* text;
    bool found;
  };
  const std::vector<Case> cases = {
      {"placed", "By {==the sea==}{>>@ai: Too calm here << } ok<<} we", true},
      {"another note on the words", "By {==the sea==}{>>@ai: Other<<} we", false},
      {"not placed", "By the sea we", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ai_item_text_found(c.text, note), c.found);
  }
  EXPECT_TRUE(ai_item_text_found("{==x==}{>>@ai:<<}", AiNote{"x", " \n", std::nullopt}));
  // Without an anchor there is no marked passage to look for, so a position alone is never a
  // match; an edit is not matched either.
  EXPECT_FALSE(ai_item_text_found("{==x==}{>>@ai:<<}", AiNote{std::nullopt, "", 3}));
  EXPECT_FALSE(ai_item_text_found("x", AiEdit{"x", "y", ""}));
}

}  // namespace
}  // namespace vorin
