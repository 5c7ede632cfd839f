// The document commands through the dispatcher: reading, saving with the
// base-hash check (written, the unchanged-body shortcut, conflict with the
// disk version and the submitted text both kept), metadata patches and the
// recovery store.

#include "commands/binder_session_fixture.hpp"
#include "core/values/content_hash.hpp"

namespace vorin::test {
namespace {

// Saves, patches and refuses documents through the dispatcher, comparing whole answers with what
// is then on disk. The fixture makes one scene, write() saves to it with a chosen base hash, and
// file() reads back the result. A save goes through if its base hash fits the body on disk or if
// that body is there already; otherwise the disk's version goes to the conflicts folder and the
// submitted text to recovery. The hash of the empty text serves as the base of a first save,
// because a new scene has an empty body.
const std::string kEmptyHash = content_hash("");

class DocCommands : public ProjectSession {
 protected:
  // The first argument is a label: answers show {scene} where the node's id would stand, while
  // files on disk hold the id itself. Expected answers therefore use the label and expected file
  // texts use scene_.
  DocCommands() { scene_ = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene One"}}); }

  // Hands back the bare answer, so that a test can compare a refusal or a conflict as well as a
  // written save.
  Answer write(const std::string& body, const std::string& base) {
    return call("doc_write", {{"id", scene_}, {"body", body}, {"baseHash", base}});
  }

  std::string scene_;
};

TEST_F(DocCommands, ReadWriteAndTheUnchangedBody) {
  EXPECT_EQ(call("doc_read", {{"id", scene_}}),
            (Answer{true, R"({"meta":{"id":"{scene}","title":"Scene One","label":null,"status":null,"synopsis":null,)"
                          R"("keywords":[],"target":null,"meta":{},"trashed_from":null},"body":"","hash":")" +
                              kEmptyHash + "\"}"}));

  const std::string body = "It was late.\n";
  const std::string hash = content_hash(body);
  // The characters are counted without white space: "It", "was" and "late." make 2 + 3 + 5 = 10,
  // though the body is 13 bytes long.
  EXPECT_EQ(write(body, kEmptyHash),
            (Answer{true, R"({"kind":"written","hash":")" + hash + R"(","counts":{"words":3,"chars":10}})"}));
  EXPECT_EQ(file("manuscript/Scene One.md"), "---\nid: " + scene_ + "\ntitle: Scene One\n---\nIt was late.\n");

