// The conflict commands through the dispatcher: a copy kept by a save that met a
// changed file, compared, refused for a stale revision or a wrong open, then chosen.

#include "commands/history_session_fixture.hpp"

#include <filesystem>
#include "core/conflicts/conflict_resolution.hpp"
#include "platform/json/json_io.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

// Takes a conflict from the save that causes it to the choice that ends it, in a project folder on
// disk. A file changed after it was read makes the save keep a copy; a comparison of that copy
// gives a revision, and the choice must carry it along with the instance that names the current
// open of the project. The tests share the project and dispatcher of HistorySession, and check the
// files as well as the answers.
class ConflictCommands : public HistorySession {
 protected:
  // For calls expected to succeed. A failure is reported with the command and its answer but does
  // not end the test: the caller then goes on with a JSON null.
  nlohmann::json ok(const std::string& name, nlohmann::json args = nlohmann::json::object()) {
    const Answer answer = call(name, std::move(args));
    EXPECT_TRUE(answer.ok) << name << ": " << answer.json;
    return nlohmann::json::parse(answer.ok ? answer.json : "null");
  }
};

// What the writer typed against the text on disk, compared by the core's diff: the views mark
// the same runs whichever of the two they show. No project is needed.
TEST_F(ConflictCommands, TextCompareMarksTheCoresTokens) {
  (void)state_->close_open_project();
  using nlohmann::json;
  const auto op = [](const char* kind, const char* text) { return json{{"kind", kind}, {"text", text}}; };
  struct Case {
    const char* name;
    std::string old_text, new_text, granularity;
    json ops;
  };
  // In each row the equal and delete runs joined give the old text, the equal and insert runs the
  // new one: for "cat" to "cart", "ca" + "t" and "ca" + "r" + "t". A new row has to keep to this.
  const Case cases[] = {
      {"a word between punctuation is a token of its own", "Hello, world\u2014it's done.",
       "Hello, earth\u2014it's done.", "word",
       json::array({op("equal", "Hello, "), op("delete", "world"), op("insert", "earth"), op("equal", "\u2014it's done.")})},
      {"an apostrophe inside a word keeps it whole", "Hello, world\u2014it's done.", "Hello, world\u2014it is done.",
       "word",
       json::array({op("equal", "Hello, world\u2014"), op("delete", "it's"), op("insert", "it is"),
                    op("equal", " done.")})},
      {"the same texts", "The door stayed open.", "The door stayed open.", "word",
       json::array({op("equal", "The door stayed open.")})},
      {"words added on one side, not the punctuation after them", "She left.", "She left at dawn, alone.", "word",
       json::array({op("equal", "She left"), op("insert", " at dawn, alone"), op("equal", ".")})},
      {"a changed run keeps its inner spaces", "a b c d", "a x y d", "word",
       json::array({op("equal", "a "), op("delete", "b c"), op("insert", "x y"), op("equal", " d")})},
      {"a new paragraph", "One.\n", "One.\n\nTwo.\n", "word",
       json::array({op("equal", "One."), op("insert", "\n\nTwo."), op("equal", "\n")})},
      {"one side empty", "", "Only here.", "word", json::array({op("insert", "Only here.")})},
      {"by character", "cat", "cart", "char", json::array({op("equal", "ca"), op("insert", "r"), op("equal", "t")})},
      {"two empty texts", "", "", "word", json::array()},
  };
  for (const Case& c : cases) {
    const auto diff =
        ok("text_compare", {{"oldText", c.old_text}, {"newText", c.new_text}, {"granularity", c.granularity}});
    EXPECT_EQ(diff["ops"], c.ops) << c.name;
  }
  // The counts come along; a text as long as a document is taken.
  const std::string long_text(200 * 1024, 'a');
  // The 204800 letters in a row count as one word, so with "three" two words are inserted. The
  // full stop that goes is no word, which leaves the deleted count at 0.
  const auto counted = ok("text_compare", {{"oldText", "One two."}, {"newText", "One two three " + long_text},
                                           {"granularity", "word"}});
  EXPECT_EQ(counted["inserted"]["words"], 2) << counted["inserted"];
  EXPECT_EQ(counted["deleted"]["words"], 0) << counted["deleted"];
  // A granularity other than word or char is refused here, and in the next call a missing text is
  // an error and is not taken as an empty one.
  EXPECT_FALSE(call("text_compare", {{"oldText", "a"}, {"newText", "b"}, {"granularity", "line"}}).ok);
  EXPECT_FALSE(call("text_compare", {{"oldText", "a"}, {"granularity", "word"}}).ok);
}

