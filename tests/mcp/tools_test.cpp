// The eight tools through the handler, as a client calls them, on the fixture project.
#include "mcp/mcp_handler.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "core/project/rescan_memo.hpp"
#include "support/fault_fs.hpp"

#include "mcp/project_view_loader.hpp"
#include "mcp/read_only_fs.hpp"
#include "platform/json/json_io.hpp"
#include "support/mcp_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::mcp {
namespace {

using nlohmann::json;

// One tool call and the outcome expected of it. `is_error` decides how `expected` is read: as the
// exact text of the error, or as JSON that is compared by value.
struct ToolCase {
  const char* what;
  const char* tool;
  const char* arguments;  // JSON text
  bool is_error;
  // The whole text for errors; for answers a JSON value that must equal the
  // answer at `pointer`.
  const char* expected;
  const char* pointer = "";
};

// Gives each test its own copy of the fixture project and checks after the test that the tree
// still has the fingerprint it had before. A tool that wrote into the project would fail here even
// if its answers were right.
class ToolsTest : public ::testing::Test {
 protected:
  // The fingerprint is taken after the copy and before a test builds its handler, so it describes
  // the untouched project.
  void SetUp() override {
    root_ = test::copy_mcp_fixture(dir_);
    before_ = test::tree_fingerprint(root_);
  }
  // gtest also runs this after a failed ASSERT in the test body, so the tree is compared in that
  // case too.
  void TearDown() override { EXPECT_EQ(test::tree_fingerprint(root_), before_); }

  // Sends the cases in order to one handler, so later rows meet whatever it kept from earlier
  // ones. A failed ASSERT leaves only this function: the remaining rows are skipped, but the
  // calling test goes on.
  void run(const std::vector<ToolCase>& cases) {
    McpHandler handler(root_.string(), make_read_only_fs());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const json result = handler.call_tool(c.tool, json::parse(c.arguments));
      // Fatal, because the lines below index element 0, and reading past the end of a const JSON
      // array is undefined.
      ASSERT_EQ(result["content"].size(), 1u);
      EXPECT_EQ(result["content"][0]["type"], "text");
      const std::string text = result["content"][0]["text"];
      EXPECT_EQ(result["isError"], c.is_error) << text;
      if (c.is_error) {
        EXPECT_EQ(text, c.expected);
        continue;
      }
      // Compact: no white space between tokens (the fixture's texts keep theirs).
      const auto parsed = parse_json_text(text);
      // Fatal, because `parsed` is dereferenced below. The text is printed to show what the tool
      // really sent.
      ASSERT_TRUE(parsed.ok()) << text;
      // Writing the parsed value again must give the same bytes. An answer that holds the right
      // value but is spaced or escaped differently from the project's writer fails here.
      EXPECT_EQ(json_value_text(*parsed), text);
      // The comparison is by value, so the key order in `expected` does not matter and 0.0 equals
      // 0. `at` throws when the pointer leads nowhere, which gtest reports as a failure of the
      // whole test, not only of this row.
      EXPECT_EQ(parsed->at(json::json_pointer(c.pointer)), json::parse(c.expected)) << text;
    }
  }

  test::TempDir dir_;
  std::filesystem::path root_;
  std::string before_;
};

// A required argument that is absent, null or of the wrong type gives the same "is required" text.
// A string that matches no id gives "not found" with the id as it was sent, and path-like ids get
// no other treatment. The two kind errors differ: list_codex prints the bare word, while search
// prints the JSON value, so "Scene" keeps its quotes and 3 stays 3.
TEST_F(ToolsTest, DispatchAndArgumentErrors) {
  run({
      {"unknown tool", "list_everything", "{}", true, "unknown tool: list_everything"},
      {"names are case-sensitive", "List_Scenes", "{}", true, "unknown tool: List_Scenes"},
      {"read_scene without arguments", "read_scene", "{}", true, "`id` is required"},
      {"read_scene with a number", "read_scene", R"({"id":7})", true, "`id` is required"},
      {"read_codex with null", "read_codex", R"({"id":null})", true, "`id` is required"},
      {"search without query", "search", R"({"limit":3})", true, "`query` is required"},
      {"read_scene with another case", "read_scene", R"({"id":"S-A"})", true, "not found: S-A"},
      {"read_scene with a path", "read_scene", R"({"id":"../vorin"})", true, "not found: ../vorin"},
      {"read_codex with a path", "read_codex", R"({"id":"characters/mara"})", true, "not found: characters/mara"},
      {"read_memory with dots", "read_memory", R"({"scene_id":"../../vorin"})", true, "not found: ../../vorin"},
      {"read_memory without memory", "read_memory", R"({"scene_id":"prologue"})", true, "not found: prologue"},
      {"read_memory with a foreign file", "read_memory", R"({"scene_id":"s-deep"})", true, "not found: s-deep"},
      {"list_codex with capitals", "list_codex", R"({"kind":"Character"})", true, "unknown kind: Character"},
      {"list_codex with a reserved word", "list_codex", R"({"kind":"scene"})", true, "unknown kind: scene"},
      {"search with a kind in capitals", "search", R"({"query":"x","kinds":["Scene"]})", true,
       R"(unknown kind: "Scene")"},
      {"search with a number kind", "search", R"({"query":"x","kinds":[3]})", true, "unknown kind: 3"},
  });
}

