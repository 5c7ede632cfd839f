// A scripted writing session through vorin-ipc as a child process: create a
// project, build a binder, write and read a document (including a conflict),
// patch metadata, trash, restore and delete, and close; the mentions of a
// codex entry after a write; and a replace across documents undone from the
// history.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/values/content_hash.hpp"
#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

const std::string kIpc = std::string(VORIN_BIN_DIR) + "/vorin-ipc";

// One child serves a whole test, so the open project and the history carry over from call to call.
// Requests go out one at a time: the next is written only after the last was answered.
class IpcSession : public ::testing::Test {
 protected:
  // The child gets the path of `home_` here, which works because `home_` is declared before
  // `child_` and members are built in that order.
  IpcSession() : child_(kIpc, {"XDG_DATA_HOME=" + home_.path().string(), "VORIN_PROFILE="}) {}

  // The answer line of the call without its id: {"ok":...} or {"err":...}. The events
  // sent before it are kept in `events_`.
  std::string call_text(const std::string& cmd, nlohmann::json args = nlohmann::json::object()) {
    const int id = ++next_id_;
    child_.write(nlohmann::json{{"id", id}, {"cmd", cmd}, {"args", args}}.dump() + "\n");
    const std::string prefix = "{\"id\":" + std::to_string(id) + ",";
    // Reads until the first line that isn't an event. As an event comes before the answer of its
    // call, `events_` is complete for this call when the function returns.
    while (auto line = child_.read_line()) {
      if (line->starts_with("{\"event\"")) {
        events_.push_back(nlohmann::json::parse(*line));
        continue;
      }
      // Only one call is open at a time, so any other id means that an answer was lost or sent
      // twice.
      EXPECT_TRUE(line->starts_with(prefix)) << *line;
      // Cuts the id and puts the brace back: `{"id":3,"ok":null}` becomes `{"ok":null}`. Tests can
      // then compare exact texts without knowing the number of the call.
      return "{" + line->substr(prefix.size());
    }
    ADD_FAILURE() << "no answer to " << cmd;
    // Valid JSON, so that `call` can still parse it after the failure was noted.
    return "null";
  }
  nlohmann::json call(const std::string& cmd, nlohmann::json args = nlohmann::json::object()) {
    return nlohmann::json::parse(call_text(cmd, std::move(args)));
  }
  // For calls that must succeed. An `err` answer is reported with its text, and the test goes on
  // with a null value.
  nlohmann::json ok(const std::string& cmd, nlohmann::json args = nlohmann::json::object()) {
    auto answer = call(cmd, std::move(args));
    EXPECT_TRUE(answer.contains("ok")) << cmd << ": " << answer.dump();
    return answer.value("ok", nlohmann::json());
  }

  // Both folders are declared before `child_`, so they are destroyed after it and not pulled away
  // from under a running process.
  test::TempDir home_;
  test::TempDir work_;
  test::ChildProcess child_;
  std::vector<nlohmann::json> events_;
  int next_id_ = 0;
};

