// The board commands through the dispatcher: the exact file layout, the
// coordinate rule, free names, the id rule, the revision check, renames that
// never take another board's file, and a listing that skips files
// it cannot read.

#include "commands/binder_session_fixture.hpp"

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/values/content_hash.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The helpers split each answer into its two outcomes: ok() and make() expect success and hand
// back parsed JSON, while kind_of() and message_of() read the error object of a refusal. The tests
// then compare the answer with the bytes under codex/boards, so both the reply and the disk have
// to agree.
class BoardCommands : public ProjectSession {
 protected:
  // A refusal is recorded without stopping the test, and null JSON comes back. A following at() on
  // that null throws, so a test cannot go on with made-up values.
  json ok(const Answer& answer) {
    EXPECT_TRUE(answer.ok) << answer;
    return answer.ok ? json::parse(answer.json) : json();
  }
  json make(const std::string& name, json nodes = json::array(), json edges = json::array()) {
    return ok(call("board_create", {{"name", name}, {"nodes", nodes}, {"edges", edges}}));
  }
  // Success is folded into the word "ok", so one table column can hold the expected result of
  // calls that pass and of calls that fail.
  std::string kind_of(const Answer& answer) { return answer.ok ? "ok" : json::parse(answer.json).at("kind"); }
  // Meant for refusals: value() needs a JSON object and throws on an array such as the one
  // board_list answers. An error without a message gives the empty string.
  std::string message_of(const Answer& answer) { return json::parse(answer.json).value("message", ""); }
  fs::path boards() const { return root() / "codex" / "boards"; }
};

TEST_F(BoardCommands, ExactFilesAndTheCoordinateRule) {
  EXPECT_EQ(call("board_list"), (Answer{true, "[]"}));
  json board = make("Plot");
  // The text is compared byte for byte, as parsing it would hide the layout. An empty list stays
  // on its own line as [], and the file ends with a newline.
  EXPECT_EQ(file("codex/boards/Plot.canvas"), "{\n  \"nodes\": [],\n  \"edges\": []\n}\n");
  // The revision is the hash of the file's bytes, so a change to the layout alone would also give
  // a new one.
  EXPECT_EQ(board.at("info").at("rev"), content_hash(file("codex/boards/Plot.canvas")));
  EXPECT_EQ(make("Plot").at("info").at("id"), "Plot-2");

  // Halves round away from zero, so 10.5 becomes 11 and -10.5 becomes -11. Sizes outside the
  // 32-bit range stop at its ends: 1e12 becomes 2147483647 and -1e12 becomes -2147483648. The null
  // color and the unknown background key are left out of the file.
  const json node = {{"id", "n"}, {"type", "text"}, {"x", 10.5}, {"y", -10.5}, {"width", 1e12}, {"height", -1e12},
                     {"color", nullptr}, {"text", "<b>hi</b>"}, {"background", "x"}};
  // No node is called "missing", yet the edge is kept as sent and is counted below.
  const json edge = {{"id", "e"}, {"fromNode", "n"}, {"toNode", "missing"}, {"vorinKind", "secret"}, {"label", "knows"}};
  board = make("Web", {node}, {edge});
  // Each node and edge takes one compact line with a fixed key order. json objects sort their keys
  // by name, so the order id, type, x, y, width, height has to come from the writer and not from
  // the request.
  EXPECT_EQ(file("codex/boards/Web.canvas"),
            "{\n  \"nodes\": [\n"
            "    {\"id\":\"n\",\"type\":\"text\",\"x\":11,\"y\":-11,\"width\":2147483647,\"height\":-2147483648,"
            "\"text\":\"<b>hi</b>\"}\n  ],\n  \"edges\": [\n"
            "    {\"id\":\"e\",\"fromNode\":\"n\",\"toNode\":\"missing\",\"label\":\"knows\",\"vorinKind\":\"secret\"}\n"
            "  ]\n}\n");
  EXPECT_EQ(board.at("info").at("node_count"), 1);
  EXPECT_EQ(board.at("info").at("edge_count"), 1);

  // Arguments that break the form fail before anything is written.
  struct Bad {
    json node;
    // Looked for anywhere in the raw answer, so the words around it may change freely.
    std::string fragment;
  };
  // Each row breaks one thing: a type that is not known, a width that is left out, and an x given
  // as a string.
  const Bad bad[] = {
      {{{"id", "n"}, {"type", "image"}, {"x", 0}, {"y", 0}, {"width", 1}, {"height", 1}}, "unknown variant"},
      {{{"id", "n"}, {"type", "text"}, {"x", 0}, {"y", 0}, {"height", 1}}, "missing field `width`"},
      {{{"id", "n"}, {"type", "text"}, {"x", "0"}, {"y", 0}, {"width", 1}, {"height", 1}}, "invalid type"},
  };
  for (const Bad& b : bad) {
    const Answer answer = call("board_create", {{"name", "Bad"}, {"nodes", {b.node}}, {"edges", json::array()}});
    EXPECT_FALSE(answer.ok);
    EXPECT_NE(answer.json.find(b.fragment), std::string::npos) << answer;
  }
  // All three requests used this name, so a write by one of them would show up here.
  EXPECT_FALSE(fs::exists(boards() / "Bad.canvas"));
}

