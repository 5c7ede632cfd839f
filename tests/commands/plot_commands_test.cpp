// The plot commands through the dispatcher, on a small commented project file
// (also with CRLF line ends): the refusals, edits that keep every other line as
// the writer left it, the cases that write nothing, and the positions, columns
// and kept custom beats of the structure.

#include "commands/binder_session_fixture.hpp"

#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/project/project_rescan.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Text that a plain load and rewrite of the YAML would lose: comments above and behind entries,
// and the keys `mood` and `extra`, which the commands never send. Tests compare against it byte
// for byte, so a change here also changes the expected strings below.
const std::string kComments =
    "# written by hand\n"
    "logline: Old   # the hook\n"
    "plotlines:\n"
    "  # the main line\n"
    "  - { id: main, name: Main, color: ai }\n"
    "  # the second\n"
    "  - { id: love, name: Love, color: fuji, mood: warm }\n"
    "extra: kept   # unknown key\n";

class PlotCommands : public ProjectSession {
 protected:
  // Appends to the project file the base fixture already made, so the project's own keys stay in
  // front of the plot keys.
  PlotCommands() { write_yaml(file("vorin.yaml") + kComments); }

  void write_yaml(const std::string& text) { test::write_file(root() / "vorin.yaml", text); }
  std::string yaml() { return file("vorin.yaml"); }
  // A refused call is recorded as a failure and gives a null json, so a later at() on the result
  // throws instead of the refusal text being read as an answer.
  json info(const Answer& answer) {
    EXPECT_TRUE(answer.ok) << answer;
    return answer.ok ? json::parse(answer.json) : json();
  }
  // Builds the whole expected refusal, so tests compare kind and message together. The case tables
  // give only the part after "invalid request: ".
  static Answer invalid(const std::string& message) {
    return {false, json{{"kind", "invalid"}, {"message", "invalid request: " + message}}.dump()};
  }
  // Needed after a test writes manuscript or research files straight to disk, since the open
  // project has not seen them. The temporary from lock_project_slot() ends with the first
  // statement, before the project itself is locked.
  void rescan() {
    auto project = state_->lock_project_slot().project();
    (void)project_rescan(*project_lock(*project));
  }
};