TEST_F(ConflictCommands, CompareThenChooseWithTheRevision) {
  open_the_history();
  const std::string scene = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene"}});
  const auto read = ok("doc_read", {{"id", scene}});
  // Changes the file behind the program's back, so that the hash from doc_read no longer fits. The
  // front matter keeps the id, so it is still the same node.
  write_file(root() / "manuscript/Scene.md", "---\nid: " + scene + "\ntitle: Scene\n---\nOn the other laptop.\n");
  const auto wrote = ok("doc_write", {{"id", scene}, {"body", "Typed here.\n"}, {"baseHash", read["hash"]}});
  ASSERT_EQ(wrote["kind"], "conflict");

  const auto list = ok("conflicts_list");
  ASSERT_EQ(list["conflicts"].size(), 1u);
  // The instance stands for this open of the project; the calls below send it back, and another
  // value is refused.
  const std::string instance = list["instance"];
  // (Answers show node ids by their labels: the copy's own name is taken from the store.)
  std::string id;
  // The save also leaves a link beside the copy, named like it with ".kept" added, so the
  // extension is what picks out the copy itself.
  for (const auto& entry : std::filesystem::directory_iterator(root() / ".vorin/conflicts"))
    if (entry.path().extension() == ".md") id = entry.path().filename();
  EXPECT_EQ(list["conflicts"][0]["id"], "Scene.{scene}.1700000000.theirs.md");
  EXPECT_EQ(ok("conflicts_open", {{"instance", instance}})["conflicts"], list["conflicts"]);
  EXPECT_EQ(call("conflicts_open", {{"instance", "an older open"}}).json,
            R"({"kind":"no_project","message":"no project is open"})");

  // A wrong open is a refusal of the choice, not an error.
  EXPECT_EQ(ok("conflict_choose", {{"instance", "an older open"}, {"id", id}, {"revision", "r"},
                                   {"resolution", {{"kind", "mine"}}}, {"preparedOnly", false}}),
            (nlohmann::json{{"kind", "refused"}, {"instance", "an older open"}, {"reason", "wrong_open"}}));

  const auto compared = ok("conflict_compare", {{"instance", instance}, {"id", id}, {"granularity", "word"}});
  // The answer is a const JSON value, where reading a missing key is undefined: these three have
  // to be present as null, not left out.
  EXPECT_EQ(compared["saved_refusal"], nullptr);
  EXPECT_EQ(compared["pending_resolution"], nullptr);
  EXPECT_EQ(compared["folder"], nullptr);
  // Compared, it is chosen only with the comparison's revision.
  EXPECT_EQ(call("conflict_resolve", {{"instance", instance}, {"id", id}, {"resolution", {{"kind", "theirs"}}}}).json,
            R"({"kind":"conflict","message":"changed on disk since it was read: this comparison"})");
  // A discard is turned down in the same words even with the revision just given; at this point no
  // resolution was pending.
  EXPECT_EQ(call("conflict_discard", {{"instance", instance}, {"id", id}, {"revision", compared["revision"]},
                                      {"resolution", {{"kind", "theirs"}}}}).json,
            R"({"kind":"conflict","message":"changed on disk since it was read: this comparison"})");

  // A third text in the manuscript file puts the comparison out of date: its revision was taken
  // while the file still held the other laptop's text.
  write_file(root() / "manuscript/Scene.md", "---\nid: " + scene + "\ntitle: Scene\n---\nA third text.\n");
  const auto stale = ok("conflict_choose", {{"instance", instance}, {"id", id}, {"revision", compared["revision"]},
                                            {"resolution", {{"kind", "theirs"}}}, {"preparedOnly", false}});
  // As with a wrong open, the refusal comes inside a successful answer, so a caller has to look at
  // the reason and not just at ok.
  EXPECT_EQ(stale["reason"], "stale");
  // A refused choice must leave the file alone, or the third text would be lost without anyone
  // having seen it.
  EXPECT_EQ(read_file(root() / "manuscript/Scene.md"), "---\nid: " + scene + "\ntitle: Scene\n---\nA third text.\n");

  // A new comparison takes in the third text and gives a revision that can be chosen with. Its
  // granularity differs from the first one's, which does not stand in the way of the choice.
  const auto again = ok("conflict_compare", {{"instance", instance}, {"id", id}, {"granularity", "char"}});
  const auto chosen = ok("conflict_choose", {{"instance", instance}, {"id", id}, {"revision", again["revision"]},
                                             {"resolution", {{"kind", "merged"}, {"text", "Both texts.\n"}}},
                                             {"preparedOnly", false}});
  // The checks below read fields of an applied answer, so the test stops here on another kind and
  // prints what came instead.
  ASSERT_EQ(chosen["kind"], "applied") << chosen.dump();
  EXPECT_TRUE(chosen["list"]["conflicts"].empty());
  EXPECT_EQ(chosen["result"]["wrote_target"], true);
  EXPECT_EQ(chosen["result"]["version"]["kind"], "resolve");
  // The merged text replaces the body alone; the id and title above it stay as they were.
  EXPECT_EQ(read_file(root() / "manuscript/Scene.md"), "---\nid: " + scene + "\ntitle: Scene\n---\nBoth texts.\n");
  // The list inside the answer was empty already; asking again checks that the conflict is gone
  // from the store too.
  EXPECT_EQ(ok("conflicts_list")["conflicts"].size(), 0u);
}