// The same rule is met from two sides: board_read refuses a bad id as it stands, while
// board_create reshapes a title until its file name passes.
TEST_F(BoardCommands, IdRuleAndTitlesThatCouldNotBeOpened) {
  make("Plot");
  // The last two literals are split because a hex escape takes in every hex digit that follows:
  // "\x01b" would be the single character 0x1b and not 0x01 and a letter b. The bytes C2 85 are
  // the UTF-8 form of the control character U+0085.
  for (const std::string id : std::vector<std::string>{"", "   ", ".hidden", "../x", " .x", "a/b", "a\\b", "a..b", "Plot.canvas",
                               std::string("a\x01" "b"), "a\xC2\x85" "b"}) {
    SCOPED_TRACE(id);
    const Answer answer = call("board_read", {{"id", id}});
    EXPECT_EQ(kind_of(answer), "invalid");
    // The id is echoed untrimmed, so the one made of three spaces ends the message with three
    // spaces.
    EXPECT_EQ(message_of(answer), "invalid request: invalid board id: " + id);
  }
  // Outer spaces are trimmed for the lookup, and the answer carries the trimmed id. That fits "
  // .x" being refused above: without its space it starts with a dot.
  EXPECT_EQ(ok(call("board_read", {{"id", " Plot "}})).at("info").at("id"), "Plot");
  // Only the exact lower-case extension breaks the id rule. "Plot.Canvas" passes it, is looked up
  // as a name and is not found.
  EXPECT_EQ(kind_of(call("board_read", {{"id", "Plot.Canvas"}})), "not_found");
  EXPECT_EQ(kind_of(call("board_create", {{"name", "  "}, {"nodes", json::array()}, {"edges", json::array()}})),
            "invalid");

  // Titles whose file name would fail the id rule are made into names that pass it.
  struct Title {
    const char* title;
    const char* id;
  };
  // Repeated dots shrink to one, and every trailing .canvas is cut. "plot.canvas" thus becomes
  // "plot", which the board Plot already holds when case is ignored, so it gets -2. A title of
  // dots alone leaves nothing and becomes "untitled".
  const Title titles[] = {{"a..b", "a.b"}, {"plot.canvas", "plot-2"}, {"x.canvas.canvas", "x"}, {".canvas", "canvas"},
                          {"...", "untitled"}};
  for (const Title& t : titles) {
    SCOPED_TRACE(t.title);
    const std::string id = make(t.title).at("info").at("id");
    EXPECT_EQ(id, t.id);
    // Reading the board back by its answered id shows that the id made from the title passes the
    // rule.
    EXPECT_TRUE(call("board_read", {{"id", id}}).ok);
  }
}

