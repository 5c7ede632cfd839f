// The export commands through the dispatcher.

#include "commands/binder_session_fixture.hpp"
#include "commands/framework/long_job_count.hpp"
#include "support/recording_opener.hpp"
#include "support/shell_output.hpp"

namespace vorin::test {
namespace {

using CompileCommands = ProjectSession;
using nlohmann::json;

TEST_F(CompileCommands, ConfigOfANewProjectIsTheDefaults) {
  const Answer answer = call("compile_config");
  ASSERT_TRUE(answer.ok) << answer;
  const nlohmann::json config = nlohmann::json::parse(answer.json);
  EXPECT_TRUE(config["author"].is_null());
  EXPECT_TRUE(config["last"].is_null());
  // Stops the test on a wrong count, because a preset is picked by index below.
  ASSERT_EQ(config["presets"].size(), 5u);
  std::vector<std::string> formats;
  for (const auto& preset : config["presets"]) formats.push_back(preset["format"]);
  // The order counts as well as the set: index 2 is docx, the preset whose font is checked next.
  EXPECT_EQ(formats, (std::vector<std::string>{"md", "html", "docx", "epub", "pdf"}));
  EXPECT_EQ(config["presets"][2]["font"], "Times New Roman");
}

// Gives a complete preset in which callers vary just the format and the scope; without a scope it
// takes the whole manuscript.
json preset_of(const std::string& format, json scope = {{"kind", "manuscript"}}) {
  return {{"format", format}, {"scope", scope}, {"front_matter", true}, {"paragraphs", "spaced"},
          {"page", "a5"}, {"font", "Libertinus Serif"}, {"running_heads", false}, {"page_numbers", false}};
}

// Flattens a refusal to "kind: message", so {"kind":"not_found","message":"not found: missing"}
// becomes "not_found: not found: missing". A missing key reads as an empty string, but the answer
// has to be a JSON object: `value` throws on anything else, such as null.
std::string error_of(const Answer& answer) {
  const json error = json::parse(answer.json);
  return error.value("kind", "") + ": " + error.value("message", "");
}

TEST_F(CompileCommands, CompilesTheManuscriptToMarkdown) {
  const std::string id = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Opening"}});
  const json read = json::parse(call("doc_read", {{"id", id}}).json);
  // A write names the hash of the text it is based on, so the document has to be read first.
  ASSERT_TRUE(call("doc_write", {{"id", id}, {"body", "Hello *world*.\n"}, {"baseHash", read["hash"]}}).ok);
  const std::string cut = create("cut", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Cut"}});
  // Turning `compile` off keeps this document out of the output; it is counted under `excluded`
  // instead of `docs`.
  ASSERT_TRUE(call("doc_set_meta", {{"id", cut}, {"patch", {{"compile", false}}}}).ok);
  const std::string out = (dir_.path() / "Book.md").string();
  const Answer answer = call("compile", {{"preset", preset_of("md")}, {"path", out}});
  ASSERT_TRUE(answer.ok) << answer;
  const json result = json::parse(answer.json);
  EXPECT_EQ(result["path"], out);
  EXPECT_EQ(result["format"], "md");
  EXPECT_EQ(result["docs"], 1);
  EXPECT_EQ(result["excluded"], 1);
  EXPECT_EQ(result["files"], 1);
  EXPECT_TRUE(result["pages"].is_null());
  // The project's title comes first, then the document's title as a heading, then its body
  // unchanged. Nothing of "Cut" may appear.
  EXPECT_EQ(read_file(out), "# Book\n\n# Opening\n\nHello *world*.\n");
  EXPECT_EQ(result["bytes"], read_file(out).size());
  // Once the compile has answered, it must no longer be counted as a long job.
  EXPECT_EQ(long_job_count(), 0u);
}

// Every format the dispatcher knows writes its file; a PDF also counts its pages
// and names a font the program does not have.
TEST_F(CompileCommands, CompilesEachFormat) {
  const std::string id = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Opening"}});
  const json read = json::parse(call("doc_read", {{"id", id}}).json);
  ASSERT_TRUE(call("doc_write", {{"id", id}, {"body", "Hello *world*.\n"}, {"baseHash", read["hash"]}}).ok);
  // The opening bytes tell the formats apart from a mere file name: EPUB and DOCX are both ZIP
  // archives and begin with the same local header mark "PK\x03\x04".
  const struct {
    std::string format;
    std::string starts;
  } cases[] = {{"html", "<!DOCTYPE html>"}, {"epub", "PK\x03\x04"}, {"docx", "PK\x03\x04"}, {"pdf", "%PDF-"}};
  for (const auto& c : cases) {
    const std::string out = (dir_.path() / ("Book." + c.format)).string();
    json preset = preset_of(c.format);
    // A font that is not there doesn't fail the compile; it succeeds and reports the font as a
    // warning.
    if (c.format == "pdf") preset["font"] = "No Such Font Family";
    const Answer answer = call("compile", {{"preset", preset}, {"path", out}});
    ASSERT_TRUE(answer.ok) << c.format << ": " << answer;
    const json result = json::parse(answer.json);
    EXPECT_EQ(result["format"], c.format);
    EXPECT_EQ(read_file(out).substr(0, c.starts.size()), c.starts) << c.format;
    if (c.format == "pdf") {
      EXPECT_GE(result["pages"].get<int>(), 2) << "a title page and the chapter";
      // Compares the whole list, so a second warning would fail the test too.
      EXPECT_EQ(result["warnings"], json::parse(R"([{"kind":"font_missing","font":"No Such Font Family"}])"));
    } else {
      EXPECT_TRUE(result["pages"].is_null());
    }
  }
}

// A PDF of text in a script that no installed font has says so; text that an
// installed font has (Japanese beside English) is set without a warning.
TEST_F(CompileCommands, APdfNamesTheScriptsNoFontHas) {
  const std::string id = create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Opening"}});
  const struct {
    std::string body;
    json warnings;
  } cases[] = {{"She said こんにちは.\n", json::array()},
               {"Runes \U00010C80\U00010C81 here.\n", json::parse(R"([{"kind":"script_missing","script":"Old Hungarian"}])")}};
  // Asks fontconfig for installed fonts that cover U+10C80, the first of the two runes below. An
  // empty output means there is none, which is what the expected warning depends on.
  const bool rare_face = !test::shell_output("fc-list ':charset=10c80'").empty();
  for (const auto& c : cases) {
    // With such a font installed the warning can't be expected, so that case is skipped; the
    // Japanese one runs either way.
    if (rare_face && !c.warnings.empty()) continue;
    // Read again in each round, because the write of the round before changed the body and with it
    // the hash to give as base.
    const json read = json::parse(call("doc_read", {{"id", id}}).json);
    ASSERT_TRUE(call("doc_write", {{"id", id}, {"body", c.body}, {"baseHash", read["hash"]}}).ok);
    const Answer answer =
        call("compile", {{"preset", preset_of("pdf")}, {"path", (dir_.path() / "Book.pdf").string()}});
    ASSERT_TRUE(answer.ok) << answer;
    EXPECT_EQ(json::parse(answer.json)["warnings"], c.warnings) << c.body;
  }
}

TEST_F(CompileCommands, CompilesAFolderAndACollection) {
  // The folder holds a, while b lies beside it at the top, so the scopes below give different
  // sets.
  const std::string part = create("part", {{"parent", root_id_}, {"kind", "folder"}, {"title", "Part"}});
  const std::string a = create("a", {{"parent", part}, {"kind", "doc"}, {"title", "A"}});
  const std::string b = create("b", {{"parent", root_id_}, {"kind", "doc"}, {"title", "B"}});
  // Unlike the collections in the collection tests, this one has no `query` key at all, and saving
  // takes it.
  const json collection = {{"id", ""}, {"name", "Picks"}, {"kind", "manual"}, {"color", "ai"}, {"items", {b, a}}};
  const Answer saved = call("collection_save", {{"collection", collection}});
  ASSERT_TRUE(saved.ok) << saved;
  const std::string picks = json::parse(saved.json)["id"];
  // `docs` counts documents and not folders: the folder scope gives 1 (a), the collection 2 (b and
  // a), and the manuscript also 2, because it reaches a inside the folder.
  const struct {
    json scope;
    int docs;
  } cases[] = {
      {{{"kind", "folder"}, {"id", part}}, 1},
      {{{"kind", "collection"}, {"id", picks}}, 2},
      {{{"kind", "manuscript"}}, 2},
  };
  for (const auto& c : cases) {
    // Each round uses the same path, so a compile may replace an earlier output.
    const std::string out = (dir_.path() / "out.md").string();
    const Answer answer = call("compile", {{"preset", preset_of("md", c.scope)}, {"path", out}});
    ASSERT_TRUE(answer.ok) << c.scope.dump() << ": " << answer;
    EXPECT_EQ(json::parse(answer.json)["docs"], c.docs) << c.scope.dump();
  }
}

TEST_F(CompileCommands, RefusalsWriteNothing) {
  // Gives the manuscript something to compile, so the first two cases are refused for their path
  // and not for lack of text.
  create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Opening"}});
  const std::string folder = create("folder", {{"parent", root_id_}, {"kind", "folder"}, {"title", "Empty"}});
  // The cases are a relative path, a path inside `manuscript/`, a folder without documents and an
  // unknown folder id. The last two have a good path, so it is the scope that is refused.
  const struct {
    json preset;
    std::string path;
    std::string error;
  } cases[] = {
      {preset_of("md"), "Book.md", "invalid: invalid request: not an absolute file path: Book.md"},
      {preset_of("md"), (root() / "manuscript" / "Book.md").string(),
       "invalid: invalid request: a compiled file can't go inside the project's manuscript/ folder"},
      {preset_of("md", {{"kind", "folder"}, {"id", folder}}), (dir_.path() / "Book.md").string(),
       "invalid: invalid request: nothing to compile"},
      {preset_of("md", {{"kind", "folder"}, {"id", "missing"}}), (dir_.path() / "Book.md").string(),
       "not_found: not found: missing"},
  };
  for (const auto& c : cases) {
    const Answer answer = call("compile", {{"preset", c.preset}, {"path", c.path}});
    EXPECT_FALSE(answer.ok) << c.path;
    EXPECT_EQ(error_of(answer), c.error) << c.path;
  }
  // The outer directory lists what the project folder lists plus that folder itself, hence the +
  // 1. A Book.md left beside the project would make it + 2.
  EXPECT_EQ(list_tree(dir_.path()).size(), list_tree(root()).size() + 1) << "only the project's folder is there";
}

// A compile never writes over a file the project reads or keeps, however the path
// reaches it; the refusal names the reason, the file stays byte for byte, and the
// project opens again. A new file elsewhere in the project folder is written.
TEST_F(CompileCommands, TheProjectsOwnFilesAreNeverCompiledOver) {
  create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Opening"}});
  // Fills each file with a text of its own that a compile would visibly replace. `vorin.yaml` and
  // `.gitignore` are not in the list and keep the content they have.
  for (const char* rel : {"timeline.yaml", "collections.yaml", ".vorin/local/state.json", "research/note.md",
                          ".git/HEAD", ".git/index"}) {
    std::filesystem::create_directories((root() / rel).parent_path());
    write_file(root() / rel, std::string("kept ") + rel + "\n");
  }
  std::filesystem::create_directories(dir_.path() / "elsewhere");
  // A link from outside into `research/`, which exists since the loop above wrote a note there.
  // Following the link and then `..` leads to the project folder, so `into-research/../vorin.yaml`
  // is the project's own file, although shortening the text alone would give
  // `elsewhere/vorin.yaml`.
  std::filesystem::create_directory_symlink(root() / "research", dir_.path() / "elsewhere" / "into-research");
  // The refusals come in two forms: a whole folder is closed to compiled files, or a single file
  // in the project folder may not be replaced.
  const std::string inside = "invalid: invalid request: a compiled file can't go inside the project's ";
  const std::string replace = "invalid: invalid request: a compiled file can't replace the project's ";
  const struct {
    std::string path;  // below the project folder, or (starting with "/") as it stands
    std::string kept;  // the project file it would have replaced
    std::string error;
  } cases[] = {
      {"vorin.yaml", "vorin.yaml", replace + "vorin.yaml"},
      {"timeline.yaml", "timeline.yaml", replace + "timeline.yaml"},
      {"collections.yaml", "collections.yaml", replace + "collections.yaml"},
      {".gitignore", ".gitignore", replace + ".gitignore"},
      {".git/HEAD", ".git/HEAD", inside + ".git/ folder"},
      {".git/index", ".git/index", inside + ".git/ folder"},
      {".vorin/local/state.json", ".vorin/local/state.json", inside + ".vorin/ folder"},
      {"research/note.md", "research/note.md", inside + "research/ folder"},
      {"exports/../vorin.yaml", "vorin.yaml", replace + "vorin.yaml"},
      {(dir_.path() / "elsewhere" / "into-research" / ".." / "vorin.yaml").string(), "vorin.yaml",
       replace + "vorin.yaml"},
  };
  // Has to exist before the loop, so that `exports/../vorin.yaml` is a path the file system can
  // follow; the accepted export at the end goes there too.
  std::filesystem::create_directories(root() / "exports");
  for (const auto& c : cases) {
    // Taken anew for each case, under the name of the file really meant, which for the roundabout
    // paths differs from the path sent.
    const std::string before = file(c.kept);
    const std::string path = c.path.front() == '/' ? c.path : (root() / c.path).string();
    const Answer answer = call("compile", {{"preset", preset_of("md")}, {"path", path}});
    EXPECT_FALSE(answer.ok) << c.path;
    EXPECT_EQ(error_of(answer), c.error) << c.path;
    EXPECT_EQ(file(c.kept), before) << c.path;
  }
  // The project folder as a whole is not closed: `exports/` is none of the guarded folders and
  // Book.md replaces nothing.
  const Answer exported = call("compile", {{"preset", preset_of("md")}, {"path", (root() / "exports/Book.md").string()}});
  ASSERT_TRUE(exported.ok) << exported;
  EXPECT_EQ(file("exports/Book.md").substr(0, 6), "# Book");
  // Closing first makes the open that follows start from the files on disk, where a damaged
  // project file would show.
  ASSERT_TRUE(call("project_close").ok);
  const Answer reopened = call("project_open", {{"path", root().string()}});
  EXPECT_TRUE(reopened.ok) << reopened;
}

TEST_F(CompileCommands, RevealStartsTheOpenerOnTheFilesFolder) {
  // Declared before the opener that uses it, so it is destroyed after it.
  TempDir bin;
  RecordingOpener opener(bin.path());
  create("scene", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Opening"}});
  const std::filesystem::path file = dir_.path() / "out" / "Book.md";
  std::filesystem::create_directories(file.parent_path());
  const Answer compiled = call("compile", {{"preset", preset_of("md")}, {"path", file.string()}});
  ASSERT_TRUE(compiled.ok) << compiled;
  // Lies in the same folder as the compiled file and begins with the same heading, so neither
  // place nor content can make a file count as compiled.
  const std::filesystem::path handmade = dir_.path() / "out" / "Handmade.md";
  write_file(handmade, "# Book\n");
  // Only what a compile of this run wrote is shown: nothing else makes the desktop open a folder.
  const std::string not_compiled = "invalid: invalid request: only a compiled file can be shown, not ";
  // The folder of a compiled file is refused as well as a stranger's file. For none.md the answer
  // is also "only a compiled file" and not "not found", so that question is settled before whether
  // the file exists.
  for (const std::string& refused : {handmade.string(), (dir_.path() / "out").string(),
                                     (dir_.path() / "none.md").string(), std::string("/etc/passwd")}) {
    const Answer answer = call("compile_reveal", {{"path", refused}});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(error_of(answer), not_compiled + refused);
  }
  // The extra "." spells the path differently from the one given to `compile`; it must still be
  // known as the same file.
  const Answer answer = call("compile_reveal", {{"path", (dir_.path() / "out" / "." / "Book.md").string()}});
  ASSERT_TRUE(answer.ok) << answer;
  EXPECT_EQ(answer.json, "null");
  // Expects exactly one line, the folder and not the file, which also shows that none of the
  // refused paths started the opener.
  EXPECT_EQ(opener.opened(), (dir_.path() / "out").string() + "\n");
  // A compiled file removed since is no longer there to show.
  std::filesystem::remove(file);
  // The file still counts as compiled, so the refusal is now "not found" instead of the one for
  // foreign files.
  EXPECT_EQ(error_of(call("compile_reveal", {{"path", file.string()}})), "not_found: not found: " + file.string());
}

}  // namespace
}  // namespace vorin::test