// The word counts hang together: 10 in the prologue, 14 in Part Two and 50 in Part One make the
// total of 74. The 10 words of "inner" are already within Part One's 50, because it lies one level
// below. An edit to a fixture text therefore changes several rows at once.
TEST_F(ToolsTest, SceneOutlineAndStatistics) {
  // Rows such as /7/words depend on the order of the scenes. A folder without an id shows up by
  // title as `chapter` in list_scenes but as a null `folder` in outline. The blank title of s-b is
  // replaced by "b", as in b.md, while `meta` keeps the spaces as written.
  run({
      {"list_scenes ignores extra arguments", "list_scenes", R"({"limit":1})", false, "10", "/7/words"},
      {"a top scene has no chapter", "list_scenes", "{}", false,
       R"({"beat":"hook","chapter":null,"id":"prologue","path":"manuscript/prologue.md","plotlines":["main","brother"],"status":"draft","synopsis":"The lamp is lit for the last time.","title":"Prologue","words":10})",
       "/1"},
      {"a single plotline text gives none", "list_scenes", "{}", false, "[]", "/3/plotlines"},
      {"chapter of a folder without id", "list_scenes", "{}", false, R"("inner")", "/7/chapter"},
      {"read_scene", "read_scene", R"({"id":"s-b"})", false,
       R"({"body":"Jonah rowed the skiff past the harbour wall.\n","id":"s-b","meta":{"id":"s-b","status":"revised","title":"   "},"path":"manuscript/part-one/b.md","title":"b"})"},
      {"outline names folders by id", "outline", "{}", false,
       R"({"beat":null,"folder":null,"id":"s-deep","plotlines":[],"status":null,"synopsis":null,"title":"Below the Light"})",
       "/scenes/7"},
      {"outline head", "outline", "{}", false,
       R"([{"depth":0,"id":"f-two","synopsis":null,"title":"Part Two"},{"depth":0,"id":"f-one","synopsis":"Before the storm.","title":"Part One"},{"depth":1,"id":null,"synopsis":null,"title":"inner"}])",
       "/folders"},
      {"outline plotlines and structure", "outline", "{}", false,
       R"([{"color":"ai","id":"main","name":"The light"},{"id":"brother","name":"The brother"}])", "/plotlines"},
      {"outline structure", "outline", "{}", false,
       R"({"beats":[{"at":0.0,"end":null,"id":"hook","name":"Hook"},{"at":50.0,"end":60.0,"id":"storm","name":"The storm"}],"template":"custom"})",
       "/structure"},
      {"outline texts", "outline", "{}", false, R"(null)", "/synopsis"},
      {"stats", "stats", "{}", false,
       R"({"chars":347,"folders":[{"id":"f-two","title":"Part Two","words":14},{"id":"f-one","title":"Part One","words":50},{"id":null,"title":"inner","words":10}],"scenes":8,"targets":{"project":90000,"session":null,"unit":"words"},"words":74})"},
  });
}

