// The research commands through the dispatcher: adding, importing, notes,
// opening and revealing, removing, and their refusals.

#include <future>

#include "commands/binder_session_fixture.hpp"
#include "commands/framework/long_job_count.hpp"

namespace vorin::test {
namespace {

using ResearchCommands = ProjectSession;
using nlohmann::json;

// A refusal is recorded as a test failure with the answer's text, and the caller then gets an
// empty object. The expectation is non-fatal because gtest's fatal assertions need a function that
// returns void, so the test runs on.
json ok_json(const Answer& answer) {
  EXPECT_TRUE(answer.ok) << answer.json;
  return json::parse(answer.ok ? answer.json : "{}");
}

// Keeps the listing's own order, so comparing the result with a vector checks the order as well as
// the paths.
std::vector<std::string> listed_paths(const json& listing) {
  std::vector<std::string> paths;
  for (const auto& item : listing["items"]) paths.push_back(item["path"]);
  return paths;
}

TEST_F(ResearchCommands, AddImportAndCreate) {
  EXPECT_EQ(call("research_list"), (Answer{true, R"({"items":[]})"}));
  // "%PDF-" as a data URL, named with a Windows folder.
  const Answer added =
      call("research_add", {{"name", "C:\\Users\\me\\scan.pdf"}, {"data", "data:application/pdf;base64,JVBERi0="}});
  // The same text is expected twice below, under "added" and in the listing, so both must describe
  // the item identically. The title is the file name without folder and extension, and "JVBERi0="
  // is eight base64 characters with one pad, hence 5 bytes.
  const std::string item =
      R"({"path":"research/scan.pdf","kind":"pdf","title":"scan","id":null,"bytes":5,"large":false,"source":null,"fetched":null})";
  EXPECT_EQ(added, (Answer{true, R"({"added":[)" + item + R"(],"skipped":[],"listing":{"items":[)" + item + "]}}"}));
  EXPECT_EQ(file("research/scan.pdf"), "%PDF-");
  // Nothing follows the last slash, so the name is empty. The call still succeeds and reports the
  // file as skipped. The data is bare base64 here, without the data URL prefix used above.
  const json skipped = ok_json(call("research_add", {{"name", "folder/"}, {"data", "JVBERi0="}}));
  EXPECT_EQ(skipped["skipped"].dump(), R"([{"name":"","reason":"unsupported"}])");

  // One importable text file, starting with a UTF-8 byte order mark, and three paths that fail in
  // different ways: one bad path must not fail the whole import.
  write_file(dir_.path() / "notes.txt", "\xEF\xBB\xBFPlain words.\n");
  write_file(dir_.path() / "empty.pdf", "");
  std::filesystem::create_directories(dir_.path() / "a-folder");
  const json imported = ok_json(call("research_import", {{"paths", {(dir_.path() / "notes.txt").string(),
                                                                    (dir_.path() / "empty.pdf").string(),
                                                                    (dir_.path() / "a-folder").string(),
                                                                    (dir_.path() / "none.pdf").string()}}}));
  // Fatal, because the next lines index the first element.
  ASSERT_EQ(imported["added"].size(), 1u);
  EXPECT_EQ(imported["added"][0]["path"], "research/notes.md");
  EXPECT_EQ(imported["added"][0]["title"], "notes");
  // Skipped files come back in the order they were passed, by file name alone. The comparison of
  // dumped text works because nlohmann's default objects write their keys sorted, "name" before
  // "reason".
  EXPECT_EQ(imported["skipped"].dump(),
            R"([{"name":"empty.pdf","reason":"empty"},{"name":"a-folder","reason":"folder"},{"name":"none.pdf","reason":"not_found"}])");
  // The words directly follow the closing front matter line, so the byte order mark was dropped
  // and not carried into the body.
  EXPECT_TRUE(file("research/notes.md").ends_with("---\nPlain words.\n"));

  // Outer spaces are trimmed and inner runs become one space, and the cleaned title names the file
  // too.
  const json created = ok_json(call("research_note_create", {{"title", "  Chapter   one  notes "}}));
  const std::string id = created["id"];
  EXPECT_EQ(file("research/Chapter one notes.md"), "---\nid: " + id + "\ntitle: Chapter one notes\n---\n");
  // The order isn't that of creation: scan.pdf was added first and is listed last.
  EXPECT_EQ(listed_paths(created["listing"]),
            (std::vector<std::string>{"research/Chapter one notes.md", "research/notes.md", "research/scan.pdf"}));
  // A title of question marks isn't empty, so it is accepted, but it gives no usable file name and
  // "file" stands in. The item comes first although "Chapter one notes.md" has the smaller path,
  // so the listing isn't sorted by path; an order by title fits.
  EXPECT_EQ(ok_json(call("research_note_create", {{"title", "???"}}))["listing"]["items"][0]["path"], "research/file.md");
  EXPECT_EQ(long_job_count(), 0u);
}

TEST_F(ResearchCommands, Refusals) {
  // One path over the limit of 50. The files don't exist, yet the expected answer names the count
  // and not missing files, so the limit is checked before the paths are looked at.
  const std::string paths_51 = [] {
    json paths = json::array();
    for (int i = 0; i < 51; ++i) paths.push_back("/nowhere/" + std::to_string(i) + ".pdf");
    return paths.dump();
  }();
  struct Case {
    std::string command;
    json args;
    std::string answer;
  };
  // No file named here exists, so the research_open refusals rest on the path alone. The last
  // extension decides, in either case: a.JPG is a picture despite the dot in its folder, while
  // a.pdf.desktop and "a.pdf " with its trailing space don't count as PDFs. The first answer needs
  // the R"x( delimiter because its message contains a parenthesis followed by a quote, which would
  // end a plain raw string.
  const std::vector<Case> cases = {
      {"research_add", {{"name", "a.pdf"}, {"data", "%%%"}},
       R"x({"kind":"invalid","message":"invalid request: the image data is broken (not base64)"})x"},
      {"research_add", {{"name", "a.pdf"}, {"data", "JVBERi0="}, {"instance", "not-this-one"}},
       R"({"kind":"no_project","message":"no project is open"})"},
      {"research_import", {{"paths", json::parse(paths_51)}},
       R"({"kind":"invalid","message":"invalid request: at most 50 files at once, not 51"})"},
      {"research_note_create", {{"title", " \t "}}, R"({"kind":"invalid","message":"invalid request: the title is empty"})"},
      // Notes, PDFs and pictures are shown by the app itself.
      {"research_open", {{"path", "research/a.pdf"}},
       R"({"kind":"invalid","message":"invalid request: research/a.pdf is shown in the app, not opened outside"})"},
      {"research_open", {{"path", "research/a.md"}},
       R"({"kind":"invalid","message":"invalid request: research/a.md is shown in the app, not opened outside"})"},
      {"research_open", {{"path", "research/scans.v2/a.JPG"}},
       R"({"kind":"invalid","message":"invalid request: research/scans.v2/a.JPG is shown in the app, not opened outside"})"},
      {"research_open", {{"path", "research/a.pdf.desktop"}},
       R"({"kind":"invalid","message":"invalid request: research/a.pdf.desktop would run, not open"})"},
      {"research_open", {{"path", "research/a.pdf "}},
       R"({"kind":"invalid","message":"invalid request: research/a.pdf  would run, not open"})"},
      {"research_open", {{"path", "research/a.sh"}},
       R"({"kind":"invalid","message":"invalid request: research/a.sh would run, not open"})"},
      {"research_open", {{"path", "research/../a.DOCX"}},
       R"({"kind":"invalid","message":"invalid request: research/../a.DOCX is not a research file"})"},
      {"research_reveal", {{"path", "research/none.pdf"}}, R"({"kind":"not_found","message":"not found: research/none.pdf"})"},
      {"research_remove", {{"path", "manuscript/x.md"}},
       R"({"kind":"invalid","message":"invalid request: manuscript/x.md is not a research file"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(call(c.command, c.args), (Answer{false, c.answer})) << c.command << c.args;
  // A refused command leaves nothing behind, not even the folder.
  EXPECT_FALSE(std::filesystem::exists(root() / "research"));
}

TEST_F(ResearchCommands, OpenRevealAndRemove) {
  std::vector<std::string> opened;
  // A second app whose opener only records what it was asked for, so the test starts no outside
  // program. The callback holds a reference to the vector above, which is declared first and so
  // outlives the app.
  auto app = std::make_shared<AppState>(AppServices{process_env(), {}, [&](const std::filesystem::path& path, bool reveal) {
    opened.push_back((reveal ? "reveal " : "open ") + path.string());
    return Status{};
  }});
  // Both apps share one project, so the commands run below work on the fixture's files.
  std::shared_ptr<OpenProject> project = state_->lock_project_slot().project();
  app->lock_project_slot().project() = project;
  Dispatcher dispatcher{app, app_command_table()};
  // Turns the dispatcher's callback into a plain return value, whichever thread answers. The
  // callback refers to the local promise, which stays valid because the lambda waits for the
  // answer before returning; a command that never answered would hang the test.
  auto run = [&](const std::string& name, json args) {
    std::promise<Answer> answer;
    auto future = answer.get_future();
    dispatcher.dispatch(IpcCall{name, std::move(args), [&](bool ok, std::string text) { answer.set_value({ok, text}); }});
    return future.get();
  };
  std::filesystem::create_directories(root() / "research/a");
  write_file(root() / "research/a/b.DOCX", "doc");
  write_file(root() / "research/a/c.pdf", "%PDF-");
  // The opener is expected to get canonical paths, which differ from root() if the temporary
  // folder lies behind a symbolic link.
  const std::string canonical = std::filesystem::canonical(root()).string();
  EXPECT_EQ(run("research_open", {{"path", "research/a/b.DOCX"}}), (Answer{true, "null"}));
  // A PDF may be revealed in its folder, though research_open refuses it.
  EXPECT_EQ(run("research_reveal", {{"path", "research/a/c.pdf"}}), (Answer{true, "null"}));
  EXPECT_EQ(opened, (std::vector<std::string>{"open " + canonical + "/research/a/b.DOCX",
                                              "reveal " + canonical + "/research/a/c.pdf"}));
  // Without a history the file is kept, never lost.
  const json removed = ok_json(run("research_remove", {{"path", "research/a/c.pdf"}}));
  EXPECT_TRUE(removed["checkpoint"].is_null());
  ASSERT_EQ(removed["kept"].size(), 1u);
  // "kept" names where the removed file went, relative to the project root; its content must have
  // survived there.
  EXPECT_EQ(read_file(root() / removed["kept"][0].get<std::string>()), "%PDF-");
  EXPECT_FALSE(std::filesystem::exists(root() / "research/a/c.pdf"));
  EXPECT_EQ(listed_paths(removed["listing"]), (std::vector<std::string>{"research/a/b.DOCX"}));
  (void)app->take_open_project();
  app->runtime().shutdown();
}

// Research notes are documents of the binder's store that stay where research keeps them.
TEST_F(ResearchCommands, ResearchNotesStayInTheResearchFolder) {
  const std::string note = ok_json(call("research_note_create", {{"title", "Harbour"}}))["id"];
  // Registered ids show up in answers as their placeholder, which keeps expected texts independent
  // of the real id.
  names_[note] = "{note}";
  struct Case {
    std::string command;
    json args;
    std::string message;
  };
  // These are the binder's general commands, aimed either at the note or at the research folder
  // itself, which is addressed by the fixed id "research-folder".
  const std::vector<Case> cases = {
      {"node_create", {{"parent", "research-folder"}, {"kind", "doc"}, {"title", "X"}},
       "research notes are made with research_note_create"},
      {"node_move", {{"id", note}, {"parent", root_id_}, {"index", 0}}, "research notes stay in research/ (research_remove)"},
      {"node_trash", {{"id", note}}, "research notes aren't trashed: use research_remove"},
      {"node_rename", {{"id", "research-folder"}, {"title", "Notes"}}, "the research folder has no metadata"},
      {"node_rename_file", {{"id", "research-folder"}}, "Codex and research folders keep their names"},
      {"doc_set_meta", {{"id", "research-folder"}, {"patch", {{"label", "x"}}}}, "the research folder has no metadata"},
  };
  // The message is pasted into the JSON text unescaped, so a case whose message holds a quote or
  // backslash would have to escape it itself.
  for (const Case& c : cases) {
    EXPECT_EQ(call(c.command, c.args), (Answer{false, R"({"kind":"invalid","message":"invalid request: )" + c.message + "\"}"}))
        << c.command;
  }
  // The note itself reads and saves like any document.
  const json read = ok_json(call("doc_read", {{"id", note}}));
  // The "kind" checked here belongs to a successful answer: ok_json has already failed the test if
  // the save was refused.
  EXPECT_TRUE(ok_json(call("doc_write", {{"id", note}, {"body", "Gulls.\n"}, {"baseHash", read["hash"]}}))
                  .contains("kind"));
  EXPECT_TRUE(file("research/Harbour.md").ends_with("Gulls.\n"));
}

}  // namespace
}  // namespace vorin::test
