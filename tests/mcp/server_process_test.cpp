// vorin-mcp as a client runs it: exit codes, usage text and the exact bytes
// of its answers, with bad input on the way and the project left untouched.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/mcp_fixture.hpp"
#include "support/temp_dir.hpp"

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn so that the
// server inherits the environment of the test.
extern char** environ;

namespace vorin::mcp {
namespace {

namespace fs = std::filesystem;

struct ServerRun {
  // Stays at -1 when the server could not be started or was ended by a signal; a real exit status
  // lies between 0 and 255.
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs the server once from start to end. Input and output are files, not pipes, so a large answer
// cannot block either side, and the server meets the end of its input right after the last
// request. The three files are created in dir, which therefore must not be the project folder
// itself, or the fingerprints taken by the tests would change.
ServerRun run_server(const test::TempDir& dir, const std::vector<std::string>& args, const std::string& input) {
  const fs::path in = dir / "stdin.txt";
  const fs::path out = dir / "stdout.txt";
  const fs::path err = dir / "stderr.txt";
  test::write_file(in, input);
  // VORIN_BIN_DIR has to come from the build as the folder that holds the built program.
  const std::string program = std::string(VORIN_BIN_DIR) + "/vorin-mcp";
  // posix_spawn wants pointers to non-const characters but does not change the strings. The
  // pointers refer to program and args, both of which outlive the call.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // The argument list has no length of its own; the null pointer marks its end.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  // O_TRUNC clears what an earlier run left, so one test can call run_server several times with
  // the same folder.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  ServerRun run;
  // posix_spawn returns 0 on success and an error number otherwise; it does not return -1 as many
  // system calls do.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // The output files are read only after this wait, when the server has ended and has written
    // all it is going to write.
    waitpid(pid, &status, 0);
    // WEXITSTATUS means something only after a normal exit, so a server that was ended by a signal
    // counts as -1 and fails the checks for 0, 1 and 2 alike.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = test::read_file(out);
  run.err = test::read_file(err);
  return run;
}

const std::string kUsage =
    "usage: vorin-mcp <project folder>\n"
    "A read-only MCP server (stdio) for one Vorin project. Add it to your AI app's MCP settings (Vorin's Settings > "
    "AI shows the exact snippet).\n";

// Two lines: a request with id 0, which is answered, and a notification without an id, which is
// not. Some tests cut the text after its first newline to send the request alone, so the request
// has to stay first and on one line.
const std::string kHandshake =
    R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2024-11-05","capabilities":{},"clientInfo":{"name":"t","version":"1"}}})"
    "\n"
    R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
    "\n";

// Compared byte for byte, with the keys in sorted order. A change to the instructions or the
// version in the server has to be made here as well.
const std::string kInitializeAnswer =
    R"({"id":0,"jsonrpc":"2.0","result":{"capabilities":{"tools":{}},"instructions":"Read-only access to one Vorin writing project: its scenes, Codex and Lore entries, outline, stats and story memory.","protocolVersion":"2024-11-05","serverInfo":{"name":"vorin","version":"0.1.0-beta.1"}}})"
    "\n";

TEST(VorinMcpProgram, RefusesBadCommandLines) {
  test::TempDir dir;
  fs::create_directories(dir / "bad");
  test::write_file(dir / "bad/vorin.yaml", "title: [unclosed\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string err;
  };
  // The folder in the message is expected exactly as it was typed: the relative one is not turned
  // into an absolute path.
  const std::vector<Case> cases = {
      {"no argument", {}, kUsage},
      {"two arguments", {"a", "b"}, kUsage},
      {"-h", {"-h"}, kUsage},
      {"--help", {"--help"}, kUsage},
      {"a relative folder", {"no/such/folder"}, "vorin-mcp: not a Vorin project: no/such/folder\n"},
      {"a bad project file", {(dir / "bad").string()},
       "vorin-mcp: not a Vorin project: " + (dir / "bad").string() + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The handshake is waiting on stdin in each case. A server that began to serve in spite of its
    // arguments would answer it, so the empty output shows that it stopped before that.
    const ServerRun run = run_server(dir, c.args, kHandshake);
    // Asking for help ends with 2 as well, and its text goes to stderr, because stdout belongs to
    // the protocol.
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(VorinMcpProgram, EndsWithTheConnection) {
  test::TempDir dir;
  const auto root = test::copy_mcp_fixture(dir);
  // The input ends before initialize has arrived. That counts as a failure with exit code 1,
  // whereas closing after the handshake is a normal end with 0.
  const ServerRun early = run_server(dir, {root.string()}, "");
  EXPECT_EQ(early.exit_code, 1);
  EXPECT_EQ(early.out, "");
  // The plotline without an id is a warning, not a refusal.
  EXPECT_TRUE(early.err.starts_with("[vorin] vorin.yaml: a plotline without an `id` was skipped\n")) << early.err;
  // The newline in front makes sure that the message starts a line of its own, after the warning.
  EXPECT_NE(early.err.find("\nvorin-mcp: "), std::string::npos) << early.err;

  const ServerRun done = run_server(dir, {root.string()}, kHandshake);
  EXPECT_EQ(done.exit_code, 0);
  EXPECT_EQ(done.out, kInitializeAnswer);

  // A client that makes its calls and closes without notifications/initialized.
  const std::string initialize_only = kHandshake.substr(0, kHandshake.find('\n') + 1);
  // The ping is answered although the notification did not come, and closing after it is still a
  // normal end.
  const ServerRun closed = run_server(
      dir, {root.string()}, initialize_only + R"({"jsonrpc":"2.0","id":1,"method":"ping"})" "\n");
  EXPECT_EQ(closed.exit_code, 0);
  EXPECT_EQ(closed.out, kInitializeAnswer + R"({"id":1,"jsonrpc":"2.0","result":{}})" "\n");
  // Looks for the program's own prefix instead of an empty stderr, since the fixture's plotline
  // warning is printed in a good run too.
  EXPECT_EQ(closed.err.find("vorin-mcp: "), std::string::npos) << closed.err;
}

// A book of 2,000 scenes in 40 chapters and 300 entries, through every tool the
// server lists, by a client that sends the whole handshake and by one that closes
// after its calls without notifications/initialized.
TEST(VorinMcpProgram, ServesALargeBookThroughEveryTool) {
  using nlohmann::json;
  test::TempDir dir;
  // The numbers in the checks follow from this shape: 4 parts and 40 chapters make the 44 folders,
  // and the 300 entries give 50 ships.
  const test::McpBookShape shape{.parts = 4, .chapters = 40, .scenes = 2000, .entries = 300};
  const auto root = test::write_mcp_book(dir, shape);
  const std::string before = test::tree_fingerprint(root);

  // Each call with a check of its answer (the parsed text of its one content item).
  struct Call {
    const char* tool;
    json arguments;
    // Returns nothing, as the ASSERT macros need. One that fails leaves only this check, and the
    // loop goes on with the next call.
    std::function<void(const json& answer)> check;
  };
  const std::vector<Call> calls = {
      {"list_scenes", json::object(),
       [&](const json& a) {
         // The size is asserted before the elements are used, because operator[] on a const
         // nlohmann::json does not check that the index or key exists.
         ASSERT_EQ(a.size(), 2000u);
         // Ids count from 1 and positions from 0, so position 1234 holds sc-1235.
         EXPECT_EQ(a[1234]["id"], "sc-1235");
         EXPECT_EQ(a[1234]["path"], test::mcp_book_scene_path(shape, 1234));
         EXPECT_EQ(a[1234]["chapter"], test::mcp_book_chapter_name(test::mcp_book_chapter_of(shape, 1234)));
         EXPECT_EQ(a[1999]["id"], "sc-2000");
       }},
      {"read_scene", {{"id", "sc-1500"}},
       [&](const json& a) {
         // The same shift the other way round: scene sc-1500 is number 1499 for the path helper.
         EXPECT_EQ(a["path"], test::mcp_book_scene_path(shape, 1499));
         EXPECT_EQ(a["title"], "The Watch 1500");
         EXPECT_NE(a["body"].get<std::string>().find("tidemark1500 "), std::string::npos);
       }},
      {"search", {{"query", "tidemark1234"}, {"limit", 3}},
       [](const json& a) {
         // Only the first hit is fixed; the limit of 3 leaves room for others whose order is not
         // checked.
         ASSERT_FALSE(a.empty());
         EXPECT_EQ(a[0]["id"], "sc-1234");
         EXPECT_EQ(a[0]["kind"], "scene");
       }},
      {"list_codex", json::object(), [](const json& a) { EXPECT_EQ(a.size(), 300u); }},
      {"list_codex", {{"kind", "ships"}},
       [](const json& a) {
         ASSERT_EQ(a.size(), 50u);
         EXPECT_EQ(a[0]["id"], "cx-005");
       }},
      {"read_codex", {{"id", "cx-300"}},
       [](const json& a) {
         EXPECT_EQ(a["title"], "Entry 300");
         EXPECT_EQ(a["kind"], "factions");
         EXPECT_EQ(a["body"], "Entry 300 stands by the harbour.\n");
       }},
      {"read_memory", json::object(), [](const json& a) { EXPECT_EQ(a.size(), 200u); }},
      {"read_memory", {{"scene_id", "sc-1991"}},
       [](const json& a) { EXPECT_EQ(a["summary"], "The keeper keeps watch 1991."); }},
      {"outline", json::object(),
       [](const json& a) {
         EXPECT_EQ(a["title"], "The Long Tide");
         EXPECT_EQ(a["folders"].size(), 44u);
         EXPECT_EQ(a["scenes"].size(), 2000u);
         EXPECT_EQ(a["scenes"][0]["folder"], "ch-01");
       }},
      {"stats", json::object(),
       [](const json& a) {
         EXPECT_EQ(a["scenes"], 2000u);
         ASSERT_EQ(a["folders"].size(), 44u);
         // Every scene lies in one part: the parts' words make the book's.
         std::uint64_t parts = 0;
         for (const auto& folder : a["folders"]) {
           // The chapters stand in the same list, and their words are already part of their part's
           // count. Adding up all 44 folders would count the scenes twice.
           if (folder["id"].get<std::string>().starts_with("pt-")) parts += folder["words"].get<std::uint64_t>();
         }
         // More than 20 words a scene, 40000 in all. Without this floor the comparison below would
         // also hold if both counts were zero.
         EXPECT_GT(a["words"].get<std::uint64_t>(), 2000u * 20);
         EXPECT_EQ(parts, a["words"].get<std::uint64_t>());
       }},
  };
  std::string requests = R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})" "\n";
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // Id 1 belongs to tools/list and id 0 to the handshake, so call i gets id i + 2: the first
    // call has id 2. The answers are looked up by the same sum further down.
    requests += json{{"jsonrpc", "2.0"},
                     {"id", i + 2},
                     {"method", "tools/call"},
                     {"params", {{"name", calls[i].tool}, {"arguments", calls[i].arguments}}}}
                    .dump() +
                "\n";
  }
  // Up to and including the first newline, which leaves the initialize request without the
  // notification.
  const std::string initialize_only = kHandshake.substr(0, kHandshake.find('\n') + 1);
  for (const std::string& handshake : {kHandshake, initialize_only}) {
    SCOPED_TRACE(handshake == kHandshake ? "whole handshake" : "no initialized notification");
    const ServerRun run = run_server(dir, {root.string()}, handshake + requests);
    EXPECT_EQ(run.exit_code, 0);
    // Unlike the small fixture, this book gives no warnings, so stderr can be expected to be
    // empty.
    EXPECT_EQ(run.err, "");
    std::vector<json> answers;
    // Takes one line per turn and moves start past its newline. Text after the last newline is not
    // taken, so an answer that was cut short is missing from the count checked next.
    for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
      answers.push_back(json::parse(run.out.substr(start, end - start)));
    }
    // One answer for each call and two for initialize and tools/list: 12 for the 10 calls above.
    // The notification has no answer, so the number is the same with either handshake.
    ASSERT_EQ(answers.size(), calls.size() + 2) << run.out.substr(0, 2000);
    std::set<std::string> listed;
    for (const auto& tool : answers[1]["result"]["tools"]) listed.insert(tool["name"].get<std::string>());
    std::set<std::string> called;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(std::string(calls[i].tool) + " " + calls[i].arguments.dump());
      // Answers are taken by position, which requires the server to reply in the order of the
      // requests; the id check beside it confirms that.
      const json& answer = answers[i + 2];
      EXPECT_EQ(answer["id"], i + 2);
      const json& result = answer["result"];
      ASSERT_EQ(result["content"].size(), 1u) << answer.dump();
      const std::string text = result["content"][0]["text"];
      // Has to come before the parse below: the text of a failed call is a plain sentence, and
      // json::parse would throw on it.
      ASSERT_EQ(result["isError"], false) << text;
      calls[i].check(json::parse(text));
      called.insert(calls[i].tool);
    }
    // Compared as sets, since list_codex and read_memory are called twice. A tool that the server
    // lists without a call here fails the test, so a new tool needs an entry in the table.
    EXPECT_EQ(called, listed);
  }
  // Covers both runs, as the fingerprint was taken before the first of them.
  EXPECT_EQ(test::tree_fingerprint(root), before);
}

TEST(VorinMcpProgram, AnswersExactBytesAndKeepsServing) {
  test::TempDir dir;
  const auto root = test::copy_mcp_fixture(dir);
  // Both planted files end in .md among the characters, where entries are looked for. The fifo
  // could block the server when opened, and the link leads to a file outside the project whose id
  // one request asks for.
  ASSERT_EQ(::mkfifo((root / "codex/characters/pipe.md").c_str(), 0600), 0);
  test::write_file(dir / "outside.md", "---\nid: outside\n---\nsecret\n");
  fs::create_symlink(dir / "outside.md", root / "codex/characters/link.md");
  const std::string before = test::tree_fingerprint(root);

  struct Exchange {
    const char* what;
    std::string request;
    std::string answer;  // empty: no answer
  };
  // The text is put between the quotes as it is, so the caller has to escape it first, as the case
  // of the unknown kind does with its own quotes. The failure is a normal result with isError set;
  // a JSON-RPC error is expected only for malformed input and unknown methods.
  auto tool_error = [](int id, const std::string& text) {
    return R"({"id":)" + std::to_string(id) + R"(,"jsonrpc":"2.0","result":{"content":[{"text":")" + text +
           R"(","type":"text"}],"isError":true}})";
  };
  // The complete list in the server's order. The request for it carries a cursor, and the whole
  // list is expected all the same.
  const std::string tools_list =
      R"({"id":1,"jsonrpc":"2.0","result":{"tools":[)"
      R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true},"description":"The manuscript's scenes in binder order: id, title, path, chapter, status, words, synopsis, plotlines, beat.","inputSchema":{"additionalProperties":false,"properties":{},"type":"object"},"name":"list_scenes"},)"
      R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true},"description":"One scene's frontmatter and text.","inputSchema":{"additionalProperties":false,"properties":{"id":{"description":"The scene id","type":"string"}},"required":["id"],"type":"object"},"name":"read_scene"},)"
      R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true},"description":"Full-text search (BM25) over scenes, Codex and Lore entries and the story memory.","inputSchema":{"additionalProperties":false,"properties":{"kinds":{"items":{"enum":["scene","codex","lore","memory"],"type":"string"},"type":"array"},"limit":{"default":10,"maximum":50,"minimum":1,"type":"integer"},"query":{"type":"string"}},"required":["query"],"type":"object"},"name":"search"},)"
      R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true},"description":"The Codex and Lore entries: id, kind, title, aliases, summary.","inputSchema":{"additionalProperties":false,"properties":{"kind":{"description":"character, place, item, lore, or one of the writer's own kinds as list_codex prints it","type":"string"}},"type":"object"},"name":"list_codex"},)"
      R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true},"description":"One Codex or Lore entry in full.","inputSchema":{"additionalProperties":false,"properties":{"id":{"description":"The entry id","type":"string"}},"required":["id"],"type":"object"},"name":"read_codex"},)"
      R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true},"description":"The story memory: one scene's summary and facts, or every scene's summary. `stale`: the scene changed too much since for the summary to stand; `changed`: edited a little since (the summary still stands).","inputSchema":{"additionalProperties":false,"properties":{"scene_id":{"type":"string"}},"type":"object"},"name":"read_memory"},)"
      R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true},"description":"The book's outline: title, logline, synopsis, folders, scenes, plotlines and structure.","inputSchema":{"additionalProperties":false,"properties":{},"type":"object"},"name":"outline"},)"
      R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true},"description":"Word and character counts, per folder, and the targets.","inputSchema":{"additionalProperties":false,"properties":{},"type":"object"},"name":"stats"}]}})";
  // All the requests go to one process, so each answer also shows that the server survived the
  // lines before it. The malformed line is answered with a null id, since its own could not be
  // read. The search score depends on the texts in the fixture, so editing those can change the
  // expected number.
  const std::vector<Exchange> exchanges = {
      {"tools/list", R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"cursor":"x"}})", tools_list},
      {"malformed JSON", R"({"jsonrpc":"2.0","id":2,"method":)",
       R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"},
      {"unknown method", R"({"jsonrpc":"2.0","id":3,"method":"resources/read","params":{}})",
       R"({"error":{"code":-32601,"message":"Method not found: resources/read"},"id":3,"jsonrpc":"2.0"})"},
      {"unknown tool", R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"delete_scene"}})",
       tool_error(4, "unknown tool: delete_scene")},
      {"wrong argument type", R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"read_scene","arguments":{"id":["s-a"]}}})",
       tool_error(5, "`id` is required")},
      {"id with a path separator", R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name":"read_codex","arguments":{"id":"../codex/characters/link"}}})",
       tool_error(6, "not found: ../codex/characters/link")},
      {"planted link and FIFO are no entries", R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"read_codex","arguments":{"id":"outside"}}})",
       tool_error(7, "not found: outside")},
      {"search kinds", R"({"jsonrpc":"2.0","id":8,"method":"tools/call","params":{"name":"search","arguments":{"query":"x","kinds":["chapter"]}}})",
       tool_error(8, R"(unknown kind: \"chapter\")")},
      {"a score is a plain decimal", R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"search","arguments":{"query":"cellar","limit":1}}})",
       R"({"id":9,"jsonrpc":"2.0","result":{"content":[{"text":"[{\"id\":\"s-deep\",\"kind\":\"scene\",\"score\":2.2222,\"snippet\":\"The cellar held the lantern oil and three words more.\",\"title\":\"Below the Light\"}]","type":"text"}],"isError":false}})"},
      {"notification", R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":3}})", ""},
      {"still serving", R"({"jsonrpc":"2.0","id":10,"method":"ping"})", R"({"id":10,"jsonrpc":"2.0","result":{}})"},
  };
  std::string input = kHandshake;
  std::string expected = kInitializeAnswer;
  for (const auto& e : exchanges) {
    input += e.request + "\n";
    // A request without an answer adds nothing to the expected text. If the server did reply to
    // the notification, the number of lines would differ.
    if (!e.answer.empty()) expected += e.answer + "\n";
  }
  const ServerRun run = run_server(dir, {root.string()}, input);
  EXPECT_EQ(run.exit_code, 0);
  // Compare answer by answer for a readable failure.
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The same splitting as for the large book: only text that ends in a newline counts as a line.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      out.push_back(text.substr(start, end - start));
    }
    return out;
  };
  const auto got = lines(run.out);
  const auto want = lines(expected);
  // Stops here when the numbers differ, because the loop below uses the same index for both lists.
  ASSERT_EQ(got.size(), want.size()) << run.out;
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]);
  EXPECT_EQ(test::tree_fingerprint(root), before);
}

}  // namespace
}  // namespace vorin::mcp