  // The same body again: written at once, whatever the base hash says.
  for (const std::string base : {std::string("stale"), std::string()}) {
    // Neither base is the hash of the body on disk, so a check of the hash alone would report a
    // conflict; the equal body is what lets the save through.
    EXPECT_EQ(write(body, base),
              (Answer{true, R"({"kind":"written","hash":")" + hash + R"(","counts":{"words":3,"chars":10}})"}));
  }
  const Answer read = call("doc_read", {{"id", scene_}});
  // The hash covers the body without the front matter, so a change to the metadata alone leaves an
  // editor's base hash valid.
  EXPECT_EQ(nlohmann::json::parse(read.json).at("hash"), hash);
  EXPECT_EQ(nlohmann::json::parse(read.json).at("body"), body);
}

TEST_F(DocCommands, FrontMatterStaysByteForByte) {
  // A head that rewriting the YAML would spoil: a byte order mark, CRLF line ends, a comment after
  // the title and no line break after the closing fence.
  const std::string head = "\xEF\xBB\xBF---\r\nid: " + scene_ + "\r\ntitle: Scene One # kept\r\n---";
  write_file(root() / "manuscript/Scene One.md", head);
  // The file ends at its closing fence, so its body is empty and the empty hash fits.
  EXPECT_TRUE(write("Body.", kEmptyHash).ok);
  // The save has to add the missing line break after the fence and takes the file's own CRLF for
  // it. The body gets no final line break of its own.
  EXPECT_EQ(file("manuscript/Scene One.md"), head + "\r\nBody.");
}

TEST_F(DocCommands, ConflictKeepsTheDiskVersionAndTheSubmittedText) {
  const std::string theirs = "---\nid: " + scene_ + "\ntitle: Scene One\n---\nTheir words.\n";
  write_file(root() / "manuscript/Scene One.md", theirs);
  // The hash in the answer is that of the disk's body alone, ready to serve as the next base, and
  // the path is relative to the project root.
  EXPECT_EQ(write("My words.\n", kEmptyHash),
            (Answer{true, R"({"kind":"conflict","theirs_hash":")" + content_hash("Their words.\n") +
                              R"(","saved_to":".vorin/conflicts/Scene One.{scene}.1700000000.theirs.md"})"}));
  // The conflict copy is the whole file with its front matter, while the recovery copy holds just
  // the submitted body.
  EXPECT_EQ(file(".vorin/conflicts/Scene One." + scene_ + ".1700000000.theirs.md"), theirs);
  EXPECT_EQ(file(".vorin/recovery/Scene One." + scene_ + ".1700000000.md"), "My words.\n");
  // A conflict leaves the document itself untouched, so reading it still gives the other side's
  // words.
  EXPECT_EQ(file("manuscript/Scene One.md"), theirs);
  EXPECT_EQ(nlohmann::json::parse(call("doc_read", {{"id", scene_}}).json).at("body"), "Their words.\n");

  // A second conflict in the same second takes the next free names.
  const Answer again = write("Mine again.\n", kEmptyHash);
  EXPECT_EQ(nlohmann::json::parse(again.json).at("saved_to"),
            ".vorin/conflicts/Scene One.{scene}.1700000000.theirs-2.md");
  EXPECT_EQ(file(".vorin/recovery/Scene One." + scene_ + ".1700000000-2.md"), "Mine again.\n");
}

std::string repeated(std::string_view text, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.append(text);
  return out;
}

// Titles whose characters take several bytes each: the document is made, a
// save that meets a changed file keeps both texts, and unsaved text is kept.
TEST_F(DocCommands, LongTitlesOfWideCharacters) {
  // The file name is cut by bytes but at whole characters. Forty characters of four bytes make 160
  // bytes and fit; a 41st would make 164. With three bytes each, 53 make 159 and a 54th would make
  // 162, so the stem stays at 53.
  const struct {
    std::string title;
    std::string stem;  // of the document's file
  } cases[] = {
      {repeated("\xF0\x9F\x98\x80", 40), repeated("\xF0\x9F\x98\x80", 40)},  // the longest that fits
      {repeated("\xF0\x9F\x98\x80", 41), repeated("\xF0\x9F\x98\x80", 40)},
      {repeated("\xF0\x9F\x98\x80", 61), repeated("\xF0\x9F\x98\x80", 40)},
      {repeated("\xE5\xAD\x97", 53), repeated("\xE5\xAD\x97", 53)},
      {repeated("\xE5\xAD\x97", 54), repeated("\xE5\xAD\x97", 53)},
      {repeated("\xE5\xAD\x97", 90), repeated("\xE5\xAD\x97", 53)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const Answer created = call("node_create", {{"parent", root_id_}, {"kind", "doc"}, {"title", c.title}});
    ASSERT_TRUE(created.ok) << created;
    const nlohmann::json answer = nlohmann::json::parse(created.json);
    const std::string id = answer.at("id");
    // The new document is the last child of the manuscript, which is how its path is found in the
    // answered tree.
    const std::string path = answer.at("tree").at("manuscript").at("children").back().at("path");
    // Several titles are cut to the same stem, so a later document's file name may need an ending
    // after a hyphen; both forms are accepted.
    EXPECT_TRUE(path.starts_with("manuscript/" + c.stem + ".md") || path.starts_with("manuscript/" + c.stem + "-"));
    ASSERT_TRUE(std::filesystem::exists(root() / path));

    const std::string theirs = "---\nid: " + id + "\ntitle: " + c.title + "\n---\nTheirs.\n";
    write_file(root() / path, theirs);
    const Answer conflict = call("doc_write", {{"id", id}, {"body", "Mine.\n"}, {"baseHash", kEmptyHash}});
    ASSERT_TRUE(conflict.ok) << conflict;
    EXPECT_EQ(file(nlohmann::json::parse(conflict.json).at("saved_to")), theirs);
    // The recovery name uses the stem without such an ending. The id in it keeps documents with
    // equal stems apart.
    EXPECT_EQ(file(".vorin/recovery/" + c.stem + "." + id + ".1700000000.md"), "Mine.\n");

    // The answer is a JSON string holding the path, not an object, hence the get<std::string>()
    // below.
    const Answer kept = call("recovery_save", {{"id", id}, {"title", c.title}, {"body", "Unsaved."}});
    ASSERT_TRUE(kept.ok) << kept;
    EXPECT_EQ(file(nlohmann::json::parse(kept.json).get<std::string>()), "Unsaved.");
    // Removes the folder too, so the next round's save has to make it again.
    std::filesystem::remove_all(root() / ".vorin/recovery");
  }
}

// A document whose file name is decomposed (NFD), as some systems write
// names: the conflict copy keeps the file's form and the answer names it.
TEST_F(DocCommands, ConflictOnAFileNamedInNfd) {
  const std::string id = "nfdscene";
  const std::string theirs = "---\nid: " + id + "\ntitle: Caf\xC3\xA9\n---\nTheirs.\n";
  // The file name spells the last letter as "e" and a combining accent, the title as one
  // character: the same word to a reader, but different bytes.
  write_file(root() / "manuscript/Cafe\xCC\x81.md", "---\nid: " + id + "\ntitle: Caf\xC3\xA9\n---\n");
  // The file was put there by hand, so the project is opened again to take it in; the doc_read
  // below checks that it did.
  ASSERT_TRUE(call("project_close").ok);
  ASSERT_TRUE(call("project_open", {{"path", root().string()}}).ok);
  ASSERT_TRUE(call("doc_read", {{"id", id}}).ok);
  write_file(root() / "manuscript/Cafe\xCC\x81.md", theirs);
  // The reopened project keeps the time by the system's clock: a second conflict in the same
  // second takes the next free name, one in a later second a name of its own.
  std::vector<std::string> copies;
  for (int round = 0; round < 2; ++round) {
    const Answer conflict = call("doc_write", {{"id", id}, {"body", "Mine.\n"}, {"baseHash", kEmptyHash}});
    ASSERT_TRUE(conflict.ok) << conflict;
    const std::string saved_to = nlohmann::json::parse(conflict.json).at("saved_to");
    // The copy's name must begin with the file's own decomposed bytes. One built from the title
    // would fail here.
    EXPECT_TRUE(saved_to.starts_with(".vorin/conflicts/Cafe\xCC\x81." + id + ".")) << saved_to;
    EXPECT_EQ(file(saved_to), theirs);
    copies.push_back(saved_to);
  }
  EXPECT_TRUE(copies[0].ends_with(".theirs.md")) << copies[0];
  // Without ".theirs.md" what is left ends in the time, so the second copy begins with this stem
  // plus ".theirs" just when both fell in the same second. Then "-2" is expected, otherwise the
  // plain ending.
  const std::string first_stem = copies[0].substr(0, copies[0].size() - std::string(".theirs.md").size());
  const bool same_second = copies[1].starts_with(first_stem + ".theirs");
  EXPECT_TRUE(copies[1].ends_with(same_second ? ".theirs-2.md" : ".theirs.md")) << copies[1];
  EXPECT_NE(copies[0], copies[1]);
}

TEST_F(DocCommands, MetadataPatches) {
  struct Case {
    std::string name;
    nlohmann::json patch;
    std::string front_matter;  // between the fences, after id and title
    std::string view;          // the answer from "label" to "trashed_from"
  };
  // The rows build on one another and must stay in this order: the keywords set in the first are
  // still in the second's front matter. A key missing from a patch is left alone, null removes a
  // field, an empty keyword list removes its line, and meta is merged key by key. The compile
  // field is written to the file just when false, and the answer does not show it.
  const std::vector<Case> cases = {
      {"label and keywords set", {{"label", "draft"}, {"keywords", {"rain", "night"}}},
       "label: draft\nkeywords: [rain, night]\n",
       R"("label":"draft","status":null,"synopsis":null,"keywords":["rain","night"],"target":null,"meta":{})"},
      {"label removed, target set", {{"label", nullptr}, {"target", 500}},
       "keywords: [rain, night]\ntarget: 500\n",
       R"("label":null,"status":null,"synopsis":null,"keywords":["rain","night"],"target":500,"meta":{})"},
      {"custom fields merged; empty keywords removed", {{"meta", {{"pov", "Ann"}, {"mood", nullptr}}}, {"keywords", nlohmann::json::array()}},
       "target: 500\nmeta:\n  pov: Ann\n",
       R"("label":null,"status":null,"synopsis":null,"keywords":[],"target":500,"meta":{"pov":"Ann"})"},
      {"left out of compiling", {{"compile", false}}, "target: 500\nmeta:\n  pov: Ann\ncompile: false\n",
       R"("label":null,"status":null,"synopsis":null,"keywords":[],"target":500,"meta":{"pov":"Ann"})"},
      {"compiled again", {{"compile", true}}, "target: 500\nmeta:\n  pov: Ann\n",
       R"("label":null,"status":null,"synopsis":null,"keywords":[],"target":500,"meta":{"pov":"Ann"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(call("doc_set_meta", {{"id", scene_}, {"patch", c.patch}}),
              (Answer{true, R"({"id":"{scene}","title":"Scene One",)" + c.view + R"(,"trashed_from":null})"}));
    // The body stays empty throughout, so the file ends right after the closing fence.
    EXPECT_EQ(file("manuscript/Scene One.md"), "---\nid: " + scene_ + "\ntitle: Scene One\n" + c.front_matter + "---\n");
  }
}

TEST_F(DocCommands, FolderMetadataWithoutAFolderFile) {
  const std::string part = create("part", {{"parent", root_id_}, {"kind", "folder"}, {"title", "Part"}});
  // The child gives the folder an order to write once its file is made anew.
  create("inner", {{"parent", part}, {"kind", "doc"}, {"title", "Inner"}});
  // Without its file the folder still exists as a node, and setting a status has to create the
  // file with the children's order in it, not just the one patched field.
  std::filesystem::remove(root() / "manuscript/Part/_folder.yaml");
  EXPECT_TRUE(call("doc_set_meta", {{"id", part}, {"patch", {{"status", "done"}}}}).ok);
  EXPECT_NE(file("manuscript/Part/_folder.yaml").find("status: done\norder: ["), std::string::npos)
      << file("manuscript/Part/_folder.yaml");
}

TEST_F(DocCommands, RecoveryCopies) {
  // No node has this id: a recovery copy can be saved for a document that is gone. The colon and
  // the question mark are dropped from the title to make the file name.
  EXPECT_EQ(call("recovery_save", {{"id", "gone1234"}, {"title", "Lost: draft?"}, {"body", "text"}}),
            (Answer{true, R"(".vorin/recovery/Lost draft.gone1234.1700000000.md")"}));
  EXPECT_EQ(call("recovery_save", {{"id", "gone1234"}, {"title", "Lost: draft?"}, {"body", "more"}}),
            (Answer{true, R"(".vorin/recovery/Lost draft.gone1234.1700000000-2.md")"}));
  // The second save in the same second took a name ending in "-2", and the first copy must still
  // hold its own text.
  EXPECT_EQ(file(".vorin/recovery/Lost draft.gone1234.1700000000.md"), "text");
}

TEST_F(DocCommands, Refusals) {
  // A missing or mistyped argument is answered with a bare JSON string, while the other refusals
  // are objects with a kind and a message.
  const std::string missing_key =
      R"("invalid args `baseHash` for command `doc_write`: command doc_write missing required key baseHash")";
  struct Case {
    std::string cmd;
    nlohmann::json args;
    Answer answer;
  };
  const std::vector<Case> cases = {
      {"doc_read", {{"id", "nosuch12"}}, {false, R"({"kind":"not_found","message":"not found: nosuch12"})"}},
      {"doc_read", {{"id", root_id_}}, {false, R"({"kind":"invalid","message":"invalid request: {root} is a folder"})"}},
      {"doc_write", {{"id", root_id_}, {"body", ""}, {"baseHash", ""}},
       {false, R"({"kind":"invalid","message":"invalid request: {root} is a folder"})"}},
      {"doc_write", {{"id", scene_}, {"body", ""}}, {false, missing_key}},
      {"doc_set_meta", {{"id", scene_}, {"patch", {{"target", -1}}}},
       {false, R"("invalid args `patch` for command `doc_set_meta`: invalid value: integer `-1`, expected u32")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd + " " + c.args.dump());
    EXPECT_EQ(call(c.cmd, c.args), c.answer);
  }
  // The node is still in the project when its file goes, so this tests the save that finds no
  // file. It must answer not_found and not make the document again.
  std::filesystem::remove(root() / "manuscript/Scene One.md");
  EXPECT_EQ(call("doc_write", {{"id", scene_}, {"body", "x"}, {"baseHash", ""}}),
            (Answer{false, R"({"kind":"not_found","message":"not found: {scene}"})"}));
}

// Texts longer than any writer needs are refused before anything is read or
// written, naming the argument and its limit; a document body may be far larger
// than a title, and a whole novel in one document still saves.
TEST_F(DocCommands, TextsPastTheirLimitAreRefusedNamingTheArgument) {
  constexpr std::size_t kKb = 1024;
  constexpr std::size_t kMb = 1024 * kKb;
  // Taken before the calls, so that the file and the tree can show afterwards that no refused call
  // changed them.
  const std::string before = file("manuscript/Scene One.md");
  const auto tree = list_tree(root() / "manuscript");
  const auto refused = [](const std::string& message) {
    return Answer{false, R"({"kind":"invalid","message":"invalid request: )" + message + "\"}"};
  };
  struct Case {
    std::string cmd;
    nlohmann::json args;
    Answer answer;
  };
  // One byte past the limit; the rename at the end of the test uses 64 KB exactly and is accepted,
  // so the limit itself is allowed.
  const std::string long_title(64 * kKb + 1, 'a');
  // The limit on a patch reaches inside it: a plain value, one item in a list and a key of meta
  // are each tried. The refusal names the patch as a whole and not the field.
  const std::vector<Case> cases = {
      {"node_create", {{"parent", root_id_}, {"kind", "doc"}, {"title", long_title}},
       refused("`title` is longer than 64 KB")},
      {"node_rename", {{"id", scene_}, {"title", std::string(10 * kMb, 'a')}}, refused("`title` is longer than 64 KB")},
      {"doc_set_meta", {{"id", scene_}, {"patch", {{"synopsis", long_title}}}},
       refused("`patch` holds a text longer than 64 KB")},
      {"doc_set_meta", {{"id", scene_}, {"patch", {{"keywords", {"short", long_title}}}}},
       refused("`patch` holds a text longer than 64 KB")},
      {"doc_set_meta", {{"id", scene_}, {"patch", {{"meta", {{long_title, "x"}}}}}},
       refused("`patch` holds a text longer than 64 KB")},
      {"replace_apply",
       {{"query", {{"text", "Scene"}, {"regex", false}, {"case", false}, {"whole_word", false},
                   {"fields", {"body"}}, {"scope", {{"kind", "manuscript"}}}}},
        {"replacement", std::string(10 * kMb, 'x')}, {"hits", nullptr}},
       refused("`replacement` is longer than 64 KB")},
      {"doc_write", {{"id", scene_}, {"body", std::string(20 * kMb + 1, 'x')}, {"baseHash", kEmptyHash}},
       refused("`body` is longer than 20 MB")},
      {"recovery_save", {{"id", scene_}, {"title", "T"}, {"body", std::string(20 * kMb + 1, 'x')}},
       refused("`body` is longer than 20 MB")},
      // Within its own limit, but with its front matter larger than a document may be.
      {"doc_write", {{"id", scene_}, {"body", std::string(20 * kMb, 'x')}, {"baseHash", kEmptyHash}},
       refused("{scene} would be larger than 20 MB, too large for a document")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    EXPECT_EQ(call(c.cmd, c.args), c.answer);
  }
  EXPECT_EQ(file("manuscript/Scene One.md"), before);
  EXPECT_EQ(list_tree(root() / "manuscript"), tree) << "no node was made";

  // 500,000 words of a novel in one document.
  std::string novel;
  // Each step adds one word, every twelfth closing a line, so the count must be exactly 500000.
  // The text comes to about 3 MB, well within the 20 MB for a body.
  for (int i = 0; i < 500000; ++i) novel += (i % 12 == 11) ? "sentence.\n" : "words ";
  const Answer written = write(novel, kEmptyHash);
  // Cutting the answer to 200 bytes keeps a failure readable when the message carries a long text.
  ASSERT_TRUE(written.ok) << written.json.substr(0, 200);
  EXPECT_EQ(nlohmann::json::parse(written.json)["counts"]["words"], 500000);
  const Answer titled = call("node_rename", {{"id", scene_}, {"title", std::string(64 * kKb, 'a')}});
  EXPECT_TRUE(titled.ok) << titled.json.substr(0, 200);
}

// A document file grown past what a document may be (a sync accident) is never
// read whole nor written over: the save is refused and its text kept for recovery.
TEST_F(DocCommands, ASaveOverAFileGrownTooLargeKeepsTheText) {
  const std::filesystem::path path = root() / "manuscript/Scene One.md";
  // One byte more than 20 MB, the smallest size that is refused.
  constexpr std::uintmax_t kGrown = 20ull * 1024 * 1024 + 1;
  // Growing the file this way fills it with zero bytes without building the text in memory.
  std::filesystem::resize_file(path, kGrown);
  const Answer answer = write("my words", kEmptyHash);
  // The answer is an i/o error and not a conflict, because the body on disk is not read to be
  // compared; the message gives the full path.
  EXPECT_EQ(answer, (Answer{false, R"({"kind":"io","message":"i/o error at )" + path.string() + R"(: file too large"})"}));
  // An unchanged size shows that the save did not replace the file with its own short text.
  EXPECT_EQ(std::filesystem::file_size(path), kGrown);
  std::vector<std::string> kept;
  // Iterating throws if the folder is missing, and the comparison below wants exactly one copy, so
  // both a lost and a doubled text are noticed.
  for (const auto& entry : std::filesystem::directory_iterator(root() / ".vorin/recovery"))
    kept.push_back(read_file(entry.path()));
  EXPECT_EQ(kept, std::vector<std::string>{"my words"});
}

TEST(DocCommandsNoProject, AnswerNoProject) {
  // The state is made by hand with no project opened in it, as the other fixture would open one.
  auto state = std::make_shared<AppState>();
  Dispatcher dispatcher(state, app_command_table());
  for (const std::string name : {"doc_read", "binder_tree", "trash_empty"}) {
    std::promise<Answer> answer;
    auto future = answer.get_future();
    // The callback refers to the promise of this round, so the round has to wait on the future
    // before the promise goes out of scope.
    dispatcher.dispatch(IpcCall{name, {{"id", "a"}}, [&](bool ok, std::string json) { answer.set_value({ok, json}); }});
    EXPECT_EQ(future.get(), (Answer{false, R"({"kind":"no_project","message":"no project is open"})"})) << name;
  }
  // With no fixture to do it, the runtime is shut down here before the dispatcher and the state
  // go.
  state->runtime().shutdown();
}

}  // namespace
}  // namespace vorin::test
