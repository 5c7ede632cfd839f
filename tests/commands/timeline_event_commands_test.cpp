// The timeline event commands through the dispatcher: what each writes into
// timeline.yaml, what survives of a hand-edited file, and the limits.

#include <cstdlib>

#include "commands/binder_session_fixture.hpp"

namespace vorin::test {
namespace {

using TimelineEvents = ProjectSession;
using nlohmann::json;

// Every file written reads back in a second YAML reader.
bool reads_in_second_reader(const std::filesystem::path& path) {
  // The YAML parser raises an error on text it cannot read, which makes Python exit with a status
  // other than 0. A machine without this Python or without ruamel.yaml gives false too, so the
  // test needs both installed.
  const std::string check =
      "/usr/bin/python3 -c \"import sys; from ruamel.yaml import YAML; YAML(typ='safe').load(open(sys.argv[1]))\" " +
      path.string();
  return std::system(check.c_str()) == 0;
}

// Scenes and codex dates share the snapshot's item list, so the events are picked out by their
// source. A refused answer is reported here and gives an empty array.
json events_of(const Answer& answer) {
  EXPECT_TRUE(answer.ok) << answer.json;
  json events = json::array();
  if (!answer.ok) return events;
  const json snapshot = json::parse(answer.json);
  for (const json& item : snapshot["items"])
    if (item["source"] == "event") events.push_back(item);
  return events;
}

// Follows one event through its whole life and compares the complete file text after the main
// steps, so a lost comment or a moved key shows up as well as a wrong value.
TEST_F(TimelineEvents, CreateUpdateDeleteRestore) {
  write_file(root() / "timeline.yaml",
             "# the off-page story\nevents: [] # none yet\nkept: 1\n");
  // The input is untidy on purpose: the title has spaces round it, and the participants hold a
  // blank and a repeat. One trimmed title and one Mara are stored.
  const Answer created = call("timeline_event_create", {{"event", {{"title", " Siege "}, {"when", "c. 5 March 1850"},
                                                                    {"participants", {"Mara", " ", "Mara"}}}}});
  const json made = events_of(created);
  ASSERT_EQ(made.size(), 1u) << created.json;
  ASSERT_EQ(made.size(), 1u);
  const std::string id = made[0]["id"];
  EXPECT_EQ(made[0]["when"], "~1850-03-05");
  // The mark for an approximate date is split in the file into a plain `when` and `circa: true`,
  // while the snapshot joins them again as "~1850-03-05". The empty list on the header turns into
  // indented items, and the comment beside it stays.
  EXPECT_EQ(file("timeline.yaml"), "# the off-page story\nevents: # none yet\n  - id: " + id +
                                       "\n    title: Siege\n    when: 1850-03-05\n    circa: true\n"
                                       "    participants:\n    - Mara\nkept: 1\n");
  // A hand comment and a key of the writer's own inside the block.
  std::string text = file("timeline.yaml");
  text.insert(text.find("    title:"), "    # checked against the letters\n    source: letters\n");
  write_file(root() / "timeline.yaml", text);
  const std::string before = file("timeline.yaml");
  // An empty patch must leave the bytes as they are, hand-written lines included.
  ASSERT_TRUE(call("timeline_event_update", {{"id", id}, {"patch", json::object()}}).ok);
  EXPECT_EQ(file("timeline.yaml"), before);
  // The patch names the end alone, so it is checked against the stored start: 1 March comes before
  // 5 March.
  EXPECT_EQ(call("timeline_event_update", {{"id", id}, {"patch", {{"when_end", "1850-03-01"}}}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: the end comes before the start"})"}));
  EXPECT_EQ(call("timeline_event_update", {{"id", id}, {"patch", {{"title", " "}}}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: an event needs a title"})"}));
  EXPECT_EQ(call("timeline_event_update", {{"id", "nope"}, {"patch", json::object()}}),
            (Answer{false, R"({"kind":"not_found","message":"not found: timeline event nope"})"}));
  const json updated =
      events_of(call("timeline_event_update", {{"id", id}, {"patch", {{"when_end", "1850-03-09"}, {"notes", "Rain"}}}}));
  EXPECT_EQ(updated[0]["when_end"], "1850-03-09");
  // New keys are added after the event's existing ones, and the hand-written comment and key stay
  // where they were.
  EXPECT_EQ(file("timeline.yaml"), "# the off-page story\nevents: # none yet\n  - id: " + id +
                                       "\n    # checked against the letters\n    source: letters\n"
                                       "    title: Siege\n    when: 1850-03-05\n    circa: true\n"
                                       "    participants:\n    - Mara\n    when_end: 1850-03-09\n"
                                       "    notes: Rain\nkept: 1\n");

  const std::string kept = file("timeline.yaml");
  EXPECT_TRUE(events_of(call("timeline_event_delete", {{"id", id}})).empty());
  // With its last event gone, the list goes back to the empty form on the header line, since a
  // bare `events:` would read as null in YAML.
  EXPECT_EQ(file("timeline.yaml"), "# the off-page story\nevents: [] # none yet\nkept: 1\n");
  EXPECT_EQ(events_of(call("timeline_event_restore", {{"id", id}})).size(), 1u);
  // Restoring brings back the event's own text, not a fresh rendering of its fields, so the
  // hand-written lines return with it.
  EXPECT_EQ(file("timeline.yaml"), kept);
  // A restore takes the event off the deleted list, so the same id cannot come back twice.
  EXPECT_EQ(call("timeline_event_restore", {{"id", id}}),
            (Answer{false, R"({"kind":"not_found","message":"not found: deleted timeline event )" + id + R"("})"}));

  EXPECT_TRUE(reads_in_second_reader(root() / "timeline.yaml"));
}

// Some valid YAML cannot be changed line by line and is written afresh. What is kept shrinks with
// the part rewritten: first the events section, then the whole file.
TEST_F(TimelineEvents, TextsTheInPlaceEditorDoesNotFollow) {
  // A flow list on the header: the events section alone is written again.
  write_file(root() / "timeline.yaml", "events: [{ id: e1, title: A, when: 1850 }] # hand-made\nother: 1\n");
  ASSERT_TRUE(call("timeline_event_update", {{"id", "e1"}, {"patch", {{"title", "B"}}}}).ok);
  // The year was a bare number in the hand-written text. Written again, it is quoted so that YAML
  // readers take it as text.
  EXPECT_EQ(file("timeline.yaml"), "events: # hand-made\n  - id: e1\n    title: B\n    when: '1850'\nother: 1\n");
  EXPECT_TRUE(reads_in_second_reader(root() / "timeline.yaml"));

  // A quoted key: the whole file is written; the deleted event still comes back.
  write_file(root() / "timeline.yaml", "\"events\":\n  - id: e1 # first\n    title: A\n    when: 1850\nother: 1\n");
  ASSERT_TRUE(call("timeline_event_delete", {{"id", "e1"}}).ok);
  EXPECT_EQ(file("timeline.yaml"), "events: []\nother: 1\n");
  EXPECT_TRUE(reads_in_second_reader(root() / "timeline.yaml"));
  ASSERT_TRUE(call("timeline_event_restore", {{"id", "e1"}}).ok);
  // The deletion rewrote the file, so the event returns from its fields: the comment "# first" and
  // the quotes round the key are gone, but id, title and date are intact.
  EXPECT_EQ(file("timeline.yaml"), "events:\n  - id: e1\n    title: A\n    when: '1850'\nother: 1\n");
  EXPECT_TRUE(reads_in_second_reader(root() / "timeline.yaml"));
}

// Tests the two limits at their edges, the number of events in the file and the number of
// deletions remembered, and then a file that does not parse.
TEST_F(TimelineEvents, LimitsAndTheDeletedList) {
  std::string text = "events:\n";
  // 4,999 events leave room for exactly one more: the first create brings the file to 5,000 and
  // the second is refused.
  for (int i = 0; i < 4999; ++i) text += "  - { id: e" + std::to_string(i) + ", title: E, when: 1850 }\n";
  write_file(root() / "timeline.yaml", text);
  ASSERT_TRUE(call("timeline_event_create", {{"event", {{"title", "Last"}, {"when", "1850"}}}}).ok);
  EXPECT_EQ(call("timeline_event_create", {{"event", {{"title", "One more"}, {"when", "1850"}}}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: timeline.yaml is full"})"}));
  // Thirty-one deletions, e0 to e30, are one more than the list of deleted events holds. The
  // oldest, e0, drops out, and e1 is then the oldest that can still come back.
  for (int i = 0; i < 31; ++i) ASSERT_TRUE(call("timeline_event_delete", {{"id", "e" + std::to_string(i)}}).ok);
  EXPECT_FALSE(call("timeline_event_restore", {{"id", "e0"}}).ok);
  ASSERT_TRUE(call("timeline_event_restore", {{"id", "e1"}}).ok);
  // The event returns ahead of e31, its old place, and in its one-line form.
  EXPECT_TRUE(file("timeline.yaml").starts_with("events:\n  - { id: e1, title: E, when: 1850 }\n"));

  write_file(root() / "timeline.yaml", "events: [\n");
  // A file that does not parse is not overwritten, since that would lose whatever the writer had
  // in it. The create is refused and the text stays.
  const Answer broken = call("timeline_event_create", {{"event", {{"title", "X"}, {"when", "1850"}}}});
  EXPECT_FALSE(broken.ok);
  EXPECT_NE(broken.json.find("fix it by hand before adding events"), std::string::npos);
  EXPECT_EQ(file("timeline.yaml"), "events: [\n");
  // Reading is more forgiving than writing: the snapshot still answers and carries the problem as
  // a warning.
  const json snap = json::parse(call("timeline_snapshot").json);
  EXPECT_TRUE(snap["warnings"][0].get<std::string>().starts_with("timeline.yaml could not be read ("));
}

}  // namespace
}  // namespace vorin::test
