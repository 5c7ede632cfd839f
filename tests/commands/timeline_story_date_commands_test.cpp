// The story-date commands through the dispatcher: what a scene's and a codex
// entry's front matter hold after each patch, and the patches refused.

#include "commands/binder_session_fixture.hpp"

namespace vorin::test {
namespace {

using StoryDates = ProjectSession;
using nlohmann::json;

// As these helpers return values, a refused answer is recorded with EXPECT and an empty object is
// returned in its place.
json snapshot_of(const Answer& answer) {
  EXPECT_TRUE(answer.ok) << answer.json;
  return json::parse(answer.ok ? answer.json : "{}");
}

// Gives null when no item has the id. Looking up a key in that null gives null again, so a missing
// scene fails the comparison instead of ending the test with an exception.
json item_of(const json& snapshot, const std::string& id) {
  for (const json& item : snapshot["items"])
    if (item["id"] == id) return item;
  return nullptr;
}

// The message is placed in the JSON text as it is, so it must not contain quotes or backslashes.
std::string refused(const std::string& message) {
  return R"({"kind":"invalid","message":"invalid request: )" + message + R"("})";
}

// Patches one scene step by step and reads its file after the main steps. Later patches depend on
// the dates left by earlier ones.
TEST_F(StoryDates, SceneStartEndAndTheKeysBesideThem) {
  const std::string folder = create("folder", {{"parent", root_id_}, {"kind", "folder"}, {"title", "Ch"}});
  const std::string scene = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene"}});
  const std::string gone = create("gone", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Gone"}});
  // The trashed scene, the folder and the codex entry serve further down as ids that exist but are
  // not scenes in the manuscript.
  ASSERT_TRUE(call("node_trash", {{"id", gone}}).ok);
  const json entry = json::parse(call("codex_create", {{"kind", "character"}, {"title", "Mara"},
                                                       {"aliases", json::array()}}).json);
  const std::string path = "manuscript/Scene.md";
  auto set = [&](const json& patch) { return call("timeline_scene_set", {{"id", scene}, {"patch", patch}}); };

  // An approximate start writes its stored form, the display and the sort key.
  const json dated = snapshot_of(set({{"when", "c. 5 March 1850"}}));
  EXPECT_EQ(item_of(dated, "{scene}")["when"], "~1850-03-05");
  // One date makes three keys: `when` keeps the "~", `story_date` is the text for display, and
  // `story_sort` is the bare date without the mark. The file holds the scene's real id, where
  // answers show "{scene}".
  EXPECT_EQ(file(path), "---\nid: " + scene + "\ntitle: Scene\nmeta:\n  story_date: c. 5 Mar 1850\n"
                        "  story_sort: 1850-03-05\n  when: ~1850-03-05\n---\n");
  // The texts are trimmed, and blank or repeated participants are dropped. The end is stored
  // without its "~", as 1850-03-07.
  ASSERT_TRUE(set({{"when_end", "~7 March 1850"}, {"is_memory", true},
                   {"participants", {"", " Mara ", "Mara"}}, {"plotlines", {"main"}},
                   {"location", " The cape "}, {"synopsis", " Rain. "}}).ok);
  const std::string full = file(path);
  EXPECT_NE(full.find("  when_end: 1850-03-07\n"), std::string::npos) << full;
  EXPECT_NE(full.find("  is_memory: true\n"), std::string::npos) << full;
  EXPECT_NE(full.find("  location: The cape\n"), std::string::npos) << full;
  EXPECT_NE(full.find("synopsis: Rain.\n"), std::string::npos) << full;
  const json item = item_of(snapshot_of(call("timeline_snapshot")), "{scene}");
  // The participant is stored as a name, and the snapshot ties it to the codex entry of that
  // title.
  EXPECT_EQ(item["cast"][0]["entry"], entry["id"]);
  EXPECT_EQ(item["cast"].size(), 1u);
  EXPECT_EQ(item["is_memory"], true);

  // An empty patch, and one that repeats what is there, write nothing.
  ASSERT_TRUE(set(json::object()).ok);
  ASSERT_TRUE(set({{"location", "The cape"}}).ok);
  EXPECT_EQ(file(path), full);

  struct Refusal {
    std::string id;
    json patch;
    std::string message;
  };
  // The first two rows check either end of the range against the stored other one: the scene runs
  // from 5 to 7 March, so an end on 1 March and a start on 9 March both fail. The rows after them
  // cover unreadable and overlong text, and ids that are not manuscript scenes.
  const Refusal refusals[] = {
      {scene, {{"when_end", "1850-03-01"}}, "the end comes before the start"},
      {scene, {{"when", "9 March 1850"}}, "the end comes before the start"},
      {scene, {{"when", "hello"}}, "date: unrecognised word: hello"},
      {scene, {{"location", std::string(4001, 'x')}}, "that text is too long"},
      {scene, {{"synopsis", std::string(4001, 'x')}}, "that text is too long"},
      {folder, {{"when", "1850"}}, "{folder} is not a scene in the manuscript"},
      {gone, {{"when", "1850"}}, "{gone} is not a scene in the manuscript"},
      {entry["id"], {{"when", "1850"}}, entry["id"].get<std::string>() + " is not a scene in the manuscript"},
  };
  for (const Refusal& r : refusals) {
    Answer answer = call("timeline_scene_set", {{"id", r.id}, {"patch", r.patch}});
    EXPECT_FALSE(answer.ok) << r.patch.dump();
    EXPECT_EQ(json::parse(answer.json)["message"], json::parse(refused(r.message))["message"]) << r.patch.dump();
  }
  // A refused patch writes nothing, so after the whole table the file is still the same.
  EXPECT_EQ(file(path), full);

  // Moving the start with its end, then clearing the start, which takes the
  // end and both derived keys with it.
  ASSERT_TRUE(set({{"when", "6 March 1850"}, {"when_end", "8 March 1850"}}).ok);
  EXPECT_EQ(item_of(snapshot_of(call("timeline_snapshot")), "{scene}")["when_end"], "1850-03-08");
  // Shows the forms that remove a key: null, false, an empty list and blank text. `plotlines` is
  // not named in the patch and therefore stays.
  ASSERT_TRUE(set({{"when", nullptr}, {"is_memory", false}, {"participants", json::array()},
                   {"location", " "}, {"synopsis", nullptr}}).ok);
  const std::string cleared = file(path);
  for (const char* key : {"when", "story_date", "story_sort", "is_memory", "participants", "location", "synopsis"})
    EXPECT_EQ(cleared.find(std::string(key) + ":"), std::string::npos) << key << " in " << cleared;
  EXPECT_NE(cleared.find("plotlines"), std::string::npos);
  // An end cannot stand alone, so it is refused now that the start has been cleared.
  EXPECT_EQ(set({{"when_end", "1850"}}), (Answer{false, refused("set the start before the end")}));
}

TEST_F(StoryDates, BirthsDeathsAndDateRanges) {
  // The path is filled in by the test, so that the entry's file can be read later through the same
  // object as its id.
  auto made = [&](const std::string& kind, const std::string& title, const std::string& path) {
    json entry = json::parse(call("codex_create", {{"kind", kind}, {"title", title}, {"aliases", json::array()}}).json);
    entry["path"] = path;
    return entry;
  };
  const json mara = made("character", "Mara", "codex/characters/Mara.md");
  const json cape = made("place", "Cape", "codex/places/Cape.md");
  auto set = [&](const json& who, const json& patch) {
    return call("timeline_codex_set", {{"id", who["id"]}, {"patch", patch}});
  };
  const json snap = snapshot_of(set(mara, {{"born", "c. 1800"}, {"died", "1850"}}));
  ASSERT_EQ(snap["lives"].size(), 1u);
  EXPECT_EQ(snap["lives"][0]["born_when"], "~1800");
  EXPECT_EQ(snap["lives"][0]["died_when"], "1850");
  const std::string mara_text = file(mara["path"]);
  EXPECT_NE(mara_text.find("  born: ~1800\n"), std::string::npos) << mara_text;
  ASSERT_TRUE(set(cape, {{"date", "1700"}, {"date_end", "1720"}}).ok);
  // A codex date is an item of its own, with the entry's id and ":date" as its id.
  EXPECT_EQ(item_of(snapshot_of(call("timeline_snapshot")), cape["id"].get<std::string>() + ":date")["when_end"],
            "1720");

  struct Refusal {
    json who;
    json patch;
    std::string message;
  };
  // A place may not name `born` or `died` at all, even to clear them with null. The other dates
  // are checked against stored values: 1699 against the start 1700, 1799 against the birth about
  // 1800, and 1851 against the death in 1850.
  const Refusal refusals[] = {
      {cape, {{"born", "1700"}}, "only characters are born and die"},
      {cape, {{"died", nullptr}}, "only characters are born and die"},
      {cape, {{"date_end", "1699"}}, "the end comes before the start"},
      {mara, {{"died", "1799"}}, "death comes before birth"},
      {mara, {{"born", "1851"}}, "death comes before birth"},
      {mara, {{"date", "someday"}}, "date: unrecognised word: someday"},
  };
  const std::string cape_text = file(cape["path"]);
  for (const Refusal& r : refusals)
    EXPECT_EQ(set(r.who, r.patch), (Answer{false, refused(r.message)})) << r.patch.dump();
  EXPECT_EQ(file(mara["path"]), mara_text);
  EXPECT_EQ(file(cape["path"]), cape_text);
  EXPECT_EQ(call("timeline_codex_set", {{"id", "nope"}, {"patch", {{"date", "1700"}}}}),
            (Answer{false, R"({"kind":"not_found","message":"not found: codex entry nope"})"}));

  // Removing the death lets the birth move past it; blank removes a key.
  ASSERT_TRUE(set(mara, {{"died", nullptr}, {"born", "1851"}}).ok);
  // With the death removed just before and the birth blanked here, no life dates are left, and the
  // character no longer appears under `lives`.
  ASSERT_TRUE(set(mara, {{"born", " "}}).ok);
  EXPECT_EQ(file(mara["path"]).find("born:"), std::string::npos);
  EXPECT_TRUE(snapshot_of(call("timeline_snapshot"))["lives"].empty());
}

// The general metadata command can change `when`, `when_end`, `story_date` or `story_sort` by
// itself, and the others must follow. The cases show which field leads, and when a neighbour is
// moved, kept or removed.
TEST_F(StoryDates, MetadataPatchKeepsTheFourFieldsConsistent) {
  const std::string scene = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene"}});
  auto meta_of = [&](const json& meta_patch) {
    const Answer answer = call("doc_set_meta", {{"id", scene}, {"patch", {{"meta", meta_patch}}}});
    EXPECT_TRUE(answer.ok) << answer.json;
    return json::parse(answer.ok ? answer.json : "{}")["meta"];
  };
  // Starting with the timeline command makes `story_date` and `story_sort` derived values, which
  // may be rewritten later. The end lies 19 hours and 30 minutes after the start.
  ASSERT_TRUE(call("timeline_scene_set",
                   {{"id", scene}, {"patch", {{"when", "c. 5 March 1850 14:00"}, {"when_end", "6 March 1850 09:30"}}}})
                  .ok);
  struct Case {
    const char* what;
    json patch;
    json expected;  // the four fields after the patch
  };
  // The cases run in order on one scene, each from the state the last one left. In the first, the
  // end keeps its distance: 10 January 15:00 plus 19 hours 30 minutes is 11 January 10:30. In the
  // second, the start moves two days and loses its time, so the end moves two days and keeps
  // 10:30. In the fourth, the end stays 346 days after the start.
  const Case cases[] = {
      {"a new sort key moves the start, its derived date and the end (the circa mark stays)",
       {{"story_sort", "1851-01-10T15:00"}},
       {{"when", "~1851-01-10T15:00"}, {"when_end", "1851-01-11T10:30"}, {"story_date", "c. 10 Jan 1851, 15:00"},
        {"story_sort", "1851-01-10T15:00"}}},
      {"a date text moves the start and writes its sort key; a start without time moves the end by days",
       {{"story_date", "12 January 1851"}},
       {{"when", "1851-01-12"}, {"when_end", "1851-01-13T10:30"}, {"story_date", "12 January 1851"},
        {"story_sort", "1851-01-12"}}},
      {"a date named with `when` is stored as given",
       {{"when", "1850-02-01"}, {"story_sort", "nonsense"}},
       {{"when", "1850-02-01"}, {"when_end", "1851-01-13T10:30"}, {"story_date", "12 January 1851"},
        {"story_sort", "nonsense"}}},
      {"a sort key before year 1 reads back as its day; a date written by hand stays",
       {{"story_sort", "0000.0999999980000"}},
       {{"when", "-0054-03-30"}, {"when_end", "-0053-03-11T10:30"}, {"story_date", "12 January 1851"},
        {"story_sort", "0000.0999999980000"}}},
      {"a sort key past the supported days writes no date", {{"story_sort", "0000.0000000000000"}},
       {{"when", nullptr}, {"when_end", nullptr}, {"story_date", "12 January 1851"},
        {"story_sort", "0000.0000000000000"}}},
  };
  for (const Case& c : cases) {
    const json meta = meta_of(c.patch);
    // A missing field and a null one count as the same, so null in the table means that the patch
    // removed the field.
    for (const auto& [key, value] : c.expected.items())
      EXPECT_EQ(meta.contains(key) ? meta[key] : json(nullptr), value) << c.what << ": " << key;
  }

  // A start that gains a time of day can leave the moved end before it: the end goes.
  ASSERT_TRUE(call("timeline_scene_set",
                   {{"id", scene}, {"patch", {{"when", "5 March 1850"}, {"when_end", "5 March 1850 09:00"}}}})
                  .ok);
  // The old start has no time, so the end moves by 311 whole days, from 5 March to 10 January at
  // 09:00. That is before the new start at 15:00, and an end before its start is not kept.
  const json timed = meta_of({{"story_sort", "1851-01-10T15:00"}});
  EXPECT_EQ(timed["when"], "1851-01-10T15:00");
  EXPECT_EQ(timed["story_date"], "10 Jan 1851, 15:00");
  EXPECT_FALSE(timed.contains("when_end"));

  // A derived date goes with a sort key that does not read, and the end with it.
  ASSERT_TRUE(call("timeline_scene_set", {{"id", scene}, {"patch", {{"when", "1850"}, {"when_end", "1851"}}}}).ok);
  // Here `story_date` was derived from the start, so it goes too; in the table above it was
  // written by hand and stayed. The unreadable sort key itself is stored as given.
  const json cleared = meta_of({{"story_sort", "not a key"}});
  for (const char* key : {"when", "when_end", "story_date"}) EXPECT_FALSE(cleared.contains(key)) << key;
  EXPECT_EQ(cleared["story_sort"], "not a key");
}

}  // namespace
}  // namespace vorin::test
