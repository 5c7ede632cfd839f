// The binder and trash commands through the dispatcher: a binder of folders
// and documents built, moved, retitled and renamed; nodes trashed, restored
// and deleted for good.

#include <fstream>
#include "commands/binder_session_fixture.hpp"

namespace vorin::test {
namespace {

// A document node's JSON with everything but id, title and path at its defaults.
std::string doc_json(const std::string& id, const std::string& title, const std::string& path,
                     const std::string& trashed_from = "null") {
  // The pieces are joined without JSON escaping, so ids, titles and paths must not need any.
  // trashed_from is inserted as raw JSON: a caller passes null or a string with its own quotes.
  // Whole answers are compared as text, so the key order here has to match the program's.
  return R"({"id":")" + id + R"(","kind":"doc","title":")" + title + R"(","path":")" + path +
         R"(","label":null,"status":null,"trashed_from":)" + trashed_from +
         R"(,"counts":{"words":0,"chars":0},"synopsis":null,"keywords":[],"meta":{},"doc_type":null,"compile":true,"children":[]})";
}

// children is ready-made JSON, with the commas between nodes put in by the caller; an empty string
// gives an empty array.
std::string folder_json(const std::string& id, const std::string& title, const std::string& path,
                        const std::string& children, const std::string& trashed_from = "null") {
  return R"({"id":")" + id + R"(","kind":"folder","title":")" + title + R"(","path":")" + path +
         R"(","label":null,"status":null,"trashed_from":)" + trashed_from +
         R"(,"counts":{"words":0,"chars":0},"synopsis":null,"keywords":[],"meta":{},"doc_type":null,"compile":true,"children":[)" +
         children + "]}";
}

// The root's id appears as {root} because the session's call() swaps known ids for their labels
// before an answer is compared.
std::string tree_json(const std::string& children, const std::string& trash = "") {
  return R"({"manuscript":)" + folder_json("{root}", "Manuscript", "manuscript", children) + R"(,"trash":[)" + trash +
         "]}";
}