TEST_F(IpcSession, WritingSession) {
  const std::string folder = (work_.path() / "Novel").string();
  const auto snapshot = call("project_create", {{"path", folder}, {"title", "Novel"}});
  // An error may also be a plain string, so it is checked to be an object before `kind` is read
  // from it.
  if (snapshot.contains("err") && snapshot["err"].is_object() && snapshot["err"]["kind"] == "not_implemented")
    GTEST_SKIP() << "project commands are not built";
  ASSERT_TRUE(snapshot.contains("ok")) << snapshot.dump();
  // Every node needs a parent; the manuscript's own id is the one for the top level.
  const std::string root = snapshot["ok"]["tree"]["manuscript"]["id"];

  const std::string part = ok("node_create", {{"parent", root}, {"kind", "folder"}, {"title", "Part"}})["id"];
  const std::string scene = ok("node_create", {{"parent", part}, {"kind", "doc"}, {"title", "Rain"}})["id"];
  const auto tree = ok("binder_tree");
  // The path is made from the titles: folder `Part`, document `Rain` and the ending `.md`.
  EXPECT_EQ(tree["manuscript"]["children"][0]["children"][0]["path"], "manuscript/Part/Rain.md");

  // The hash of the empty body is the base of the first write: a write must name the text it was
  // made from.
  const auto read = ok("doc_read", {{"id", scene}});
  EXPECT_EQ(read["body"], "");
  const std::string body = "Rain again.\n";
  // `chars` leaves out white space: `Rain` has 4 and `again.` has 6, which makes 10, without the
  // space and the line feed.
  EXPECT_EQ(call_text("doc_write", {{"id", scene}, {"body", body}, {"baseHash", read["hash"]}}),
            R"({"ok":{"kind":"written","hash":")" + content_hash(body) + R"(","counts":{"words":2,"chars":10}}})");
  // The hash covers the body alone. The front matter in the file doesn't enter into it, so it can
  // be computed here from `body`.
  EXPECT_EQ(ok("doc_read", {{"id", scene}})["hash"], content_hash(body));

  // Someone else saves the file; the stale save is refused and kept.
  test::write_file(work_.path() / "Novel/manuscript/Part/Rain.md",
                   "---\nid: " + scene + "\ntitle: Rain\n---\nSun.\n");
  // The base is the hash of `Rain again.`, but the file now holds `Sun.`, so the two no longer
  // match and the write must not replace it. The answer is still `ok`: a conflict is a result, not
  // an error.
  const auto conflict = ok("doc_write", {{"id", scene}, {"body", "Mine.\n"}, {"baseHash", content_hash(body)}});
  EXPECT_EQ(conflict["kind"], "conflict");
  EXPECT_EQ(conflict["theirs_hash"], content_hash("Sun.\n"));
  // Only the start of the name is fixed, made of title and id; the rest is left open.
  EXPECT_TRUE(std::string(conflict["saved_to"]).starts_with(".vorin/conflicts/Rain." + scene + "."));

  // The whole record is compared, so a patch of `status` that also changed or dropped another
  // field would show.
  EXPECT_EQ(call_text("doc_set_meta", {{"id", scene}, {"patch", {{"status", "done"}}}}),
            R"({"ok":{"id":")" + scene + R"(","title":"Rain","label":null,"status":"done","synopsis":null,)"
                                         R"("keywords":[],"target":null,"meta":{},"trashed_from":null}})");
  EXPECT_EQ(ok("node_rename", {{"id", scene}, {"title", "Storm"}})["manuscript"]["children"][0]["children"][0]["title"],
            "Storm");

  // `trashed_from` holds the id of the former parent, here the manuscript, which is where the
  // restore below has to put the folder back.
  EXPECT_EQ(ok("node_trash", {{"id", part}})["trash"][0]["trashed_from"], root);
  EXPECT_EQ(ok("node_restore", {{"id", part}})["manuscript"]["children"][0]["id"], part);
  // Trashed a second time, since the restore has just emptied the trash.
  ok("node_trash", {{"id", part}});
  const auto deleted = ok("trash_empty");
  // Only the folder was trashed by name; its scene goes with it and is listed after it.
  EXPECT_EQ(deleted["removed"], (nlohmann::json{part, scene}));
  // The history keeps what the delete removes: a checkpoint just before it.
  EXPECT_EQ(deleted["checkpoint"]["kind"], "checkpoint");
  EXPECT_EQ(deleted["checkpoint"]["reason"], "before_delete");
  EXPECT_EQ(deleted["kept"], nlohmann::json::array());
  EXPECT_EQ(deleted["tree"]["trash"], nlohmann::json::array());

  // The scene's id must be unknown now, although it was only ever deleted as part of its folder.
  EXPECT_EQ(call_text("node_rename", {{"id", scene}, {"title", "x"}}),
            R"({"err":{"kind":"not_found","message":"not found: )" + scene + "\"}}");
  ok("project_close");
  // With its input closed the child ends by itself; status 0 shows that it did so in an orderly
  // way.
  child_.close_input();
  EXPECT_EQ(child_.wait(), 0);
}