// A save that met a changed file kept the disk's text as the copy and the writer's text in
// recovery. After the project opens again the comparison still offers the writer's text,
// read through the link the save left beside the copy; a link naming anything but a
// recovery copy is not followed, and the link goes with the conflict.
TEST_F(ConflictCommands, ASavesOwnCopyOffersTheTypedTextAfterTheProjectOpensAgain) {
  open_the_history();
  const std::string scene = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene"}});
  const auto read = ok("doc_read", {{"id", scene}});
  const std::string other = "---\nid: " + scene + "\ntitle: Scene\n---\nOn the other laptop.\n";
  write_file(root() / "manuscript/Scene.md", other);
  ASSERT_EQ(ok("doc_write", {{"id", scene}, {"body", "Typed here.\n"}, {"baseHash", read["hash"]}})["kind"], "conflict");

  // Closing and opening again drops what the first open held in memory, so the typed text has to
  // come from the disk.
  ASSERT_TRUE(call("project_close").ok);
  ASSERT_TRUE(call("project_open", {{"path", root().string()}}).ok);
  const std::string instance = ok("conflicts_list")["instance"];
  const auto listed = ok("conflicts_open", {{"instance", instance}})["conflicts"];
  ASSERT_EQ(listed.size(), 1u);
  // The name can be spelled out with the fixture's fixed time because the copy was made before the
  // project was opened again.
  const std::string id = "Scene." + scene + ".1700000000.theirs.md";
  const std::string link = ".vorin/conflicts/" + id + ".kept";
  const auto detail = ok("conflict_read", {{"instance", instance}, {"id", id}, {"granularity", "word"}});
  EXPECT_EQ(detail["kept"], "Typed here.\n") << detail.dump();
  // The save left the manuscript file as it found it and copied the same text aside, so mine and
  // theirs are equal here and the typed words appear in kept alone.
  EXPECT_EQ(detail["mine"], "On the other laptop.\n");
  EXPECT_EQ(detail["theirs"], "On the other laptop.\n");
  EXPECT_EQ(ok("conflict_compare", {{"instance", instance}, {"id", id}, {"granularity", "word"}})["detail"], detail);

  // The link is a file the folder's owner can change: only a recovery copy is read through it.
  const std::string named = file(link);
  // One target outside the recovery folder, one that starts inside it and climbs out to
  // vorin.yaml, one hidden name and one empty link. The read itself still succeeds for all four
  // and just leaves kept out.
  for (const std::string& elsewhere : {std::string("manuscript/Scene.md"), std::string(".vorin/recovery/../../vorin.yaml"),
                                       std::string(".vorin/recovery/.hidden.md"), std::string("")}) {
    write_file(root() / link, elsewhere);
    EXPECT_FALSE(ok("conflict_read", {{"instance", instance}, {"id", id}, {"granularity", "word"}}).contains("kept"))
        << elsewhere;
  }
  // With the true target back, the comparison and the choice run on the state the save had left.
  write_file(root() / link, named);

  const auto compared = ok("conflict_compare", {{"instance", instance}, {"id", id}, {"granularity", "word"}});
  const auto chosen = ok("conflict_choose", {{"instance", instance}, {"id", id}, {"revision", compared["revision"]},
                                             {"resolution", {{"kind", "merged"}, {"text", "Typed here.\n"}}},
                                             {"preparedOnly", false}});
  ASSERT_EQ(chosen["kind"], "applied") << chosen.dump();
  // A link left behind would point from a conflict that no longer exists.
  EXPECT_FALSE(std::filesystem::exists(root() / link));
  EXPECT_EQ(file("manuscript/Scene.md"), "---\nid: " + scene + "\ntitle: Scene\n---\nTyped here.\n");
}

