// Compiling through vorin-ipc as a child process: the answer, the written file and
// the progress events, each compile with a job number of its own.

#include <gtest/gtest.h>

#include "commands/ipc_session.hpp"

namespace vorin::test {
namespace {

// Works one project over from creation to output: a document is made, read for its hash and saved,
// then the first preset is compiled twice to one path. The events gathered during the calls are
// filtered afterwards, so both compiles are judged from one ordered list.
TEST(CompileIpc, MarkdownOfTheManuscriptWithProgressPerJob) {
  TempDir home, books;
  IpcCalls s(home);
  s.ok("project_create", {{"path", (books.path() / "My Book").string()}, {"title", "My Book"}});
  const std::string root = s.ok("binder_tree")["manuscript"]["id"];
  const std::string id = s.ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Opening"}})["id"];
  const json read = s.ok("doc_read", {{"id", id}});
  s.ok("doc_write", {{"id", id}, {"body", "Hello *world*.\n"}, {"baseHash", read["hash"]}});

  json preset = s.ok("compile_config")["presets"][0];
  ASSERT_EQ(preset["format"], "md");
  const std::filesystem::path out = books.path() / "out.md";
  // The second round writes over the first one's file and must leave the same bytes; it is also
  // what gives the events of job 2.
  for (int round = 0; round < 2; ++round) {
    const json result = s.ok("compile", {{"preset", preset}, {"path", out.string()}});
    EXPECT_EQ(result["docs"], 1);
    EXPECT_EQ(result["warnings"], json::array());
    EXPECT_EQ(read_file(out), "# My Book\n\n# Opening\n\nHello *world*.\n");
  }

  std::vector<json> progress;
  for (const json& e : s.events)
    if (e["event"] == "vorin://compile-progress") progress.push_back(e["payload"]);
  const json expected = json::parse(R"([
    {"job":1,"stage":"reading","done":0,"total":1}, {"job":1,"stage":"reading","done":1,"total":1},
    {"job":1,"stage":"writing","done":1,"total":1}, {"job":1,"stage":"done","done":1,"total":1},
    {"job":2,"stage":"reading","done":0,"total":1}, {"job":2,"stage":"reading","done":1,"total":1},
    {"job":2,"stage":"writing","done":1,"total":1}, {"job":2,"stage":"done","done":1,"total":1}])");
  // Comparing the whole list fixes the order and allows no extra event; with one document, total
  // stays 1 throughout.
  EXPECT_EQ(json(progress), expected);
}

}  // namespace
}  // namespace vorin::test