// Gives every test the same starting tree: the folder Part One holding Bridge and then Arrival,
// followed by the document Coda at the root. Nodes are made through create(), which registers
// their ids, so later answers show {part}, {a}, {b} and {c}.
class BinderCommands : public ProjectSession {
 protected:
  BinderCommands() {
    part_ = create("part", {{"parent", root_id_}, {"kind", "folder"}, {"title", "Part One"}});
    a_ = create("a", {{"parent", part_}, {"kind", "doc"}, {"title", "Arrival"}});
    // Index 0 puts Bridge ahead of Arrival although it is created later, so expected orders read
    // b, a.
    b_ = create("b", {{"parent", part_}, {"kind", "doc"}, {"title", "Bridge"}, {"index", 0}});
    c_ = create("c", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Coda"}});
  }
  std::string part_, a_, b_, c_;
};

TEST_F(BinderCommands, BuildTheBinder) {
  EXPECT_EQ(call("binder_tree"),
            (Answer{true, tree_json(folder_json("{part}", "Part One", "manuscript/Part One",
                                                doc_json("{b}", "Bridge", "manuscript/Part One/Bridge.md") + "," +
                                                    doc_json("{a}", "Arrival", "manuscript/Part One/Arrival.md")) +
                                    "," + doc_json("{c}", "Coda", "manuscript/Coda.md"))}));
  // Files on disk hold the real ids, since labels are put into answers only; hence the member
  // variables here instead of "{part}".
  EXPECT_EQ(file("manuscript/Part One/_folder.yaml"),
            "id: " + part_ + "\ntitle: Part One\norder: [" + b_ + ", " + a_ + "]\n");
  // Compares from "order:" to the end of the file, leaving out whatever the root's folder file
  // holds before it.
  EXPECT_EQ(file("manuscript/_folder.yaml").substr(file("manuscript/_folder.yaml").find("order:")),
            "order: [" + part_ + ", " + c_ + "]\n");

  // A document cannot be a parent, and the refusal names it by id, shown here as {c}.
  const Answer created = call("node_create", {{"parent", c_}, {"kind", "doc"}, {"title", "x"}});
  EXPECT_EQ(created, (Answer{false, R"({"kind":"invalid","message":"invalid request: {c} is not a folder"})"}));
}

TEST_F(BinderCommands, CreateRefusals) {
  struct Case {
    nlohmann::json args;
    std::string message;
  };
  // Apart from the fault under test the arguments are well formed, so the message can be tied to
  // one rule. A title of two spaces counts as empty, and a keyword of one space as blank.
  const std::vector<Case> cases = {
      {{{"parent", root_id_}, {"kind", "doc"}, {"title", "  "}}, "invalid request: the title is empty"},
      {{{"parent", root_id_}, {"kind", "folder"}, {"title", "F"}, {"template", "builtin:scene"}},
       "invalid request: templates make docs, not folders"},
      {{{"parent", root_id_}, {"kind", "doc"}, {"title", "T"}, {"meta", {{"target", 0}}}},
       "invalid request: a target must be greater than 0"},
      {{{"parent", root_id_}, {"kind", "doc"}, {"title", "T"}, {"meta", {{"keywords", {" "}}}}},
       "invalid request: a keyword is blank"},
      {{{"parent", root_id_}, {"kind", "doc"}, {"title", "T"}, {"meta", {{"label", ""}}}},
       "invalid request: a label or status is blank"},
      {{{"parent", "nosuch12"}, {"kind", "doc"}, {"title", "T"}}, "not found: nosuch12"},
      {{{"parent", root_id_}, {"kind", "doc"}, {"title", "T"}, {"template", "builtin:place"}},
       "invalid request: builtin:place is not a scene template"},
      {{{"parent", root_id_}, {"kind", "doc"}, {"title", "T"}, {"template", "templates/none.md"}},
       "not found: template templates/none.md"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.dump());
    const Answer got = call("node_create", c.args);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(nlohmann::json::parse(got.json).at("message"), c.message);
  }
  // An unknown kind is refused while the arguments are read, so the answer is a bare string and
  // not an object with kind and message. Matching is case-sensitive: "Folder" is not "folder".
  EXPECT_EQ(call("node_create", {{"parent", root_id_}, {"kind", "Folder"}, {"title", "T"}}),
            (Answer{false, R"("invalid args `kind` for command `node_create`: unknown variant `Folder`, expected `folder` or `doc`")"}));
}

TEST_F(BinderCommands, CreateFromASceneTemplate) {
  std::filesystem::create_directories(root() / "templates");
  {
    // The inner block closes the stream, so the template is fully on disk before node_create reads
    // it.
    std::ofstream out(root() / "templates" / "card.md", std::ios::binary);
    out << "---\ntitle: Scene card\nstatus: draft\ntemplate_for: scene\n---\n# {{title}}\n\nBegun {{date}}.\n";
  }
  // Values come from two places: the status from the template's front matter and the label from
  // meta. The title given here wins over the template's "Scene card" and also fills {{title}} in
  // the body.
  const Answer created = call("node_create", {{"parent", root_id_},
                                              {"kind", "doc"},
                                              {"title", "Opening"},
                                              {"template", "templates/card.md"},
                                              {"meta", {{"label", "blue"}}}});
  ASSERT_TRUE(created.ok) << created;
  const std::string text = file("manuscript/Opening.md");
  EXPECT_NE(text.find("title: Opening\n"), std::string::npos) << text;
  EXPECT_NE(text.find("status: draft\n"), std::string::npos) << text;
  EXPECT_NE(text.find("label: blue\n"), std::string::npos) << text;
  // template_for describes the template itself and must not be copied into the new document.
  EXPECT_EQ(text.find("template_for"), std::string::npos) << text;
  // Matching just "20" keeps the check independent of the exact date put in for {{date}}, while
  // still showing that the placeholder was replaced. The leading "---" shows that the body follows
  // the front matter directly.
  EXPECT_NE(text.find("---\n# Opening\n\nBegun 20"), std::string::npos) << text;
}

TEST_F(BinderCommands, MoveRetitleAndRename) {
  // Within a folder to the index it has: no write; out to the root: renamed into place.
  EXPECT_TRUE(call("node_move", {{"id", b_}, {"parent", part_}, {"index", 0}}).ok);
  // Occupies the name Arrival.md in the root, so the move below has to settle on Arrival-2.md
  // instead of overwriting the file.
  write_file(root() / "manuscript/Arrival.md", "taken");
  // Index 10 lies far past the end of the root's order, and the move is still accepted.
  EXPECT_TRUE(call("node_move", {{"id", a_}, {"parent", root_id_}, {"index", 10}}).ok);
  EXPECT_TRUE(std::filesystem::exists(root() / "manuscript/Arrival-2.md"));
  // The folder the document left must drop its id from the stored order, or it would go on listing
  // a node that is elsewhere.
  EXPECT_EQ(file("manuscript/Part One/_folder.yaml"), "id: " + part_ + "\ntitle: Part One\norder: [" + b_ + "]\n");

  EXPECT_EQ(call("node_move", {{"id", part_}, {"parent", part_}, {"index", 0}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: cannot move a folder into itself"})"}));
  EXPECT_EQ(call("node_move", {{"id", root_id_}, {"parent", part_}, {"index", 0}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: the manuscript root cannot move"})"}));

  // Retitling trims the spaces and changes the front matter only; the file keeps the name Coda.md
  // until node_rename_file is called.
  EXPECT_TRUE(call("node_rename", {{"id", c_}, {"title", "  Finale "}}).ok);
  EXPECT_EQ(file("manuscript/Coda.md"), "---\nid: " + c_ + "\ntitle: Finale\n---\n");
  const Answer renamed = call("node_rename_file", {{"id", c_}});
  EXPECT_NE(renamed.json.find(R"("title":"Finale","path":"manuscript/Finale.md")"), std::string::npos) << renamed.json;
  // The file already matches the title, so a second rename changes nothing and simply answers with
  // the current tree.
  EXPECT_EQ(call("node_rename_file", {{"id", c_}}), call("binder_tree"));
}

// Whether the answer's tree holds the node of that id.
bool tree_holds(const std::string& tree_answer, const std::string& id) {
  const nlohmann::json answer = nlohmann::json::parse(tree_answer);
  // Some commands answer with the tree under "tree" beside other keys, while others answer with
  // the tree itself; both are accepted. The reference points into answer, which therefore has to
  // stay alive for the whole search.
  const nlohmann::json& tree = answer.contains("tree") ? answer.at("tree") : answer;
  // A depth-first walk with its own stack, started from the manuscript root and from the top-level
  // trash items, so a node in either place is found.
  std::vector<nlohmann::json> stack{tree.at("manuscript")};
  for (const auto& top : tree.at("trash")) stack.push_back(top);
  while (!stack.empty()) {
    // Copied and not referenced, because pop_back destroys the element before its children are
    // read.
    const nlohmann::json node = stack.back();
    stack.pop_back();
    if (node.at("id") == id) return true;
    for (const auto& child : node.at("children")) stack.push_back(child);
  }
  return false;
}

// Titles whose plain file name the walks skip (hidden, the folder file, a
// temporary file) or take for a sync-conflict copy: the node is made, renamed
// and reopened under a name the project reads, and nothing is taken for a copy.
TEST_F(BinderCommands, TitlesNeverNameFilesTheScanLeavesOut) {
  const std::vector<std::string> titles = {
      "~Prologue", ".Notes", "Notes (Laptop's conflicted copy)", "Log.sync-conflict-20240101-123456",
      "Log.sync-conflict-20240101-123456-ABCDEFG.txt", "_folder.yaml", "Draft.vorin-tmp"};
  std::vector<std::string> made;
  for (const std::string& title : titles) {
    for (const char* kind : {"doc", "folder"}) {
      SCOPED_TRACE(title + " " + kind);
      const Answer created = call("node_create", {{"parent", root_id_}, {"kind", kind}, {"title", title}});
      ASSERT_TRUE(created.ok) << created;
      // The id can be read straight from the answer because this test does not register it in
      // names_, so call() leaves it unreplaced.
      const std::string id = nlohmann::json::parse(created.json).at("id");
      EXPECT_TRUE(tree_holds(created.json, id)) << created;
      EXPECT_TRUE(tree_holds(call("binder_tree").json, id));
      // Reading the document shows that its file can be found under the name chosen for it, not
      // just that the tree lists it.
      if (std::string(kind) == "doc") {
        EXPECT_TRUE(call("doc_read", {{"id", id}}).ok);
      }
      made.push_back(id);
    }
  }

  // Retitled, then the file renamed after the title: a document, and a folder with its scenes.
  for (const std::string& title : titles) {
    // c_ covers a single file and part_ a folder, where the paths of the scenes inside change
    // along with it.
    for (const std::string& id : {c_, part_}) {
      SCOPED_TRACE(title + " " + id);
      ASSERT_TRUE(call("node_rename", {{"id", id}, {"title", title}}).ok);
      const Answer renamed = call("node_rename_file", {{"id", id}});
      ASSERT_TRUE(renamed.ok) << renamed;
      // These nodes are registered, so the answer carries their labels; the search has to use
      // names_[held] and not the raw id.
      for (const std::string& held : {id, a_, b_}) EXPECT_TRUE(tree_holds(renamed.json, names_[held])) << held;
      EXPECT_TRUE(call("doc_read", {{"id", a_}}).ok);
    }
  }

  // At the next open every node is still there, and nothing went to the conflict store.
  made.insert(made.end(), {part_, a_, b_, c_});
  // Closing first makes the open below rebuild the tree from disk, so a file name that the scan
  // skips would show up as a lost node.
  ASSERT_TRUE(call("project_close").ok);
  ASSERT_TRUE(call("project_open", {{"path", root().string()}}).ok);
  const Answer reopened = call("binder_tree");
  // The list mixes the 14 nodes made here, which keep their raw ids in answers, with the four from
  // the fixture, which appear under their labels.
  for (const std::string& id : made) EXPECT_TRUE(tree_holds(reopened.json, names_.contains(id) ? names_[id] : id)) << id;
  EXPECT_FALSE(std::filesystem::exists(root() / ".vorin/conflicts"));
}

TEST_F(BinderCommands, TrashRestoreAndDelete) {
  // The whole folder moves to the trash with its documents still inside. The folder alone records
  // where it came from; Bridge and Arrival keep a null trashed_from because they were not trashed
  // themselves.
  EXPECT_EQ(call("node_trash", {{"id", part_}}),
            (Answer{true, tree_json(doc_json("{c}", "Coda", "manuscript/Coda.md"),
                                    folder_json("{part}", "Part One", "trash/Part One",
                                                doc_json("{b}", "Bridge", "trash/Part One/Bridge.md") + "," +
                                                    doc_json("{a}", "Arrival", "trash/Part One/Arrival.md"),
                                                "\"{root}\""))}));
  // The origin is written to the folder file too, so it is on disk for a later restore.
  EXPECT_EQ(file("trash/Part One/_folder.yaml"),
            "id: " + part_ + "\ntitle: Part One\ntrashed_from: " + root_id_ + "\norder: [" + b_ + ", " + a_ + "]\n");
  EXPECT_EQ(call("node_trash", {{"id", part_}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: {part} is already in the trash"})"}));
  EXPECT_EQ(call("node_trash", {{"id", root_id_}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: the manuscript root cannot be trashed"})"}));
  // Nodes inside a trashed folder cannot be deleted or restored one by one: a_ is refused here and
  // again by node_restore below.
  EXPECT_EQ(call("trash_delete", {{"id", a_}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: {a} is inside a trashed folder: delete the folder"})"}));
  EXPECT_EQ(call("trash_delete", {{"id", c_}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: {c} is not in the trash"})"}));
  EXPECT_EQ(call("node_restore", {{"id", a_}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: {a} is not a top-level trash item"})"}));

  // Restored to the end of the folder it came from, under a free name.
  EXPECT_TRUE(call("node_trash", {{"id", c_}}).ok);
  EXPECT_EQ(file("trash/Coda.md"), "---\nid: " + c_ + "\ntitle: Coda\ntrashed_from: " + root_id_ + "\n---\n");
  // The blocking file differs from Coda.md in letter case alone and still counts as taken, so the
  // restored document becomes Coda-2.md. Such a pair could not exist side by side on a disk that
  // ignores case.
  write_file(root() / "manuscript/coda.md", "taken");
  EXPECT_TRUE(call("node_restore", {{"id", c_}}).ok);
  // Restoring also removes the trashed_from line, leaving the front matter as it was before the
  // trashing.
  EXPECT_EQ(file("manuscript/Coda-2.md"), "---\nid: " + c_ + "\ntitle: Coda\n---\n");
  // With the blocking file gone, the rename brings the document back to Coda.md, the path that the
  // expected trees below rely on.
  std::filesystem::remove(root() / "manuscript/coda.md");
  EXPECT_TRUE(call("node_rename_file", {{"id", c_}}).ok);

  // Deleted for good: the folder's files first, its folder file last; no history, nothing kept.
  EXPECT_EQ(call("trash_delete", {{"id", part_}}),
            (Answer{true, R"({"removed":["{part}","{b}","{a}"],"checkpoint":null,"unused_assets":[],"kept":[],"tree":)" +
                              tree_json(doc_json("{c}", "Coda", "manuscript/Coda.md")) + "}"}));
  EXPECT_FALSE(std::filesystem::exists(root() / "trash/Part One"));
  // Emptying a trash that holds nothing succeeds, with the same answer shape as a delete and an
  // empty removed list.
  EXPECT_EQ(call("trash_empty"),
            (Answer{true, R"({"removed":[],"checkpoint":null,"unused_assets":[],"kept":[],"tree":)" +
                              tree_json(doc_json("{c}", "Coda", "manuscript/Coda.md")) + "}"}));
}

}  // namespace
}  // namespace vorin::test