TEST_F(PlotCommands, RefusalsNameTheFaultAndLeaveTheFileAlone) {
  // A real folder, so the case with column `c` twice has a valid parent and can only be refused
  // for the repeated id.
  const std::string manuscript_folder = create("part", {{"parent", root_id_}, {"kind", "folder"}, {"title", "Part"}});
  struct Case {
    const char* cmd;
    json args;
    std::string message;
  };
  // Valid on its own; listed twice, it leaves the repeated id as the only fault.
  const json beat = {{"id", "a"}, {"name", "A"}, {"at", 10}};
  // Each entry has one fault. Some sit just past a limit: 65 characters for a plotline id, 41 for
  // a beat id, 101 for `at`. Beat 30 to 20 has both numbers within 0–100 but ends before it
  // starts, and gets the same message. `Ai` shows that color names are case-sensitive. In the
  // second entry the logline is fine and only the synopsis is bad, so the patch must be refused as
  // a whole.
  const Case cases[] = {
      {"book_set", {{"patch", {{"logline", "one\ntwo"}}}}, "the logline has a line break"},
      {"book_set", {{"patch", {{"logline", "ok"}, {"synopsis", "ends\n"}}}}, "the synopsis has a line break"},
      {"book_set", {{"patch", {{"synopsis", "a\rb"}}}}, "the synopsis has a line break"},
      {"plotlines_set", {{"plotlines", {{{"id", "  "}}}}}, "`  ` is not a plotline id"},
      {"plotlines_set", {{"plotlines", {{{"id", std::string(65, 'x')}}}}}, "`" + std::string(65, 'x') + "` is not a plotline id"},
      {"plotlines_set", {{"plotlines", {{{"id", "a\nb"}}}}}, "`a\nb` is not a plotline id"},
      {"plotlines_set", {{"plotlines", {{{"id", "a"}}, {{"id", "a"}}}}}, "plotline `a` is listed twice"},
      {"plotlines_set", {{"plotlines", {{{"id", "a"}, {"name", " "}}}}}, "plotline `a` has a blank or multi-line name"},
      {"plotlines_set", {{"plotlines", {{{"id", "a"}, {"name", "x\ny"}}}}}, "plotline `a` has a blank or multi-line name"},
      {"plotlines_set", {{"plotlines", {{{"id", "a"}, {"color", "Ai"}}}}},
       "plotline `a` has the color `Ai`; use one of ai, fuji, koke, kaki, kuchiba, seiji, nezumi"},
      {"plotlines_set", {{"plotlines", {{{"id", "a"}, {"color", "akari"}}}}},
       "plotline `a` has the color `akari`; use one of ai, fuji, koke, kaki, kuchiba, seiji, nezumi"},
      {"plot_set", {{"plot", {{"structure", {{"template", "custom"}, {"beats", json::array()}}}, {"columns", json::array()}}}},
       "a custom structure needs a beat"},
      {"plot_set", {{"plot", {{"structure", {{"template", "custom"}, {"beats", {{{"id", "-a"}, {"name", "A"}, {"at", 1}}}}}}, {"columns", json::array()}}}},
       "`-a` is not a beat id"},
      {"plot_set", {{"plot", {{"structure", {{"template", "custom"}, {"beats", {{{"id", std::string(41, 'a')}, {"name", "A"}, {"at", 1}}}}}}, {"columns", json::array()}}}},
       "`" + std::string(41, 'a') + "` is not a beat id"},
      {"plot_set", {{"plot", {{"structure", {{"template", "custom"}, {"beats", {beat, beat}}}}, {"columns", json::array()}}}},
       "beat `a` is listed twice"},
      {"plot_set", {{"plot", {{"structure", {{"template", "custom"}, {"beats", {{{"id", "a"}, {"at", 1}}}}}}, {"columns", json::array()}}}},
       "beat `a` has no name"},
      {"plot_set", {{"plot", {{"structure", {{"template", "custom"}, {"beats", {{{"id", "a"}, {"name", " "}, {"at", 1}}}}}}, {"columns", json::array()}}}},
       "beat `a` has no name"},
      {"plot_set", {{"plot", {{"structure", {{"template", "custom"}, {"beats", {{{"id", "a"}, {"name", "A"}, {"at", 30}, {"end", 20}}}}}}, {"columns", json::array()}}}},
       "beat `a`: at/end out of 0\u2013100"},
      {"plot_set", {{"plot", {{"structure", {{"template", "custom"}, {"beats", {{{"id", "a"}, {"name", "A"}, {"at", 101}}}}}}, {"columns", json::array()}}}},
       "beat `a`: at/end out of 0\u2013100"},
      {"plot_set", {{"plot", {{"structure", {{"template", "snowflake"}, {"beats", json::array()}}}, {"columns", json::array()}}}},
       "unknown structure template `snowflake`"},
      {"plot_set", {{"plot", {{"columns", {{{"id", "c"}, {"parent", manuscript_folder}}, {{"id", "c"}, {"parent", manuscript_folder}}}}}}},
       "column `c` is listed twice"},
      {"plot_set", {{"plot", {{"columns", {{{"id", "c"}, {"parent", "nowhere"}}}}}}},
       "column parent `nowhere` is not a manuscript folder"},
  };
  const std::string before = yaml();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.dump());
    EXPECT_EQ(call(c.cmd, c.args), invalid(c.message));
    // Compared after each case, so a partial write shows up at the case that caused it, not at the
    // end of the table.
    EXPECT_EQ(yaml(), before);
  }
}