// A codex entry placed as a file, a scene written with its name: the mentions
// follow the write, with UTF-16 offsets (the emoji counts two).
TEST_F(IpcSession, MentionsFollowAWrite) {
  const auto folder = work_.path() / "Novel";
  const auto created = call("project_create", {{"path", folder.string()}, {"title", "Novel"}});
  if (created.contains("err") && created["err"]["kind"] == "not_implemented") GTEST_SKIP() << "not built";
  // Closed while the entry is placed by hand, so the file is found by opening the project and not
  // by noticing a change.
  ok("project_close");
  std::filesystem::create_directories(folder / "codex/characters");
  // Two names with different rules: the title `Mira`, and the alias `Mi`, which must match in
  // exactly this case.
  test::write_file(folder / "codex/characters/mira.md",
                   "---\nid: mira1\ntitle: Mira\naliases:\n  - {text: Mi, case: sensitive}\n---\n");
  const auto snapshot = ok("project_open", {{"path", folder.string()}});
  const std::string root = snapshot["tree"]["manuscript"]["id"];

  const auto list = ok("codex_list");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["title"], "Mira");
  // The title counts as a name of its own with the case rule `auto`, ahead of the alias, which
  // keeps the rule from the file.
  EXPECT_EQ(ok("codex_patterns"),
            nlohmann::json::parse(R"([{"entry_id":"mira1","text":"Mira","case":"auto"},)"
                                  R"({"entry_id":"mira1","text":"Mi","case":"sensitive"}])"));
  EXPECT_EQ(ok("mentions", {{"entryId", "mira1"}}), nlohmann::json::array());

  const std::string scene = ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Dawn"}})["id"];
  const auto read = ok("doc_read", {{"id", scene}});
  // Creating and opening may have sent events already; from here on only those of the write are
  // counted.
  events_.clear();
  // Two mentions are expected: `Mira` and the last `Mi`. `MI` fails the case rule of the alias,
  // and the `Mi` at the start of `Mira` isn't counted again.
  ok("doc_write", {{"id", scene}, {"body", "\xF0\x9F\x8C\x85 Mira woke. MI? Mi.\n"}, {"baseHash", read["hash"]}});
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0]["event"], "vorin://mentions-updated");
  EXPECT_EQ(events_[0]["payload"], nlohmann::json::parse(R"({"entries":["mira1"]})"));
  // The emoji takes units 0 and 1 and the space unit 2, so `Mira` runs from 3 up to, but not
  // including, 7. Counted in UTF-8 bytes it would start at 5.
  EXPECT_EQ(ok("mentions", {{"entryId", "mira1"}}),
            nlohmann::json::parse(R"([{"doc":")" + scene +
                                  R"(","title":"Dawn","path":"manuscript/Dawn.md","count":2,"first_start":3,"first_end":7}])"));
  // An unknown entry is an error, unlike a known one without mentions, which gave an empty list
  // above.
  EXPECT_EQ(call("mentions", {{"entryId", "nobody"}})["err"]["kind"], "not_found");

  ok("project_close");
  EXPECT_EQ(call("codex_list")["err"]["kind"], "no_project");
  child_.close_input();
  EXPECT_EQ(child_.wait(), 0);
}