TEST_F(BoardCommands, RevisionsGuardEverySave) {
  const json made = make("Plot");
  const std::string first = made.at("info").at("rev");
  const json node = {{"id", "n"}, {"type", "link"}, {"x", 0}, {"y", 0}, {"width", 1}, {"height", 1},
                     {"url", "https://example.org"}};
  // The revision from the creation still matches the file, so this save is accepted. Adding a node
  // changes the bytes and with them the revision.
  const json saved = ok(call("board_save", {{"id", "Plot"}, {"nodes", {node}}, {"edges", json::array()},
                                            {"expectedRev", first}}));
  EXPECT_NE(saved.at("info").at("rev"), first);
  const std::string before = file("codex/boards/Plot.canvas");
  const Answer stale =
      call("board_save", {{"id", "Plot"}, {"nodes", json::array()}, {"edges", json::array()}, {"expectedRev", first}});
  // The request carries the first revision again, which the accepted save has made stale.
  EXPECT_EQ(kind_of(stale), "conflict");
  EXPECT_EQ(message_of(stale), "changed on disk since it was read: codex/boards/Plot.canvas");
  EXPECT_EQ(file("codex/boards/Plot.canvas"), before);
  // Without expectedRev there is nothing to compare, so the save replaces the board whatever the
  // caller last read.
  EXPECT_TRUE(call("board_save", {{"id", "Plot"}, {"nodes", json::array()}, {"edges", json::array()}}).ok);
  // A save never makes a board: an id without a file is answered with not_found, and no file
  // appears.
  EXPECT_EQ(kind_of(call("board_save", {{"id", "None"}, {"nodes", json::array()}, {"edges", json::array()}})),
            "not_found");
  EXPECT_FALSE(fs::exists(boards() / "None.canvas"));
}

// A file card that names no file is refused by a save and by a new board, and nothing is
// written; a card that names one is kept.
TEST_F(BoardCommands, FileCardsMustNameAFile) {
  const json made = make("Plot");
  const std::string before = file("codex/boards/Plot.canvas");
  // A null argument leaves the file key out altogether, so the loop below covers a missing key as
  // well as an empty and a blank one.
  const auto card = [](json file) {
    json node = {{"id", "c1"}, {"type", "file"}, {"x", 0}, {"y", 0}, {"width", 200}, {"height", 80}};
    if (!file.is_null()) node["file"] = file;
    return node;
  };
  for (const json& file_value : {json(""), json("   "), json()}) {
    SCOPED_TRACE(file_value.dump());
    // The revision sent is the current one, so the refusal can only come from the card.
    const Answer saved = call("board_save", {{"id", "Plot"}, {"nodes", {card(file_value)}}, {"edges", json::array()},
                                             {"expectedRev", made.at("info").at("rev")}});
    EXPECT_EQ(kind_of(saved), "invalid");
    EXPECT_NE(message_of(saved).find("the file card c1 names no file"), std::string::npos) << saved;
    EXPECT_EQ(kind_of(call("board_create", {{"name", "Other"}, {"nodes", {card(file_value)}}, {"edges", json::array()}})),
              "invalid");
  }
  EXPECT_EQ(file("codex/boards/Plot.canvas"), before);
  EXPECT_FALSE(fs::exists(boards() / "Other.canvas"));
  // The revision from the creation is accepted even now, because the refused saves left the file
  // as it was.
  const json saved = ok(call("board_save", {{"id", "Plot"}, {"nodes", {card("manuscript/Storm.md")}},
                                            {"edges", json::array()}, {"expectedRev", made.at("info").at("rev")}}));
  EXPECT_EQ(saved.at("nodes").at(0).at("file"), "manuscript/Storm.md");
}

