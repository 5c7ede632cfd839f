// The timeline and calendar commands through the dispatcher: the snapshot of
// dated scenes and codex dates, reading and composing dates, the calendar
// sheet's commands and the calendar settings in the project file.

#include "commands/binder_session_fixture.hpp"

namespace vorin::test {
namespace {

using TimelineCommands = ProjectSession;
using nlohmann::json;
using ojson = nlohmann::ordered_json;

// Answers keep their key order.
ojson ok_json(const Answer& answer) {
  // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
  // value. A refused answer is printed and stands in as an empty object, so parsing does not hide
  // the first failure.
  EXPECT_TRUE(answer.ok) << answer.json;
  return ojson::parse(answer.ok ? answer.json : "{}");
}

// Scenes lie on both sides of a character's death to test ages, cast and warnings together. Ids
// made with create() come back in answers as their label in braces, such as "{a}", while the codex
// entry keeps its real id; that is why both forms are used as keys below.
TEST_F(TimelineCommands, ScenesCharactersAndContinuity) {
  const std::string one = create("one", {{"parent", root_id_}, {"kind", "folder"}, {"title", "One"}});
  const std::string two = create("two", {{"parent", root_id_}, {"kind", "folder"}, {"title", "Two"}});
  const std::string a = create("a", {{"parent", one}, {"kind", "doc"}, {"title", "A"}});
  const std::string b = create("b", {{"parent", one}, {"kind", "doc"}, {"title", "B"}});
  const std::string c = create("c", {{"parent", two}, {"kind", "doc"}, {"title", "C"}});
  const ojson mara = ok_json(call("codex_create", {{"kind", "character"}, {"title", "Mara"}, {"aliases", json::array()}}));
  const std::string mara_id = mara["id"];
  // The death is known to the year alone, so it counts as running to the end of 1850. Scene A on
  // 31 December is still within it, and scene B a day later is the first one after it.
  ASSERT_TRUE(call("doc_set_meta", {{"id", mara_id}, {"patch", {{"meta", {{"born", "1800"}, {"died", "1850"}}}}}}).ok);
  ASSERT_TRUE(call("doc_set_meta", {{"id", a}, {"patch", {{"meta", {{"when", "1850-12-31"}, {"pov", "mara"}}}}}}).ok);
  // Names match codex entries without regard to case. The point of view "Mara", the participant
  // "mara" and the entry's id are one person, so the cast holds two members: her and Tom, who has
  // no entry.
  ASSERT_TRUE(call("doc_set_meta", {{"id", b},
                                    {"patch", {{"meta", {{"when", "1851-01-01"},
                                                         {"pov", "Mara"},
                                                         {"participants", {"mara", mara_id, "Tom"}}}}}}})
                  .ok);
  // A `when` that does not read is still stored by this command. The snapshot reports it later, as
  // an unscheduled scene and as a warning.
  ASSERT_TRUE(call("doc_set_meta", {{"id", c}, {"patch", {{"meta", {{"when", "no date at all"}}}}}}).ok);

  const ojson snap = ok_json(call("timeline_snapshot", json::object()));
  // The codex count is of dates, not of entries: Mara's birth and death make two.
  EXPECT_EQ(snap["counts"].dump(), R"({"scenes":2,"events":0,"codex":2,"unscheduled":1})");
  ASSERT_EQ(snap["unscheduled"].size(), 1u);
  // The order runs on through the whole manuscript, while the scene number starts again in each
  // chapter. C is third overall but first in chapter 2, and it keeps that place without a date.
  EXPECT_EQ(snap["unscheduled"][0]["manuscript"].dump(), R"({"order":3,"chapter":2,"scene":1})");
  std::map<std::string, ojson> items;
  for (const ojson& item : snap["items"]) items[item["id"]] = item;
  EXPECT_EQ(items["{a}"]["manuscript"].dump(), R"({"order":1,"chapter":1,"scene":1})");
  EXPECT_EQ(items["{b}"]["manuscript"].dump(), R"({"order":2,"chapter":1,"scene":2})");
  EXPECT_EQ(items["{a}"]["cast"].dump(), R"([{"entry":")" + mara_id + R"(","name":"Mara","age":50,"issue":null}])");
  ASSERT_EQ(items["{b}"]["cast"].size(), 2u);
  // The age is still counted after death: 1851 less 1800 gives 51, and the issue beside it marks
  // the conflict.
  EXPECT_EQ(items["{b}"]["cast"][0]["age"], 51);
  EXPECT_EQ(items["{b}"]["cast"][0]["issue"], "after_death");
  EXPECT_EQ(items["{b}"]["cast"][1].dump(), R"({"entry":null,"name":"Tom","age":null,"issue":null})");
  // The days count from the last day the death could fall on: 31 December 1850 to 1 January 1851
  // is one day.
  EXPECT_EQ(snap["issues"].dump(),
            R"([{"item":"{b}","entry":")" + mara_id + R"(","name":"Mara","kind":"after_death","days":1}])");
  EXPECT_EQ(items["{b}"]["display_long"], "Wed, 1 Jan 1851");
  EXPECT_EQ(items[mara_id + ":born"]["source"], "codex");
  EXPECT_EQ(snap["lives"][0]["born_when"], "1800");
  ASSERT_EQ(snap["warnings"].size(), 1u);
  EXPECT_TRUE(snap["warnings"][0].get<std::string>().ends_with(": `when` could not be read"));
  // The year marks begin with the earliest date of any source, here the birth, and not with the
  // first scene.
  EXPECT_EQ(snap["years"][0]["label"], "1800");

  // Indonesian labels once asked for, also for later snapshots asked without a language.
  EXPECT_EQ(ok_json(call("timeline_snapshot", {{"lang", "id-ID"}}))["lives"][0]["born_display"], "1800");
  const ojson again = ok_json(call("timeline_snapshot", json::object()));
  for (const ojson& item : again["items"])
    if (item["id"] == "{b}") EXPECT_EQ(item["display_long"], "Rab, 1 Jan 1851");
}

// Month marks stand for every year a month-precise scene runs through, not only the year
// it starts in; a day-precise scene of one year gives that year's months alone.
TEST_F(TimelineCommands, MonthMarksCoverTheYearsASpanRunsThrough) {
  const std::string a = create("a", {{"parent", root_id_}, {"kind", "doc"}, {"title", "A"}});
  const std::string b = create("b", {{"parent", root_id_}, {"kind", "doc"}, {"title", "B"}});
  ASSERT_TRUE(call("doc_set_meta", {{"id", a}, {"patch", {{"meta", {{"when", "1850-03-05"}, {"when_end", "1852-02-01"}}}}}}).ok);
  ASSERT_TRUE(call("doc_set_meta", {{"id", b}, {"patch", {{"meta", {{"when", "1860-07-01"}}}}}}).ok);
  const ojson snap = ok_json(call("timeline_snapshot", json::object()));
  std::vector<std::string> starts;
  for (const ojson& mark : snap["months"]) starts.push_back(mark["label"]);
  // Scene A touches 1850, 1851 and 1852 and scene B touches 1860, so four years of twelve marks
  // make 48. The years between 1852 and 1860 get none. Indexes 0, 12, 24 and 36 are therefore the
  // four Januaries.
  ASSERT_EQ(starts.size(), 48u) << snap["months"].dump();
  EXPECT_EQ(starts.front(), "Jan");
  EXPECT_EQ(starts.back(), "Dec");
  // 1850, 1851, 1852, then 1860: the marks rise through the years.
  EXPECT_EQ(snap["months"][24]["day"].get<std::int64_t>() - snap["months"][12]["day"].get<std::int64_t>(), 365);
  // Index 35 is December 1852 and index 36 is January 1860. They lie 2,587 days apart, above the
  // 2,555 asked for, which shows that the empty years are skipped.
  EXPECT_GT(snap["months"][36]["day"].get<std::int64_t>() - snap["months"][35]["day"].get<std::int64_t>(), 365 * 7);
}

// Covers the ways a date passes between text, parts and display: free text is parsed, separate
// fields are composed, and stored dates are formatted in a calendar given with the call.
TEST_F(TimelineCommands, ParseComposeAndFormat) {
  const ojson parsed = ok_json(call("timeline_parse", {{"text", "c. 5 March 1850 14:30"}}));
  // Day numbers count 0001-01-01 as day 1: 1,849 full years give 675,333 days, and 5 March is the
  // 64th day of 1850, which makes 675,397. Minute 870 is 14 × 60 + 30. The circa mark is stored as
  // "~" in `when` and left out of the sort key.
  EXPECT_EQ(parsed.dump(),
            R"({"when":"~1850-03-05T14:30","start":{"day":675397,"minute":870,"precision":"minute","circa":true},)"
            R"("display":"c. 5 Mar 1850, 14:30","display_long":"Tue, c. 5 Mar 1850, 14:30","secondary":null,)"
            R"("sort_key":"1850-03-05T14:30"})");
  EXPECT_EQ(call("timeline_parse", {{"text", "hello"}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: date: unrecognised word: hello"})"}));
  const ojson composed =
      ok_json(call("timeline_compose", {{"input", {{"year", 1850}, {"month", 3}, {"day", 5}, {"minute", 870}}}}));
  EXPECT_EQ(composed["when"], "1850-03-05T14:30");
  EXPECT_EQ(composed["display"], "5 Mar 1850, 14:30");
  struct Case {
    json input;
    std::string message;
  };
  // Each row breaks one rule and expects its own message. Minutes run from 0 to 1439, so 1440 is
  // the first value past the day, and a time without a day is refused rather than completed.
  for (const Case& k : std::vector<Case>{
           {{{"year", 1850}, {"month", 3}, {"day", 5}, {"minute", 1440}}, "invalid request: date: that time is past the end of the day"},
           {{{"year", 1850}, {"month", 3}, {"minute", 10}}, "invalid request: date: a time needs a full date"},
           {{{"era", "Before Christ"}, {"year", 44}}, "invalid request: date: unknown era: Before Christ"},
           {{{"year", 1850}, {"month", 2}, {"day", 30}}, "invalid request: date: that day is not in the calendar"}}) {
    const Answer answer = call("timeline_compose", {{"input", k.input}});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(json::parse(answer.json)["message"], k.message) << k.input.dump();
  }
  // Stored years have a year zero, which is 1 BC, so 44 BC is 1 - 44 = -43. The era is also found
  // when written in lower case.
  EXPECT_EQ(ok_json(call("timeline_compose", {{"input", {{"era", "bc"}, {"year", 44}}}}))["when"], "-0043");

  const ojson presets = ok_json(call("timeline_presets"));
  ASSERT_EQ(presets.size(), 3u);
  EXPECT_EQ(presets[2]["name"], "Reckoning of Aster");
  // A preset can be handed back unchanged as the `custom` part of a calendar. It goes through text
  // because the answer is an ordered_json and the arguments are plain json.
  const json aster = {{"system", "custom"}, {"custom", json::parse(presets[2].dump())}};
  // 0000-12-31 is the day before the custom calendar's first day, so it falls on the last day of
  // the year before, in the era that counts backwards. An unreadable date gives an empty text
  // instead of failing the call, which keeps the answers in step with the dates sent.
  EXPECT_EQ(call("timeline_format", {{"calendar", aster}, {"whens", {"0001-01-01", "0000-12-31", "nope"}}}),
            (Answer{true, R"(["1 Frostmoon 1 AR","6 Hollowtide 1 BR",""])"}));
  // A bad calendar refuses the whole call, unlike a bad date in the list. The anchor must already
  // be in stored form; free text is not parsed for it.
  EXPECT_EQ(call("timeline_format", {{"calendar", {{"system", "relative"}, {"anchor", "1 January"}}}, {"whens", {"1850"}}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: calendar: not a canonical date: 1 January"})"}));
}

// Each successful set replaces both calendar blocks of the project file, and the later commands
// use the new calendar at once. The steps build on one another, from the untouched file through
// relative and custom calendars and back to the same bytes.
TEST_F(TimelineCommands, CalendarSettingsInTheProjectFile) {
  const std::string before = file("vorin.yaml");
  const ojson set = ok_json(call("timeline_calendar_set", {{"calendar", {{"system", "relative"}, {"anchor", "2024-01-01"}}},
                                                          {"secondary", {{"system", "hebrew"}}}}));
  EXPECT_EQ(set["calendar"].dump(), R"({"system":"relative","anchor":"2024-01-01","custom":null})");
  const std::string text = file("vorin.yaml");
  EXPECT_NE(text.find("calendar:\n  system: relative\n  anchor: 2024-01-01\n"), std::string::npos) << text;
  EXPECT_NE(text.find("secondary_calendar:\n  system: hebrew\n"), std::string::npos) << text;
  // The anchor itself is Day 1, so Day 3 is two days after 2024-01-01. The text is read and
  // displayed in the project's calendar, while `when` stays a Gregorian date.
  const ojson parsed = ok_json(call("timeline_parse", {{"text", "Day 3"}}));
  EXPECT_EQ(parsed["when"], "2024-01-03");
  EXPECT_EQ(parsed["display"], "Day 3");

  EXPECT_EQ(call("timeline_calendar_set", {{"calendar", {{"system", "custom"}}}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: calendar: a custom calendar needs its months"})"}));
  // The main calendar is valid here and the second is not. Both must pass before either is
  // written, which the unchanged file below confirms.
  EXPECT_EQ(call("timeline_calendar_set", {{"calendar", {{"system", "gregorian"}}}, {"secondary", {{"system", "custom"}}}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: second calendar: a custom calendar needs its months"})"}));
  EXPECT_EQ(file("vorin.yaml"), text);

  const ojson presets = ok_json(call("timeline_presets"));
  // No second calendar is named in this call, and that removes the stored Hebrew one instead of
  // keeping it.
  ASSERT_TRUE(call("timeline_calendar_set", {{"calendar", {{"system", "custom"}, {"custom", json::parse(presets[2].dump())}}}}).ok);
  const std::string custom = file("vorin.yaml");
  EXPECT_NE(custom.find("    - { name: Before Rising, abbr: BR, start_year: 0, negative: true }\n"), std::string::npos)
      << custom;
  EXPECT_NE(custom.find("  weekdays: [Moonday, Emberday, Tideday, Starday, Restday]"), std::string::npos);
  EXPECT_EQ(custom.find("secondary_calendar"), std::string::npos);
  // The snapshot takes its month names from the calendar just set; a Gregorian one would give
  // twelve.
  EXPECT_EQ(ok_json(call("timeline_snapshot", json::object()))["month_names"].size(), 11u);

  // The plain Gregorian calendar is the default and is stored as no block at all, so the file
  // returns to exactly its first text.
  ASSERT_TRUE(call("timeline_calendar_set", {{"calendar", {{"system", "gregorian"}}}}).ok);
  EXPECT_EQ(file("vorin.yaml"), before);
}

// Setting a calendar edits the values that changed and leaves the writer's comments, extra keys
// and layout alone. The block mixes a flow item and an indented item because the two are edited in
// different ways.
TEST_F(TimelineCommands, ACalendarBlockWrittenByHandKeepsItsLines) {
  std::string text = file("vorin.yaml");
  text += "calendar: # the world's own\n"
          "  system: custom # chosen early\n"
          "  source: the atlas\n"
          "  custom:\n"
          "    name: Aster\n"
          "    epoch: 0001-01-01\n"
          "    hours_per_day: 24\n"
          "    months:\n"
          "      # the cold months\n"
          "      - { name: Frostmoon, days: 30, colour: white }\n"
          "      - name: Thawmoon\n"
          "        days: 30 # short\n"
          "        mood: grey\n";
  write_file(root() / "vorin.yaml", text);
  // The file was written past the open project, so it is closed and opened again to have the
  // session start from the new text.
  ASSERT_TRUE(call("project_close").ok);
  ASSERT_TRUE(call("project_open", {{"path", root().string()}}).ok);
  // The months keep their names and change their lengths alone. Nothing is said of `source`,
  // `colour` or `mood`, so these keys can survive only if the writer merges into the text.
  const json custom = {{"name", "Aster"},
                       {"epoch", "0001-01-01"},
                       {"hours_per_day", 24},
                       {"months", {{{"name", "Frostmoon"}, {"days", 31}}, {{"name", "Thawmoon"}, {"days", 29}}}}};
  ASSERT_TRUE(call("timeline_calendar_set", {{"calendar", {{"system", "custom"}, {"custom", custom}}},
                                             {"secondary", {{"system", "hebrew"}}}})
                  .ok);
  std::string expected = text;
  // The 23 characters replaced are exactly "days: 30, colour: white". The flow item is written
  // again as a whole, which puts quotes round the extra value but does not drop it.
  expected.replace(expected.find("days: 30, colour: white"), 23, R"(days: 31, colour: "white")");
  // Eight characters cover "days: 30" and leave the comment after it. In the indented item the
  // number alone changes.
  expected.replace(expected.find("days: 30 # short"), 8, "days: 29");
  expected += "secondary_calendar:\n  system: hebrew\n";
  EXPECT_EQ(file("vorin.yaml"), expected);
  EXPECT_EQ(ok_json(call("timeline_snapshot", json::object()))["warnings"].size(), 0u);

  // The Gregorian calendar with a Hebrew second one: only the second block stays.
  ASSERT_TRUE(call("timeline_calendar_set", {{"calendar", {{"system", "gregorian"}}}, {"secondary", {{"system", "hebrew"}}}}).ok);
  EXPECT_TRUE(file("vorin.yaml").ends_with("statuses: [todo, draft, revised, done]\nsecondary_calendar:\n  system: hebrew\n"))
      << file("vorin.yaml");
  // Back to the plain Gregorian calendar: both blocks go.
  ASSERT_TRUE(call("timeline_calendar_set", {{"calendar", {{"system", "gregorian"}}}}).ok);
  EXPECT_EQ(file("vorin.yaml").find("calendar"), std::string::npos);
}

}  // namespace
}  // namespace vorin::test
