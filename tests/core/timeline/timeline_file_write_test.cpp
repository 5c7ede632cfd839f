/*
 * Checks two ways of putting events into a timeline's YAML text. merge_timeline_yaml edits only
 * the block of the changed event and gives nothing when it can't do so, while rewrite_events_list
 * writes the whole events section anew and leaves the text around it. Both tests compare exact
 * texts, then hand each one produced to an independent YAML reader.
 */
#include "core/timeline/timeline_file_write.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// Sets only these three fields; a test adds others, such as `when_end`, when a case needs them.
TimelineEvent event(std::string id, std::string title, std::string when) {
  TimelineEvent e;
  e.id = std::move(id);
  e.title = std::move(title);
  e.when = std::move(when);
  return e;
}

// Every text the editor writes reads in a second YAML reader too.
void expect_read_by_second_reader(const std::vector<std::string>& texts) {
  // Each text becomes its own file, and all the paths go to a single Python run, so the
  // interpreter starts once per test. The first text that doesn't load raises an exception, which
  // gives a non-zero exit status and fails the check. The machine needs `ruamel.yaml` installed
  // for `/usr/bin/python3`. The directory must outlive the command, which reads the files from it.
  test::TempDir dir;
  std::string command =
      "/usr/bin/python3 -c \"import sys; from ruamel.yaml import YAML; [YAML(typ='safe').load(open(f)) for f in "
      "sys.argv[1:]]\"";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto path = dir / ("t" + std::to_string(i) + ".yaml");
    test::write_file(path, texts[i]);
    command += " " + path.string();
  }
  EXPECT_EQ(std::system(command.c_str()), 0);
}

struct MergeCase {
  const char* what;
  std::string text;
  TimelineChange change;
  std::optional<std::string> merged;  // none: the text is not edited in place
  // Filled only in the removal cases; for the other changes the result must report no removed
  // block.
  std::optional<std::string> removed = std::nullopt;
};

// Everything outside the changed block has to come back byte for byte, so the cases carry
// comments, foreign keys, carriage returns and unusual indents. An append makes the `events`
// header if there is none, and first ends an unended last line. Where the layout is unclear, such
// as two headers or an item shallower than the first, the answer is none rather than a guess.
TEST(TimelineInPlace, EditsOnlyTheChangedBlock) {
  const TimelineEvent e2 = event("e2", "Flood", "1851-04-01");
  TimelineEvent renamed = event("e1", "Siege II", "1850-03-05");
  renamed.when_end = "1851-04-01";
  // Also carries `source`, which the file has as a hand-written line, so the update can be seen to
  // leave that line where it stands.
  TimelineEvent kept_keys = renamed;
  kept_keys.other["source"] = "letters";
  const std::string e1 = "  - id: e1\n    title: Siege\n    when: 1850-03-05\n";
  // A removed block is returned without its list indent, `  - id: e1` becoming `- id: e1`, and an
  // insert adds the indent of its place again, so a removal can be undone. An update changes
  // values on their own lines and puts a new key such as `when_end` at the end. A dropped key
  // takes the comment line above it along: `# where` goes with `location`. A new event goes
  // straight after the last item, ahead of a trailing comment.
  const MergeCase cases[] = {
      {"an empty flow list with a comment gets its first event",
       "# story\nevents: [] # none yet\nkept: 1\n", TimelineAppend{e2},
       "# story\nevents: # none yet\n  - id: e2\n    title: Flood\n    when: 1851-04-01\nkept: 1\n"},
      {"appended after the last block", "events:\n" + e1 + "    # after the siege\n", TimelineAppend{e2},
       "events:\n" + e1 + "  - id: e2\n    title: Flood\n    when: 1851-04-01\n    # after the siege\n"},
      {"the first event of a new file", "", TimelineAppend{e2},
       "events:\n  - id: e2\n    title: Flood\n    when: 1851-04-01\n"},
      {"a file without events, its last line unended", "title: x", TimelineAppend{e2},
       "title: x\nevents:\n  - id: e2\n    title: Flood\n    when: 1851-04-01\n"},
      {"carriage returns kept", "events:\r\n  - id: e1\r\n    title: Siege\r\n    when: 1850-03-05\r\n", TimelineAppend{e2},
       "events:\r\n  - id: e1\r\n    title: Siege\r\n    when: 1850-03-05\r\n  - id: e2\r\n    title: Flood\r\n"
       "    when: 1851-04-01\r\n"},
      {"the only event removed leaves the empty list and the comment", "events: # mine\n" + e1 + "other: 1\n",
       TimelineRemove{"e1"}, "events: [] # mine\nother: 1\n", "- id: e1\n  title: Siege\n  when: 1850-03-05\n"},
      {"a removed block keeps its comments",
       "events:\n  - id: e1\n    # see letters\n    title: Siege\n    when: 1850-03-05\n  - { id: e2, title: F, when: 1 }\n",
       TimelineRemove{"e1"}, "events:\n  - { id: e2, title: F, when: 1 }\n",
       "- id: e1\n  # see letters\n  title: Siege\n  when: 1850-03-05\n"},
      {"a kept block back in its place", "events:\n  - { id: e2, title: F, when: 1 }\n",
       TimelineInsertText{0, "- id: e1 # back\n  title: Siege\n  when: 1850-03-05\n"},
       "events:\n  - id: e1 # back\n    title: Siege\n    when: 1850-03-05\n  - { id: e2, title: F, when: 1 }\n"},
      {"an update keeps comments, hand keys and the order of the lines",
       "events:\n  - id: e1 # the first\n    # from the letters\n    title: Siege # working title\n"
       "    source: letters\n    when: 1850-03-05\n",
       TimelineReplace{kept_keys},
       "events:\n  - id: e1 # the first\n    # from the letters\n    title: Siege II # working title\n"
       "    source: letters\n    when: 1850-03-05\n    when_end: 1851-04-01\n"},
      {"an owned key the event no longer has goes, with its comment",
       "events:\n  - id: e1\n    title: Siege\n    when: 1850-03-05\n    # where\n    location: Cape\n    when_end: 1851-04-01\n",
       TimelineReplace{renamed}, "events:\n  - id: e1\n    title: Siege II\n    when: 1850-03-05\n    when_end: 1851-04-01\n"},
      {"items at column 0", "events:\n- id: e1\n  title: Siege\n  when: 1850-03-05\n", TimelineReplace{renamed},
       "events:\n- id: e1\n  title: Siege II\n  when: 1850-03-05\n  when_end: 1851-04-01\n"},
      {"an item opened by a bare dash", "events:\n  -\n    id: e1\n    title: Siege\n    when: 1850-03-05\n",
       TimelineReplace{renamed}, "events:\n  -\n    id: e1\n    title: Siege II\n    when: 1850-03-05\n    when_end: 1851-04-01\n"},
      {"two headers", "events:\n" + e1 + "events:\n", TimelineAppend{e2}, std::nullopt},
      {"a flow list on the header", "events: [{ id: e1, title: Siege, when: 1850-03-05 }]\n", TimelineAppend{e2},
       std::nullopt},
      {"a key line under the header before any item", "events:\n  title: x\n" + e1, TimelineAppend{e2},
       std::nullopt},
      {"an item shallower than the first", "events:\n    - id: e1\n      title: S\n      when: 1\n  - id: e3\n",
       TimelineAppend{e2}, std::nullopt},
      {"a block without its id", "events:\n  - title: Siege\n    when: 1850-03-05\n", TimelineAppend{e2}, std::nullopt},
      {"a replaced event not in the file", "events:\n" + e1, TimelineReplace{e2}, std::nullopt},
      {"a flow item cannot be merged key by key", "events:\n  - { id: e1, title: Siege, when: 1850-03-05 }\n",
       TimelineReplace{renamed}, std::nullopt},
      {"not UTF-8", "events: []\n# \xff\n", TimelineAppend{e2}, std::nullopt},
  };
  std::vector<std::string> written;
  for (const MergeCase& c : cases) {
    const auto merged = merge_timeline_yaml(c.text, c.change);
    // Stops here if only one side has a value, since the code below dereferences both. The
    // unwanted text is printed to show what was produced.
    ASSERT_EQ(merged.has_value(), c.merged.has_value()) << c.what << (merged ? ": " + merged->text : "");
    if (!merged) continue;
    EXPECT_EQ(merged->text, *c.merged) << c.what;
    EXPECT_EQ(merged->removed_block, c.removed) << c.what;
    // Only edited texts are collected; a declined case has nothing to load.
    written.push_back(merged->text);
  }
  expect_read_by_second_reader(written);
}

