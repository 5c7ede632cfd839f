// The import command through the dispatcher: a Markdown folder becomes a new project that
// replaces the open one, and refusals answer their sentence.

#include "commands/binder_session_fixture.hpp"
#include "commands/framework/long_job_count.hpp"

namespace vorin::test {
namespace {

using ImportCommands = ProjectSession;

// The call blocks until the import is over, so the report, the new snapshot and the files on disk
// can be checked straight after it.
TEST_F(ImportCommands, ImportsAndOpensTheNewProject) {
  const auto source = dir_.path() / "notes";
  std::filesystem::create_directories(source / "Part");
  // The `01 - ` prefix must not reach the title: the tree is expected to hold exactly `"First"`.
  write_file(source / "Part/01 - First.md", "---\ntags: [rain]\n---\nIt rained.\n");
  const auto dest = dir_.path() / "Imported";
  const Answer imported = call("import_project", {{"kind", "markdown"}, {"source", source.string()},
                                                 {"dest", dest.string()}, {"lang", "id"}});
  ASSERT_TRUE(imported.ok) << imported;
  const auto result = nlohmann::json::parse(imported.json);
  // The title comes from the last part of the destination, `Imported`, not from the source folder
  // `notes`.
  EXPECT_EQ(result["report"]["title"], "Imported");
  EXPECT_EQ(result["report"]["docs"], 1);
  EXPECT_EQ(result["report"]["folders"], 1);
  EXPECT_EQ(result["report"]["issues"], nlohmann::json::array());
  EXPECT_EQ(result["snapshot"]["project"]["root"], dest.string());
  // `lang` is `id` and not `en`, so an Indonesian heading proves that the argument reaches the
  // report.
  EXPECT_TRUE(read_file(dest / ".vorin/import-report.md").starts_with("# Laporan impor\n"));
  EXPECT_EQ(long_job_count(), 0u);

  const Answer tree = call("binder_tree");
  ASSERT_TRUE(tree.ok) << tree;
  EXPECT_NE(tree.json.find("\"First\""), std::string::npos) << tree.json;
}

TEST_F(ImportCommands, RefusalsAndMissingArguments) {
  // `/` is an absolute path and still gets this sentence, so being absolute isn't enough for a
  // destination.
  EXPECT_EQ(call("import_project", {{"kind", "markdown"}, {"source", root().string()}, {"dest", "/"}, {"lang", "en"}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: the source and the new project's folder must be absolute paths"})"}));
  // The source is the open project, not material of the named kind; the nesting of the two folders
  // is what gets answered.
  EXPECT_EQ(call("import_project", {{"kind", "scrivener"}, {"source", root().string()},
                                    {"dest", (root() / "inside").string()}, {"lang", "en"}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: the new project can't go inside the source, or the source inside it"})"}));
  const Answer missing = call("import_project", {{"kind", "markdown"}, {"source", root().string()}});
  EXPECT_FALSE(missing.ok);
  // `inside` was the refused destination above; a refusal must come before any folder is made.
  EXPECT_FALSE(std::filesystem::exists(root() / "inside"));
  // The open project stays open after a refusal.
  EXPECT_TRUE(call("binder_tree").ok);
}

}  // namespace
}  // namespace vorin::test