// Search, preview and apply a replacement across three scenes, then bring the
// text before it back from the checkpoint the replace made.
TEST_F(IpcSession, ReplaceAcrossDocumentsAndRestoreFromTheHistory) {
  const std::string folder = (work_.path() / "Novel").string();
  const std::string root = ok("project_create", {{"path", folder}, {"title", "Novel"}})["tree"]["manuscript"]["id"];
  // The bodies hold 1, 2, 0 and 1 whole words `cat`. The third has none, so it must be missing
  // from the results and stay untouched by the replace.
  const std::vector<std::string> bodies = {"The cat sat.\n", "No cat here? A cat!\n", "Nothing.\n",
                                           "Ca\xF0\x9F\x98\x80 cat.\n"};
  std::vector<std::string> scenes;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const std::string id =
        ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Scene " + std::to_string(i)}})["id"];
    // The hash is read afresh for each scene, as a write needs the base of its own document.
    const auto read = ok("doc_read", {{"id", id}});
    ok("doc_write", {{"id", id}, {"body", bodies[i]}, {"baseHash", read["hash"]}});
    scenes.push_back(id);
  }
  const nlohmann::json query = {{"text", "cat"}, {"regex", false}, {"case", true}, {"whole_word", true},
                                {"fields", nlohmann::json::array()}, {"scope", {{"kind", "manuscript"}}}};
  const auto found = ok("search", {{"query", query}});
  EXPECT_EQ(found["total"], 4);
  EXPECT_EQ(found["truncated"], false);
  ASSERT_EQ(found["docs"].size(), 3u);
  // The third document found is scene 3, because scene 2 has no hit. `Ca` takes units 0 and 1, the
  // emoji 2 and 3, the space 4, so `cat` starts at 5.
  EXPECT_EQ(found["docs"][2]["hits"][0]["start"], 5);  // after an emoji of two UTF-16 units
  // A plain search has nothing to put in place of a hit; the preview below fills this field.
  EXPECT_EQ(found["docs"][0]["hits"][0]["replacement"], nullptr);

  const auto preview = ok("replace_preview", {{"query", query}, {"replacement", "dog"}});
  ASSERT_EQ(preview["total"], 4);
  EXPECT_EQ(preview["docs"][1]["hits"][1]["replacement"], "dog");
  // The replace works on a chosen list of hits, each named by document, field and range. Here all
  // of the preview's hits are passed on; leaving some out is how a user would keep them.
  nlohmann::json hits = nlohmann::json::array();
  for (const auto& doc : preview["docs"]) {
    for (const auto& hit : doc["hits"]) {
      hits.push_back({{"doc", doc["id"]}, {"field", hit["field"]}, {"start", hit["start"]}, {"end", hit["end"]}});
    }
  }
  const auto applied = ok("replace_apply", {{"query", query}, {"replacement", "dog"}, {"hits", hits}});
  EXPECT_EQ(applied["replaced"], 4);
  EXPECT_EQ(applied["skipped"], 0);
  // The checkpoint holds the state before the replace; its id is what the restore further down
  // needs.
  EXPECT_EQ(applied["checkpoint"]["reason"], "before_replace");
  EXPECT_EQ(applied["version"]["kind"], "replace");
  // The bytes are the UTF-8 form of an arrow, so the title reads `cat → dog`.
  EXPECT_EQ(applied["version"]["title"], "cat \xE2\x86\x92 dog");
  ASSERT_EQ(applied["changed"].size(), 3u);
  EXPECT_EQ(ok("doc_read", {{"id", scenes[1]}})["body"], "No dog here? A dog!\n");
  EXPECT_EQ(ok("search", {{"query", query}})["total"], 0);

  // Applying the same hits again finds none of them.
  const auto again = ok("replace_apply", {{"query", query}, {"replacement", "dog"}, {"hits", hits}});
  EXPECT_EQ(again["replaced"], 0);
  // Each range now holds `dog` and no longer matches the query, so all 4 hits are skipped. With
  // nothing changed, no new version is made either.
  EXPECT_EQ(again["skipped"], 4);
  EXPECT_EQ(again["version"], nullptr);

  // No document is named, so the restore covers the whole project, as the loop over all four
  // scenes shows.
  ok("history_restore", {{"id", nullptr}, {"version", applied["checkpoint"]["id"]}});
  for (std::size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(ok("doc_read", {{"id", scenes[i]}})["body"], bodies[i]);

  // A pattern that would run away on a scene fails the search instead of ending it early.
  const auto read = ok("doc_read", {{"id", scenes[2]}});
  // The `b` keeps `$` from matching after the 40 letters, so a backtracking engine would try each
  // way to split them between the two `+`: 2^39 ways from the first letter alone.
  ok("doc_write", {{"id", scenes[2]}, {"body", std::string(40, 'a') + "b\n"}, {"baseHash", read["hash"]}});
  const auto bad = call("search", {{"query", {{"text", "(a+)+$"}, {"regex", true}, {"case", true},
                                              {"whole_word", false}, {"fields", {"body"}},
                                              {"scope", {{"kind", "manuscript"}}}}}});
  // Ends the test here if the search succeeded, as `bad` would then have no `err` to read.
  ASSERT_TRUE(bad.contains("err")) << bad.dump();
  EXPECT_EQ(bad["err"]["kind"], "invalid");
  // A folder id that doesn't exist fails the search; an empty result would look as if the word
  // weren't there.
  const auto unknown = call("search", {{"query", {{"text", "x"}, {"regex", false}, {"case", true},
                                                  {"whole_word", false}, {"fields", {"body"}},
                                                  {"scope", {{"kind", "folders"}, {"ids", {"nope"}}}}}}});
  EXPECT_EQ(unknown["err"]["kind"], "not_found");
  // Both outcomes are `ok` answers: null for a valid pattern, and a text that says what is wrong
  // for an invalid one.
  EXPECT_EQ(ok("regex_check", {{"pattern", "a+"}}), nullptr);
  EXPECT_TRUE(ok("regex_check", {{"pattern", "("}}).is_string());
  ok("project_close");
  EXPECT_EQ(call("search", {{"query", query}})["err"]["kind"], "no_project");
  child_.close_input();
  EXPECT_EQ(child_.wait(), 0);
}