TEST_F(PlotCommands, BookLinesKeepEveryOtherLine) {
  const std::string before = yaml();
  // The spaces around the text are trimmed before it is stored, so both the answer and the file
  // hold plain `New`.
  json answer = info(call("book_set", {{"patch", {{"logline", "  New  "}}}}));
  EXPECT_EQ(answer.at("logline"), "New");
  std::string expected = before;
  // 12 is the length of `logline: Old`; the replacement stops there, so the spaces and `# the
  // hook` behind the value must survive.
  expected.replace(expected.find("logline: Old"), 12, "logline: New");
  EXPECT_EQ(yaml(), expected);

  // Only the synopsis: the logline stays; the synopsis goes after it.
  answer = info(call("book_set", {{"patch", {{"synopsis", "A story."}}}}));
  EXPECT_EQ(answer.at("logline"), "New");
  EXPECT_EQ(answer.at("synopsis"), "A story.");
  // A replace of length 0 is an insertion: the new line goes in front of `plotlines:`, which is
  // directly below the logline.
  expected.replace(expected.find("plotlines:"), 0, "synopsis: A story.\n");
  EXPECT_EQ(yaml(), expected);

  // The same values again, or absent keys, write nothing.
  const auto stamp = fs::last_write_time(root() / "vorin.yaml");
  EXPECT_TRUE(call("book_set", {{"patch", {{"logline", "New"}, {"synopsis", "A story."}}}}).ok);
  EXPECT_TRUE(call("book_set", {{"patch", json::object()}}).ok);
  // Equal text would not reveal a rewrite with the same bytes; the modification time does.
  EXPECT_EQ(fs::last_write_time(root() / "vorin.yaml"), stamp);

  // Spaces only, or null, remove the key and its line.
  answer = info(call("book_set", {{"patch", {{"logline", "   "}, {"synopsis", nullptr}}}}));
  EXPECT_TRUE(answer.at("logline").is_null());
  EXPECT_TRUE(answer.at("synopsis").is_null());
  // Starts from the original text, not from `expected`: with the synopsis gone again, only the
  // logline's line may be missing. Its trailing comment goes with it.
  std::string removed = before;
  removed.erase(removed.find("logline: Old"), std::string("logline: Old   # the hook\n").size());
  EXPECT_EQ(yaml(), removed);
}