// A copy kept before saves left a link still reads, without a text of the writer's.
TEST_F(ConflictCommands, CopiesWithoutALinkReadWithoutTheTypedText) {
  open_the_history();
  const std::string scene = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene"}});
  const std::string text = "---\nid: " + scene + "\ntitle: Scene\n---\nElsewhere.\n";
  // No save has met a conflict in this test, so both folders are made by hand before files are put
  // in them.
  std::filesystem::create_directories(root() / ".vorin/conflicts");
  std::filesystem::create_directories(root() / ".vorin/recovery");
  write_file(root() / (".vorin/conflicts/Scene." + scene + ".1600000000.theirs.md"), text);
  // This recovery file has the same title, id and time as the copy. Matching by name would find
  // it, so the missing kept below proves that the link alone decides.
  write_file(root() / (".vorin/recovery/Scene." + scene + ".1600000000.md"), "Typed long ago.\n");
  const std::string instance = ok("conflicts_list")["instance"];
  const auto detail = ok("conflict_read", {{"instance", instance}, {"id", "Scene." + scene + ".1600000000.theirs.md"},
                                           {"granularity", "word"}});
  EXPECT_FALSE(detail.contains("kept")) << detail.dump();
  EXPECT_EQ(detail["theirs"], "Elsewhere.\n");
}

// Looks for the key names in the written JSON, since a parsed value could not tell a key left out
// from one a reader fills in. A sequence of 0 counts as absent, while 3 is written as
// "sequence":3.
TEST(ConflictResolvedForm, LeavesOutWhatIsAbsentAndASequenceOfZero) {
  const std::string text = to_json_string(ConflictResolved{});
  EXPECT_EQ(text.find("sequence"), std::string::npos) << text;
  EXPECT_EQ(text.find("instance"), std::string::npos) << text;
  ConflictResolved with;
  with.sequence = 3;
  EXPECT_NE(to_json_string(with).find("\"sequence\":3"), std::string::npos);
}

}  // namespace
}  // namespace vorin::test