TEST(TimelineSectionRewrite, ReplacesTheEventsSectionAlone) {
  const std::vector<TimelineEvent> one = {event("e1", "Siege", "1850-03-05")};
  struct Case {
    const char* what;
    std::string text;
    std::vector<TimelineEvent> events;
    std::optional<std::string> rewritten;
  };
  // Unlike the merge, this doesn't keep comments among the items. The section ends before the
  // blank line and the comment at column 0, so those stay, while the closing `]` at column 0 still
  // belongs to it. The header's own comment survives with `[]` but goes when items follow it. Line
  // endings follow the file, and an emptied list becomes `events: []`.
  const Case cases[] = {
      {"indented comments go, lines after the section stay",
       "# top\nevents: # mine\n  - { id: e1, title: Old, when: 1 }\n  # inner\n\n# after\nother: 1\n", one,
       "# top\nevents:\n  - id: e1\n    title: Siege\n    when: 1850-03-05\n\n# after\nother: 1\n"},
      {"the header's comment kept when nothing follows it", "events: [] # none\nother: 1\n", one,
       "events: # none\n  - id: e1\n    title: Siege\n    when: 1850-03-05\nother: 1\n"},
      {"a flow list over several lines", "events: [\n  { id: e1, title: Old, when: 1 }\n]\nother: 1\n", one,
       "events:\n  - id: e1\n    title: Siege\n    when: 1850-03-05\nother: 1\n"},
      {"an emptied list", "events:\r\n  - { id: e1, title: Old, when: 1 }\r\n", {}, "events: []\r\n"},
      {"no header", "other: 1\n", one, std::nullopt},
  };
  std::vector<std::string> written;
  for (const Case& c : cases) {
    const auto rewritten = rewrite_events_list(c.text, c.events);
    // Without a header the result is none: this function doesn't add a section, whereas an append
    // through the merge does.
    EXPECT_EQ(rewritten, c.rewritten) << c.what;
    if (rewritten) written.push_back(*rewritten);
  }
  expect_read_by_second_reader(written);
}

}  // namespace
}  // namespace vorin