TEST_F(PlotCommands, CrlfFilesKeepTheirLineEnds) {
  std::string crlf;
  for (char c : yaml()) {
    // Puts a CR before every LF, turning the whole file into CRLF text.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  write_yaml(crlf);
  ASSERT_TRUE(call("book_set", {{"patch", {{"logline", "New"}}}}).ok);
  std::string expected = crlf;
  // Only the value differs from the CRLF text, so a line end changed anywhere in the file fails
  // the comparison.
  expected.replace(expected.find("logline: Old"), 12, "logline: New");
  EXPECT_EQ(yaml(), expected);
  ASSERT_TRUE(call("plotlines_set", {{"plotlines", {{{"id", "love"}, {"name", "Love"}, {"color", "fuji"}},
                                                    {{"id", "main"}, {"name", "Main"}, {"color", "ai"}}}}}).ok);
  // The entries have swapped places, each with the comment line above it. The searched text spans
  // three line ends, so a bare LF written between the moved lines would not match.
  EXPECT_NE(yaml().find("  # the second\r\n  - { id: love, name: Love, color: fuji, mood: warm }\r\n  # the main line\r\n"),
            std::string::npos)
      << yaml();
}

TEST_F(PlotCommands, PlotlinesReorderKeepTheirTextAndComments) {
  const std::string before = yaml();
  // Swaps the two stored plotlines and adds a third without a name.
  const json answer = info(call("plotlines_set", {{"plotlines", {{{"id", "love"}, {"name", "Love"}, {"color", "fuji"}},
                                                                  {{"id", "main"}, {"name", "Main"}, {"color", "ai"}},
                                                                  {{"id", "side"}, {"color", "seiji"}}}}}));
  // The answer gives the missing name as null, while the file below simply has no `name` key for
  // `side`. `mood` stays in the file but is not part of the answer.
  EXPECT_EQ(answer.at("plotlines"), json::parse(R"([{"id":"love","name":"Love","color":"fuji"},
      {"id":"main","name":"Main","color":"ai"},{"id":"side","name":null,"color":"seiji"}])"));
  std::string expected = before;
  // The replaced stretch runs from the comment above `main` to the end of the `love` line. The
  // comments must travel with their entries; the new entry comes last, with the same indent and
  // brace style.
  expected.replace(expected.find("  # the main line"),
                   std::string("  # the main line\n  - { id: main, name: Main, color: ai }\n  # the second\n  - { id: love, "
                               "name: Love, color: fuji, mood: warm }\n")
                       .size(),
                   "  # the second\n  - { id: love, name: Love, color: fuji, mood: warm }\n  # the main line\n  - { id: "
                   "main, name: Main, color: ai }\n  - { id: side, color: seiji }\n");
  EXPECT_EQ(yaml(), expected);

  // A renamed line keeps its unknown keys; an empty list removes the key.
  ASSERT_TRUE(call("plotlines_set", {{"plotlines", {{{"id", "love"}, {"name", "Romance"}}}}}).ok);
  // The request has no color, so that known key is dropped, while the unknown `mood` is carried
  // over. Entries are matched by id, which is why a new name does not make a new line.
  EXPECT_NE(yaml().find("- { id: love, name: Romance, mood: warm }"), std::string::npos) << yaml();
  ASSERT_TRUE(call("plotlines_set", {{"plotlines", json::array()}}).ok);
  EXPECT_EQ(yaml().find("plotlines"), std::string::npos) << yaml();
  // The line after the removed list is intact, comment included, so the removal did not run past
  // the list's end.
  EXPECT_NE(yaml().find("extra: kept   # unknown key\n"), std::string::npos);
}

TEST_F(PlotCommands, StructuresPositionsAndKeptBeats) {
  // Custom beats: 12.5 stays, 25 is written without a fraction; the answer has 25.0.
  const Answer custom = call("plot_set", {{"plot", {{"structure", {{"template", "custom"},
                                                                 {"beats", {{{"id", "a"}, {"name", "Start"}, {"at", 12.5}},
                                                                            {{"id", "b"}, {"name", "Turn"}, {"at", 25}, {"end", 50}}}}}},
                                                  {"columns", json::array()}}}});
  json answer = info(custom);
  EXPECT_NE(yaml().find("plot:\n  structure: custom\n  beats:\n    - { id: a, name: Start, at: 12.5 }\n    - { id: b, "
                        "name: Turn, at: 25, end: 50 }\n"),
            std::string::npos)
      << yaml();
  // Checked on the raw answer text, because parsed json treats 25 and 25.0 as equal and would hide
  // a missing fraction.
  EXPECT_NE(custom.json.find(R"("at":25.0,"end":50.0)"), std::string::npos) << custom;
  EXPECT_EQ(answer.at("plot").at("structure").at("beats").size(), 2u);

  // Three-act ignores the beats sent; the custom beats stay in the file and show as custom beats.
  answer = info(call("plot_set", {{"plot", {{"structure", {{"template", "three-act"}, {"beats", {{{"id", "zz"}, {"at", 1}}}}}},
                                            {"columns", json::array()}}}}));
  // A reference into `answer`, so `answer` must not be assigned again while `plot` is in use.
  const json& plot = answer.at("plot");
  EXPECT_EQ(plot.at("structure").at("template"), "three-act");
  // Seven beats come from the template itself: neither the sent `zz` nor the two custom beats are
  // among them. `zz` has no name, which a custom structure would refuse, so it was not checked
  // either.
  EXPECT_EQ(plot.at("structure").at("beats").size(), 7u);
  EXPECT_EQ(plot.at("custom_beats").size(), 2u);
  EXPECT_NE(yaml().find("  structure: three-act\n  beats:\n    - { id: a, name: Start, at: 12.5 }\n"), std::string::npos)
      << yaml();

  // Sending back what is stored writes nothing.
  const auto stamp = fs::last_write_time(root() / "vorin.yaml");
  // The answer's structure and columns can be sent back as they are; `custom_beats` is taken out
  // first. The seven template beats go along and must be ignored, or they would replace the two
  // custom beats kept in the file.
  json same = plot;
  same.erase("custom_beats");
  EXPECT_TRUE(call("plot_set", {{"plot", same}}).ok);
  EXPECT_EQ(fs::last_write_time(root() / "vorin.yaml"), stamp);
}

TEST_F(PlotCommands, ColumnsMustHangInTheManuscript) {
  const std::string part = create("part", {{"parent", root_id_}, {"kind", "folder"}, {"title", "Part"}});
  const std::string doc = create("doc", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene"}});
  // Trashed in the next step, so its id belonged to a manuscript folder once but no longer does.
  const std::string gone = create("gone", {{"parent", root_id_}, {"kind", "folder"}, {"title", "Gone"}});
  ASSERT_TRUE(call("node_trash", {{"id", gone}}).ok);
  // A real folder with an id of its own, but under research instead of the manuscript. It is made
  // directly on disk, hence the rescan below.
  fs::create_directories(root() / "research" / "notes");
  test::write_file(root() / "research" / "notes" / "_folder.yaml", "id: resfold1\ntitle: Notes\n");
  rescan();
  // Taken before any column is stored, so the later part can start again without the column made
  // next.
  const std::string base = yaml();

  // An empty id gets a fresh 8-character id; the title and after are kept, blanks dropped.
  json answer = info(call("plot_set", {{"plot", {{"columns", {{{"id", ""}, {"parent", part}, {"title", " "}}}}}}}));
  const json& column = answer.at("plot").at("columns").at(0);
  EXPECT_EQ(column.at("id").get<std::string>().size(), 8u);
  EXPECT_TRUE(column.at("title").is_null());

  // A document, a trashed folder and a research folder: three ids that exist or existed, none of
  // them usable as the parent of a new column.
  for (const std::string& parent : {doc, gone, std::string("resfold1")}) {
    SCOPED_TRACE(parent);
    // Ids made through create() appear in answers under their name from names_, so the expected
    // message needs the same swap. `resfold1` was written by hand, is not in the map and is shown
    // as it is.
    const std::string shown = names_.count(parent) ? names_.at(parent) : parent;
    EXPECT_EQ(call("plot_set", {{"plot", {{"columns", {{{"id", "new"}, {"parent", parent}}}}}}}),
              invalid("column parent `" + shown + "` is not a manuscript folder"));
  }

  // A column already stored with that parent stays acceptable.
  write_yaml(base + "plot:\n  columns:\n    - { id: kept, parent: " + doc + " }\n");
  // The same document was refused as parent for the column `new` above; here it passes because
  // `kept` already has it in the file. No rescan follows the direct write, so the command has to
  // look at the file as it is now.
  answer = info(call("plot_set", {{"plot", {{"columns", {{{"id", "kept"}, {"parent", doc}, {"title", "Kept"}}}}}}}));
  EXPECT_EQ(answer.at("plot").at("columns").at(0).at("title"), "Kept");
  // The added title is written between id and parent, not at the end of the entry.
  EXPECT_NE(yaml().find("    - { id: kept, title: Kept, parent: " + doc + " }\n"), std::string::npos) << yaml();
}

// A YAML 1.2 reader of another make reads what the commands wrote to the values meant.
TEST_F(PlotCommands, AnotherYamlReaderReadsTheEditedFile) {
  // Values that go wrong when written without quotes: `: ` would start a mapping and ` #` a
  // comment. `yes` is plain text in YAML 1.2 but a boolean to older readers.
  ASSERT_TRUE(call("book_set", {{"patch", {{"logline", "It's: a #tale"}, {"synopsis", "yes"}}}}).ok);
  // `null` as a name must come back as text, not as an empty value, and the quotes inside the
  // other name must survive. The id `no` is another word that older YAML readers take for a
  // boolean.
  ASSERT_TRUE(call("plotlines_set", {{"plotlines", {{{"id", "love"}, {"name", "Love: 'true'"}, {"color", "fuji"}},
                                                    {{"id", "no"}, {"name", "null"}}}}}).ok);
  ASSERT_TRUE(call("plot_set", {{"plot", {{"structure", {{"template", "custom"},
                                                         {"beats", {{{"id", "a"}, {"name", "On"}, {"at", 12.5}},
                                                                    {{"id", "b"}, {"name", "B"}, {"at", 25}}}}}},
                                          {"columns", json::array()}}}}).ok);
  // The script reads the YAML file and prints it as JSON on standard output. The single quotes
  // keep a path with spaces in one piece for the shell.
  const std::string command = "/usr/bin/python3 '" + std::string(VORIN_SOURCE_DIR) + "/tests/data/boards/json_canvas_check.py' '" +
                              (root() / "vorin.yaml").string() + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  // Reads until the end of the output before pclose(); closing earlier could cut the child off
  // while it is still writing.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // pclose() waits for the child and returns its status, so a failed script stops the test here,
  // before its output is parsed as JSON.
  ASSERT_EQ(pclose(pipe), 0) << out;
  const json read = json::parse(out);
  EXPECT_EQ(read.at("logline"), "It's: a #tale");
  EXPECT_EQ(read.at("synopsis"), "yes");
  EXPECT_EQ(read.at("extra"), "kept");
  // `main` was not in the sent list and is gone; `love` still has its `mood`, and `no` has no
  // color because none was sent.
  EXPECT_EQ(read.at("plotlines"), json::parse(R"([{"id":"love","name":"Love: 'true'","color":"fuji","mood":"warm"},
      {"id":"no","name":"null"}])"));
  EXPECT_EQ(read.at("plot"), json::parse(R"({"structure":"custom","beats":[{"id":"a","name":"On","at":12.5},
      {"id":"b","name":"B","at":25}]})"));
}

}  // namespace
}  // namespace vorin::test