// A filter of the wrong type counts as no filter: kind 5 lists entries from anna on, and scene_id
// 1 lists the memories. A kind that is usable but has no entries, such as dragons, gives an empty
// list and not the error that "Character" gets.
TEST_F(ToolsTest, CodexAndMemory) {
  run({
      {"list_codex lore", "list_codex", R"({"kind":"lore"})", false,
       R"([{"aliases":[],"id":"tides","kind":"lore","summary":"How the sea keeps time.","title":"The Tides"}])"},
      {"list_codex custom kind", "list_codex", R"({"kind":"ships"})", false,
       R"([{"aliases":[],"id":"gull","kind":"ships","summary":null,"title":"The Gull"}])"},
      {"list_codex usable kind without entries", "list_codex", R"({"kind":"dragons"})", false, "[]"},
      {"list_codex kind not a string", "list_codex", R"({"kind":5})", false, R"("anna")", "/0/id"},
      {"read_codex in full", "read_codex", R"({"id":"mara"})", false,
       R"({"aliases":["Keeper","the keeper's daughter"],"body":"She keeps the lantern burning through every storm.\n","family":[{"of":"jonah","relation":"sibling"}],"fields":{"age":34,"eyes":"grey"},"id":"mara","kind":"character","link":false,"summary":"The lighthouse keeper.","title":"Mara"})"},
      {"link as the text no is true", "read_codex", R"({"id":"bob"})", false, "true", "/link"},
      {"place two folders deep", "read_codex", R"({"id":"lighthouse"})", false, R"("place")", "/kind"},
      {"memory list", "read_memory", "{}", false,
       R"([{"changed":false,"id":"s-storm","stale":true,"summary":"The storm breaks the lantern glass.","title":"The Storm"},{"changed":false,"id":"s-a","stale":false,"summary":"Mara climbs to the lantern as a storm gathers.","title":"The Stairs"}])"},
      {"memory of a number lists all", "read_memory", R"({"scene_id":1})", false, R"("s-storm")", "/0/id"},
      {"memory in full", "read_memory", R"({"scene_id":"s-a"})", false,
       R"({"built":"2025-03-01T10:00:00+01:00","changed":false,"changes":["The gulls fall silent."],"entries":["lighthouse","mara"],"hash":"1911dd4e0d49a8156bc13576b2ee1e1aa72965922e03feafd6bccdeeed24910f","id":"s-a","model":"claude-test","provider":"anthropic","stale":false,"summary":"Mara climbs to the lantern as a storm gathers.","tokens":{"cached":0,"input":120,"output":40},"v":1,"when":null,"where":[{"name":"the lantern room"}],"who":[{"id":"mara"}]})"},
  });
}

// An empty `kinds` list allows nothing, while a `kinds` that is not a list is ignored. A query
// made only of separators gives an empty list, unlike a missing query, which is an error. The
// score 2.4246 is compared without tolerance, so a change to the scoring shows up in that row.
TEST_F(ToolsTest, Search) {
  run({
      {"lore is lore", "search", R"({"query":"tide","kinds":["lore"]})", false, R"("lore")", "/0/kind"},
      {"a place is codex", "search", R"({"query":"cape","kinds":["codex"]})", false, R"("lighthouse")", "/0/id"},
      {"no kinds, no hits", "search", R"({"query":"lantern","kinds":[]})", false, "[]"},
      {"kinds as a string searches all", "search", R"({"query":"cellar","kinds":"scene"})", false,
       R"("s-deep")", "/0/id"},
      {"memory hit", "search", R"({"query":"gathers","kinds":["memory"]})", false,
       R"({"id":"s-a","kind":"memory","score":2.4246,"snippet":"Mara climbs to the lantern as a storm gathers.","title":"The Stairs"})",
       "/0"},
      {"no term", "search", R"({"query":" ,.; "})", false, "[]"},
      {"scene without id never comes back", "search", R"({"query":"apples"})", false, "[]"},
      {"trashed scenes are not searched", "search", R"({"query":"thrown"})", false, "[]"},
  });
}

// A limit of 0 is raised to 1, and 500 returns all 12 matches. A fraction, a string, a negative
// number and null fall back to 10, which can be told from "no limit" only because there are more
// than 10 matches.
TEST_F(ToolsTest, SearchLimits) {
  McpHandler handler(root_.string(), make_read_only_fs());
  // "the" is in 12 passages.
  const std::vector<std::pair<const char*, std::size_t>> cases = {
      {"0", 1}, {"1", 1}, {"3", 3}, {"500", 12}, {"2.5", 10}, {"\"5\"", 10}, {"-4", 10}, {"null", 10}};
  for (const auto& [limit, count] : cases) {
    SCOPED_TRACE(limit);
    // The limit is spliced in as JSON text, so "\"5\"" arrives as a string and 2.5 as a fraction.
    const json result = handler.call_tool("search", json::parse(std::string(R"({"query":"the","limit":)") + limit + "}"));
    // Fatal, because an error text is not JSON and the parse below would throw on it.
    ASSERT_EQ(result["isError"], false);
    EXPECT_EQ(json::parse(result["content"][0]["text"].get<std::string>()).size(), count);
  }
}

// A search answered from the index gives the bytes a search over the texts gives.
TEST(McpSearch, TheIndexAnswersWhatTheTextsAnswer) {
  test::TempDir dir;
  const auto root = test::copy_mcp_fixture(dir);
  auto fs = make_read_only_fs();
  const auto view = load_project_view(*fs, root.string());
  ASSERT_TRUE(view.ok());
  SearchSources sources;
  sources.memories = read_view_memories(*fs, *view, 2);
  const RetrievalIndex index = build_view_index(*view, sources.memories, 2);
  // `sources` holds a bare pointer to the local index, so the index has to live as long as
  // searches use `sources`.
  sources.index = &index;
  // The queries cover a high limit, two terms, filters by kind, a word without a match, and one
  // term repeated in another case.
  for (const char* arguments :
       {R"({"query":"the","limit":50})", R"({"query":"storm lantern"})", R"({"query":"gathers","kinds":["memory"]})",
        R"({"query":"tide","kinds":["lore","codex"]})", R"({"query":"zebrafish"})", R"({"query":"Mara MARA cape"})"}) {
    SCOPED_TRACE(arguments);
    const auto scanned = search(*fs, *view, json::parse(arguments), 2);
    const auto indexed = search(*fs, *view, json::parse(arguments), 2, &sources);
    ASSERT_TRUE(scanned.ok() && indexed.ok());
    // Compared as text, so the order of hits, the scores and the snippets must agree to the byte.
    EXPECT_EQ(json_value_text(*indexed), json_value_text(*scanned));
  }
}

// Waits until every file below the folder changed longer ago than a stamp's tick.
void wait_until_settled(const std::filesystem::path& folder) {
  DiskFs disk;
  // Gives up after 100 rounds of 50 ms, about five seconds, and returns without reporting a
  // failure.
  for (int tries = 0; tries < 100; ++tries) {
    bool settled = true;
    // The iterator yields folders as well as files, so the stamps of subfolders have to settle
    // too.
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
      auto entry = disk.stat(item.path());
      // An item that cannot be read or has no stamp counts as not settled. The checks run from
      // left to right, so the stamp is dereferenced only once it is known to be there.
      settled = settled && entry.ok() && entry.value() && entry.value()->stamp &&
                stamp_vouches_for_read(*entry.value()->stamp, std::chrono::system_clock::now());
    }
    if (settled) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// The view and the search index serve later calls while no file changed, and a
// change is seen by the next call.
TEST(McpHandlerView, KeptUntilAFileChanges) {
  test::TempDir dir;
  const auto root = test::copy_mcp_fixture(dir);
  // The copy has just been written, and stamps that are too fresh do not vouch for a read. Without
  // the wait the handler could have reason to read files again, and the equal read counts below
  // would not hold.
  wait_until_settled(root);
  // Serves here as a counter of file operations. The test shares ownership with the handler so
  // that it can ask for the counts between calls.
  auto fs = std::make_shared<test::FaultFs>();
  McpHandler handler(root.string(), fs);
  handler.server_info();  // starts the load, as a client's initialize does
  // The limit of 500 keeps the default of 10 from cutting the 12 matches. The check is an EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  auto hits = [&](const char* query) {
    const json result = handler.call_tool("search", json{{"query", query}, {"limit", 500u}});
    EXPECT_EQ(result["isError"], false);
    return json::parse(result["content"][0]["text"].get<std::string>()).size();
  };
  EXPECT_EQ(hits("the"), 12u);
  const std::size_t reads = fs->calls_of(test::FsOp::ReadRegularCapped).size();
  // Proves that the load goes through the counted operation. With a count of zero, the equality
  // below would hold without showing anything.
  EXPECT_GT(reads, 0u);
  EXPECT_EQ(hits("the"), 12u);
  EXPECT_EQ(hits("zebrafish"), 0u);
  // Neither the repeated query nor a new one without matches has read a file again.
  EXPECT_EQ(fs->calls_of(test::FsOp::ReadRegularCapped).size(), reads);

  // Writes past `fs`, so the append itself is not counted. The temporary stream is closed at the
  // end of the statement, before the next search looks at the file. This is a plain TEST without
  // the fingerprint check, so it may change its copy.
  std::ofstream(root / "manuscript/prologue.md", std::ios::app) << "\nA zebrafish in the lamp.\n";
  EXPECT_EQ(hits("zebrafish"), 1u);
  EXPECT_EQ(hits("zebrafish"), 1u);
  EXPECT_GT(fs->calls_of(test::FsOp::ReadRegularCapped).size(), reads);
}

}  // namespace
}  // namespace vorin::mcp
