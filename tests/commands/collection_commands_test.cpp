// The collection and field commands through the dispatcher: saving, listing,
// evaluating and deleting collections, previewing a query, and the custom
// field definitions of the project file.

#include "commands/binder_session_fixture.hpp"

namespace vorin::test {
namespace {

using CollectionCommands = ProjectSession;

// Builds the argument of `collection_save` for a collection that lists its documents itself. An
// empty `id` asks for a new entry, while a filled one must name an entry already in the file.
// `query` is null because this kind is evaluated from `items`.
nlohmann::json manual(const std::string& id, const std::string& name, nlohmann::json items) {
  return {{"id", id}, {"name", name}, {"kind", "manual"}, {"color", "ai"}, {"items", items}, {"query", nullptr}};
}

// The steps share one `collections.yaml` and depend on their order: two manual collections and a
// smart one are saved, and both the unchanged-file checks and the count after the delete rely on
// exactly those three.
TEST_F(CollectionCommands, SaveEvalAndDelete) {
  const std::string a = create("a", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Storm"}});
  const std::string b = create("b", {{"parent", root_id_}, {"kind", "doc"}, {"title", "Calm"}});
  EXPECT_EQ(call("collections_list"), (Answer{true, "[]"}));

  // The items run against the order of creation, so the checks below can tell the stored order
  // from the order of the tree. "gone" is no document's id, and saving accepts it all the same.
  const Answer saved = call("collection_save", {{"collection", manual("", "Picks", {b, a, "gone"})}});
  ASSERT_TRUE(saved.ok) << saved;
  const std::string id = nlohmann::json::parse(saved.json)["id"];
  // Gives the new id a readable name, in the same form as `{a}` and `{b}`, which stand for
  // document ids in the expected answers.
  names_[id] = "{picks}";
  // With an empty id again, this adds a second "Picks" instead of updating the first: names need
  // not be unique.
  EXPECT_EQ(call("collection_save", {{"collection", manual("", "Picks", {b, a, "gone"})}}).ok, true);
  // Only the first line is compared, up to and including its newline, because the second "Picks"
  // follows it. The unknown item is kept in the file.
  EXPECT_EQ(file("collections.yaml").substr(0, file("collections.yaml").find('\n') + 1),
            "- { id: " + id + ", name: Picks, kind: manual, color: ai, items: [" + b + ", " + a + ", gone] }\n");
  // Evaluating keeps the stored order and drops ids without a document: [b, a, gone] gives [b, a].
  EXPECT_EQ(call("collection_eval", {{"id", id}}), (Answer{true, R"(["{b}","{a}"])"}));

  // A smart collection leaves `items` empty and finds its documents by `query`. With `case` false
  // and the scope on titles, "storm" matches the title "Storm" of a and not "Calm" of b.
  const nlohmann::json smart = {{"id", ""},
                                {"name", "Storms"},
                                {"kind", "smart"},
                                {"color", "fuji"},
                                {"items", nlohmann::json::array()},
                                {"query",
                                 {{"text", "storm"},
                                  {"regex", false},
                                  {"case", false},
                                  {"scope", {"title"}},
                                  {"filters", nlohmann::json::object()}}}};
  const Answer smart_saved = call("collection_save", {{"collection", smart}});
  ASSERT_TRUE(smart_saved.ok) << smart_saved;
  const std::string smart_id = nlohmann::json::parse(smart_saved.json)["id"];
  EXPECT_EQ(call("collection_eval", {{"id", smart_id}}), (Answer{true, R"(["{a}"])"}));
  // A preview takes the bare query, without id or name, and must agree with evaluating the saved
  // collection.
  EXPECT_EQ(call("collection_preview", {{"query", smart["query"]}}), (Answer{true, R"(["{a}"])"}));

  // Saving an unchanged collection writes nothing.
  const std::string before = file("collections.yaml");
  // Sets the file's time to the clock's epoch, a value that a fresh write would replace. Comparing
  // the contents alone would not notice a rewrite with the same bytes.
  std::filesystem::last_write_time(root() / "collections.yaml", std::filesystem::file_time_type{});
  // The real id makes this an update with equal content; an empty id would add a third "Picks".
  nlohmann::json again = manual(id, "Picks", {b, a, "gone"});
  ASSERT_TRUE(call("collection_save", {{"collection", again}}).ok);
  EXPECT_EQ(std::filesystem::last_write_time(root() / "collections.yaml"), std::filesystem::file_time_type{});

  // `answer` is a part to be found in the reply, not the whole of it, so the pattern cases can fix
  // the kind and leave the message open.
  struct Refusal {
    const char* cmd;
    nlohmann::json args;
    const char* answer;
  };
  // As a regular expression a lone "(" is an unclosed group and can't be compiled. `regex` has to
  // be switched on too, since as plain text it would be an ordinary search.
  nlohmann::json bad_pattern = smart;
  bad_pattern["query"]["text"] = "(";
  bad_pattern["query"]["regex"] = true;
  // `search` takes a query of another shape: its scope is an object with a kind and an id, where a
  // collection's query has an array such as ["title"].
  const nlohmann::json in_unknown_collection = {
      {"text", "storm"},   {"regex", false}, {"case", false}, {"whole_word", false},
      {"fields", nlohmann::json::array()}, {"scope", {{"kind", "collection"}, {"id", "nosuch01"}}}};
  // A name of blanks counts as empty, and saving under an id that is not in the file is refused
  // instead of creating an entry with that id.
  const std::vector<Refusal> refusals = {
      {"collection_save", {{"collection", manual("", "  ", nlohmann::json::array())}},
       R"({"kind":"invalid","message":"invalid request: the collection name is empty"})"},
      {"collection_save", {{"collection", manual("nosuch01", "N", nlohmann::json::array())}},
       R"({"kind":"not_found","message":"not found: nosuch01"})"},
      {"collection_save", {{"collection", bad_pattern}}, R"("kind":"invalid")"},
      {"collection_preview", {{"query", bad_pattern["query"]}}, R"("kind":"invalid")"},
      {"collection_eval", {{"id", "nosuch01"}}, R"({"kind":"not_found","message":"not found: nosuch01"})"},
      {"collection_delete", {{"id", "nosuch01"}}, R"({"kind":"not_found","message":"not found: nosuch01"})"},
      {"search", {{"query", in_unknown_collection}}, R"({"kind":"not_found","message":"not found: nosuch01"})"},
  };
  for (const Refusal& r : refusals) {
    const Answer answer = call(r.cmd, r.args);
    EXPECT_FALSE(answer.ok) << r.cmd;
    EXPECT_NE(answer.json.find(r.answer), std::string::npos) << r.cmd << ": " << answer.json;
  }
  // `before` holds all three collections, so this shows that no refused command changed the file.
  EXPECT_EQ(file("collections.yaml"), before);

  // A delete answers with the collections that are left, here 3 - 1 = 2.
  const Answer deleted = call("collection_delete", {{"id", id}});
  ASSERT_TRUE(deleted.ok) << deleted;
  EXPECT_EQ(nlohmann::json::parse(deleted.json).size(), 2u);  // the second "Picks" and the smart one
}

TEST_F(CollectionCommands, AnUnreadableFileIsListedEmptyAndNeverOverwritten) {
  // This parses as YAML, but as a map where a list is expected. Listing tolerates that; saving
  // must refuse, since writing a new list would lose what the file holds.
  write_file(root() / "collections.yaml", "{ not: a list }\n");
  EXPECT_EQ(call("collections_list"), (Answer{true, "[]"}));
  const Answer saved = call("collection_save", {{"collection", manual("", "N", nlohmann::json::array())}});
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.json.find(R"("kind":"format")"), std::string::npos) << saved;
  EXPECT_EQ(file("collections.yaml"), "{ not: a list }\n");
}

// A file larger than the reader takes is answered as too large by every command
// that reads it, never listed as no collections, and never written over.
TEST_F(CollectionCommands, AFileTooLargeToReadIsSaidToBeSoAndNeverOverwritten) {
  const std::string entry = "- { id: c1, name: N, kind: manual, color: ai, items: [] }\n";
  // The loop ends at the first size above 16 * 1024 * 1024 = 16777216 bytes, at most one 58-byte
  // entry over. The text repeats a plain entry, so the size is what the commands have to object
  // to.
  std::string text;
  while (text.size() <= 16u << 20) text += entry;
  write_file(root() / "collections.yaml", text);
  // Listing has to fail here as well, unlike for the file of the wrong shape above, which is
  // listed as empty.
  for (const auto& [command, args] : std::vector<std::pair<std::string, nlohmann::json>>{
           {"collections_list", nlohmann::json::object()},
           {"collection_eval", {{"id", "c1"}}},
           {"collection_save", {{"collection", manual("", "N", nlohmann::json::array())}}},
           {"collection_delete", {{"id", "c1"}}}}) {
    SCOPED_TRACE(command);
    const Answer answer = call(command, args);
    EXPECT_FALSE(answer.ok) << answer;
    EXPECT_NE(answer.json.find("file too large"), std::string::npos) << answer;
  }
  EXPECT_EQ(file("collections.yaml"), text);
}

TEST_F(CollectionCommands, FieldDefinitions) {
  // A list sent to `fields_set` replaces the definitions as a whole, so it has to carry these five
  // with their types. A null name is accepted for them.
  const nlohmann::json reserved = nlohmann::json::parse(
      R"([{"key":"pov","name":null,"type":"codex-ref","options":[],"reserved":true},
          {"key":"story_date","name":null,"type":"text","options":[],"reserved":true},
          {"key":"story_sort","name":null,"type":"sort-key","options":[],"reserved":true},
          {"key":"location","name":null,"type":"text","options":[],"reserved":true},
          {"key":"plotlines","name":null,"type":"plotlines","options":[],"reserved":true}])");
  // Copies the reserved five before appending, so no case alters the list of another.
  auto with = [&](nlohmann::json extra) {
    nlohmann::json list = reserved;
    for (auto& e : extra) list.push_back(e);
    return list;
  };
  auto def = [](std::string key, nlohmann::json name = nullptr, std::string type = "text") {
    return nlohmann::json{{"key", key}, {"name", name}, {"type", type}, {"options", nlohmann::json::array()},
                          {"reserved", false}};
  };
  struct Case {
    const char* name;
    nlohmann::json fields;
    const char* message;  // empty: accepted
  };
  // Index 1 is `story_date`, whose type goes from "text" to "date" while its key stays.
  nlohmann::json wrong_type = reserved;
  wrong_type[1]["type"] = "date";
  // The accepted lists come last on purpose: "one more" is what remains stored, and the look into
  // `vorin.yaml` after the loop needs it. Its key `mood_2` also shows that a digit and an
  // underscore are allowed after the first letter.
  const std::vector<Case> cases = {
      {"no fields", nlohmann::json::array(), "reserved field `pov` is missing"},
      {"a capital letter", with({def("Mood")}), "`Mood` is not a field key"},
      {"a leading digit", with({def("2mood")}), "`2mood` is not a field key"},
      {"33 characters", with({def(std::string(33, 'a'))}), "is not a field key"},
      {"twice", with({def("mood"), def("mood")}), "field `mood` is listed twice"},
      {"a blank name", with({def("mood", "  ")}), "field `mood` has a blank name"},
      {"a reserved type changed", wrong_type, "field `story_date` is reserved and keeps its type"},
      {"the reserved five", reserved, ""},
      {"one more", with({def("mood_2", "Mood", "choice")}), ""},
  };
  for (const Case& c : cases) {
    const Answer answer = call("fields_set", {{"fields", c.fields}});
    // Tests the first character, which is the terminating zero when the message is empty.
    if (*c.message == 0) {
      EXPECT_TRUE(answer.ok) << c.name << ": " << answer;
    } else {
      EXPECT_FALSE(answer.ok) << c.name;
      EXPECT_NE(answer.json.find(c.message), std::string::npos) << c.name << ": " << answer;
    }
  }
  EXPECT_NE(file("vorin.yaml").find("mood_2"), std::string::npos) << file("vorin.yaml");
  // Sends the stored list once more to look at the answer, which carries the full set of fields: 5
  // reserved + 1 own = 6.
  const Answer info = call("fields_set", {{"fields", with({def("mood_2", "Mood", "choice")})}});
  ASSERT_TRUE(info.ok);
  EXPECT_EQ(nlohmann::json::parse(info.json)["fields"].size(), 6u);
}

TEST_F(CollectionCommands, Targets) {
  const std::string before = file("vorin.yaml");
  // Zero is refused, whereas null stands for no target, as the last step of this test shows. The
  // refusal must leave the file as it was.
  const Answer zero = call("targets_set", {{"targets", {{"project", 0}, {"session", nullptr}, {"unit", "words"}}}});
  EXPECT_EQ(zero, (Answer{false, R"({"kind":"invalid","message":"invalid request: a target must be a positive number"})"}));
  EXPECT_EQ(file("vorin.yaml"), before);
  const Answer set = call("targets_set", {{"targets", {{"project", 80000}, {"session", 500}, {"unit", "chars"}}}});
  ASSERT_TRUE(set.ok) << set;
  EXPECT_EQ(nlohmann::json::parse(set.json)["targets"],
            nlohmann::json::parse(R"({"project":80000,"session":500,"unit":"chars"})"));
  EXPECT_NE(file("vorin.yaml").find("targets"), std::string::npos);
  // Null for both numbers clears the 80000 and 500 set before; the answer must show them as null
  // and the unit back at words.
  const Answer none = call("targets_set", {{"targets", {{"project", nullptr}, {"session", nullptr}, {"unit", "words"}}}});
  ASSERT_TRUE(none.ok) << none;
  EXPECT_EQ(nlohmann::json::parse(none.json)["targets"],
            nlohmann::json::parse(R"({"project":null,"session":null,"unit":"words"})"));
}

}  // namespace
}  // namespace vorin::test