TEST_F(BoardCommands, RenamesNeverTakeAnotherFile) {
  make("plot");
  make("Other");
  struct Case {
    const char* from;
    const char* to;
    const char* answer;
  };
  // The rows run in order on the same two boards. The one that turns plot into Plot comes last,
  // since the rows before it start from the old id.
  const Case cases[] = {
      {"plot", "OTHER", "already_exists"},     // another board in any ASCII case
      {"plot", "other", "already_exists"},
      {"Other", "  Other ", "ok"},             // the same file name: nothing changes
      {"plot", "Plot", "ok"},                  // a change of case only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(kind_of(call("board_rename", {{"id", c.from}, {"name", c.to}})), c.answer);
  }
  EXPECT_TRUE(fs::exists(boards() / "Plot.canvas"));
  EXPECT_TRUE(fs::exists(boards() / "Other.canvas"));

  // A separate file that differs only in case (made by hand or synced) is never renamed over.
  test::write_file(boards() / "plot.canvas", "{}");
  // Plot.canvas and plot.canvas now stand side by side, which needs a file system that tells case
  // apart. PLOT equals neither name exactly and is refused all the same.
  EXPECT_EQ(kind_of(call("board_rename", {{"id", "Other"}, {"name", "plot"}})), "already_exists");
  EXPECT_EQ(kind_of(call("board_rename", {{"id", "Other"}, {"name", "PLOT"}})), "already_exists");
  EXPECT_EQ(file("codex/boards/plot.canvas"), "{}");
  // The bytes spell a capital and a small a-umlaut, so the comparison has to ignore case beyond
  // ASCII too.
  test::write_file(boards() / "\xC3\x84pfel.canvas", "{}");
  EXPECT_EQ(kind_of(call("board_rename", {{"id", "Other"}, {"name", "\xC3\xA4pfel"}})), "already_exists");

  // A board that does not read keeps its name and the error is answered.
  test::write_file(boards() / "Broken.canvas", "{\"nodes\": 5}");
  // Here nodes is a number and not a list. The rename has to read the board, so it answers the
  // format error and leaves the file under its old name.
  EXPECT_EQ(kind_of(call("board_rename", {{"id", "Broken"}, {"name", "Fixed"}})), "format");
  EXPECT_TRUE(fs::exists(boards() / "Broken.canvas"));
  EXPECT_FALSE(fs::exists(boards() / "Fixed.canvas"));

  // A rename answers the board's info directly, so path sits at the top level and not under "info"
  // as it does after a create.
  const json renamed = ok(call("board_rename", {{"id", "Other"}, {"name", "Allies"}}));
  EXPECT_EQ(renamed.at("path"), "codex/boards/Allies.canvas");
  EXPECT_TRUE(call("board_delete", {{"id", "Allies"}}).ok);
  EXPECT_EQ(kind_of(call("board_delete", {{"id", "Allies"}})), "not_found");
}

TEST_F(BoardCommands, ListingShowsWhatDoesNotParseAndSkipsTheRest) {
  make("Plot");
  fs::create_directories(boards() / "folder.canvas");
  test::write_file(boards() / "notes.txt", "x");
  test::write_file(boards() / "empty.canvas", "{}");
  // An array at the top level still reads as a board: this file is listed below without the
  // unreadable mark, as is the empty object.
  test::write_file(boards() / "array.canvas", "[[], []]");
  test::write_file(boards() / "nowidth.canvas", R"({"nodes":[{"id":"n","type":"text","x":0,"y":0,"height":1}]})");
  // Many JSON parsers accept a repeated key and keep the last value. Here it makes the board
  // unreadable.
  test::write_file(boards() / "twice.canvas", R"({"nodes":[],"nodes":[]})");
  test::write_file(boards() / ".hidden.canvas", "{}");
  // Capturing starts right before the listing, so the log holds only what that call wrote.
  testing::internal::CaptureStderr();
  const json list = ok(call("board_list"));
  const std::string log = testing::internal::GetCapturedStderr();
  std::vector<std::string> ids;
  std::vector<std::string> unreadable;
  for (const json& b : list) {
    ids.push_back(b.at("id"));
    if (b.contains("unreadable")) unreadable.push_back(b.at("id"));
  }
  // The order ignores case: by bytes, Plot would come first. The folder, the text file and the dot
  // file are missing from the list.
  EXPECT_EQ(ids, (std::vector<std::string>{"array", "empty", "nowidth", "Plot", "twice"}));
  EXPECT_EQ(unreadable, (std::vector<std::string>{"nowidth", "twice"}));
  // Index 2 is nowidth. Its file holds one node, but a board that does not parse is counted as
  // having none, while its revision is still the hash of its bytes.
  EXPECT_EQ(list.at(2).at("node_count"), 0);
  EXPECT_EQ(list.at(2).at("rev"), content_hash(file("codex/boards/nowidth.canvas")));
  EXPECT_NE(log.find("codex/boards/nowidth.canvas: invalid JSON Canvas, listed as unreadable: "), std::string::npos)
      << log;
  EXPECT_NE(log.find("codex/boards/twice.canvas: invalid JSON Canvas, listed as unreadable: "), std::string::npos)
      << log;
}