// Collections through vorin-ipc: a manual and a smart one saved, evaluated,
// listed and deleted; the file keeps one flow line per collection.
TEST_F(IpcSession, CollectionsSavedEvaluatedAndDeleted) {
  const auto folder = work_.path() / "Novel";
  const auto created = call("project_create", {{"path", folder.string()}, {"title", "Novel"}});
  if (created.contains("err") && created["err"]["kind"] == "not_implemented") GTEST_SKIP() << "not built";
  const std::string root = created["ok"]["tree"]["manuscript"]["id"];
  const std::string storm = ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Storm"}})["id"];
  const std::string calm = ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Calm"}})["id"];
  // Written with a capital, while the filter below asks for `draft`: the smart collection has to
  // match without regard to case.
  ok("doc_set_meta", {{"id", calm}, {"patch", {{"status", "Draft"}}}});

  // The empty id asks for a new collection, whose id comes back in the answer. `calm` is put
  // before `storm`, against the order in which they were created, so that the order of the items
  // can be told from that of the binder.
  const auto picks = ok("collection_save", {{"collection", {{"id", ""}, {"name", "Picks"}, {"kind", "manual"},
                                                            {"color", "koke"}, {"items", {calm, storm}}}}});
  const std::string picks_id = picks["id"];
  // The query spells out its unused parts as null, false or empty; only the status filter selects
  // anything.
  const auto drafts = ok("collection_save",
                         {{"collection",
                           {{"id", ""}, {"name", "Drafts"}, {"kind", "smart"}, {"color", "fuji"},
                            {"items", nlohmann::json::array()},
                            {"query", {{"text", nullptr}, {"regex", false}, {"case", false},
                                       {"scope", nlohmann::json::array()}, {"filters", {{"status", {"draft"}}}}}}}}});
  const std::string drafts_id = drafts["id"];
  // A save answers the full list after it, so the first collection must still be there beside the
  // second.
  EXPECT_EQ(drafts["collections"].size(), 2u);
  // The manual collection keeps the order of its items, and the smart one finds only `calm`, as
  // `storm` has no status.
  EXPECT_EQ(ok("collection_eval", {{"id", picks_id}}), (nlohmann::json{calm, storm}));
  EXPECT_EQ(ok("collection_eval", {{"id", drafts_id}}), (nlohmann::json{calm}));
  // Comparing the whole file shows what is left out: empty items and the unused parts of the query
  // aren't written, so the query of `Drafts` shrinks to its filter.
  EXPECT_EQ(test::read_file(folder / "collections.yaml"),
            "- { id: " + picks_id + ", name: Picks, kind: manual, color: koke, items: [" + calm + ", " + storm +
                "] }\n- { id: " + drafts_id + ", name: Drafts, kind: smart, query: { filters: { status: [draft] } } }\n");

  // The answer is the list that remains, so one entry means that only the named collection was
  // removed.
  EXPECT_EQ(ok("collection_delete", {{"id", picks_id}}).size(), 1u);
  EXPECT_EQ(call("collection_eval", {{"id", picks_id}})["err"]["kind"], "not_found");
  EXPECT_EQ(ok("collections_list")[0]["name"], "Drafts");
  ok("project_close");
  // The collections belong to the project: once it is closed, asking for them is an error and not
  // an empty list.
  EXPECT_EQ(call("collections_list")["err"]["kind"], "no_project");
  child_.close_input();
  EXPECT_EQ(child_.wait(), 0);
}

}  // namespace
}  // namespace vorin