// A board file that does not parse is never replaced by a save, with or without the
// revision it was listed with; the writer mends it by hand or deletes it.
TEST_F(BoardCommands, ASaveNeverReplacesAFileThatDoesNotParse) {
  // The node lacks its width, so the file does not parse, yet it holds text that a replacing save
  // would lose.
  const std::string broken = R"({"nodes":[{"id":"n","type":"text","x":0,"y":0,"height":1,"text":"my notes"}]})";
  fs::create_directories(boards());
  test::write_file(boards() / "Broken.canvas", broken);
  // Null stands for a save without a revision. The second value is the true hash of the file, so
  // the revision check alone would let that save through.
  for (const json& rev : {json(), json(content_hash(broken))}) {
    SCOPED_TRACE(rev.dump());
    json args = {{"id", "Broken"}, {"nodes", json::array()}, {"edges", json::array()}};
    if (!rev.is_null()) args["expectedRev"] = rev;
    const Answer saved = call("board_save", args);
    EXPECT_EQ(kind_of(saved), "format");
    EXPECT_NE(message_of(saved).find("codex/boards/Broken.canvas"), std::string::npos) << saved;
    EXPECT_EQ(file("codex/boards/Broken.canvas"), broken);
  }
  // Deleting does not need the board to parse, so the broken file can still be removed.
  EXPECT_TRUE(call("board_delete", {{"id", "Broken"}}).ok);
}

TEST_F(BoardCommands, ARecordedConflictMarksItsBoardInEveryAnswer) {
  make("Plot");
  make("Other");
  const fs::path store = root() / ".vorin" / "conflicts";
  fs::create_directories(store);
  test::write_file(store / "Plot.syncthing.1700000000.theirs.canvas", "{}");
  // The record beside the saved copy names the board by its path, and the answers below follow
  // that path.
  test::write_file(store / "Plot.syncthing.1700000000.theirs.canvas.json",
                   R"({"path":"codex/boards/Plot.canvas","source":"syncthing","found_at":"2023-11-14T22:13:20Z"})");
  // at() and get<bool>() throw when the field is missing or of another type, so a lost flag cannot
  // pass for false.
  const auto flag = [](const json& info) { return info.at("has_conflict").get<bool>(); };
  const json list = ok(call("board_list"));
  // The list is sorted by name: Other is at 0 and Plot at 1.
  EXPECT_TRUE(flag(list.at(1)));
  EXPECT_FALSE(flag(list.at(0)));
  EXPECT_TRUE(flag(ok(call("board_read", {{"id", "Plot"}})).at("info")));
  EXPECT_TRUE(flag(ok(call("board_save", {{"id", "Plot"}, {"nodes", json::array()}, {"edges", json::array()}})).at("info")));
  // The mark belongs to the path and not to the board. Moved is free of it, and the new board that
  // takes the name Plot gets it at once.
  EXPECT_FALSE(flag(ok(call("board_rename", {{"id", "Plot"}, {"name", "Moved"}}))));
  EXPECT_TRUE(flag(make("Plot").at("info")));
}

TEST_F(BoardCommands, OtherJsonCanvasReadersOpenEveryBoardWritten) {
  const json node = {{"id", "n"}, {"type", "group"}, {"x", 2.5}, {"y", 0}, {"width", 10}, {"height", 10},
                     {"label", "Allies"}, {"vorinId", "abc"}};
  const json edge = {{"id", "e"}, {"fromNode", "n"}, {"toNode", "n"}, {"fromSide", "top"}, {"toEnd", "arrow"},
                     {"vorinKind", "ally"}};
  make("Empty");
  // Two nodes and an edge make the writer put a separator between entries, while the other board
  // shows both lists empty.
  make("Full", {node, node}, {edge});
  const std::string check = std::string(VORIN_SOURCE_DIR) + "/tests/data/boards/json_canvas_check.py";
  // The single quotes keep a path with spaces as one argument for the shell.
  const std::string command = "/usr/bin/python3 '" + check + "' '" + (boards() / "Empty.canvas").string() + "' '" +
                              (boards() / "Full.canvas").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace vorin::test
