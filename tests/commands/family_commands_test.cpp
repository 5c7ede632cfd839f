// The family commands through the dispatcher: family_suggest's seeded answer
// and its errors; family_create making a plan's entries with their links in one
// step; codex_family_link and codex_family_unlink editing the `family` lines of
// the entries' own files.

#include "commands/binder_session_fixture.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"

namespace vorin::test {
namespace {

using FamilyCommands = ProjectSession;

// One request object is edited from phase to phase: first valid, then with a role that lacks a
// side, then also without a rule key. The phases depend on this order, so a field changed early
// stays changed for the later calls.
TEST_F(FamilyCommands, SuggestAnswersSuggestionsAndErrors) {
  nlohmann::json request = {
      {"person", nlohmann::json::parse(R"({"display":"John Smith","culture":"en","order":"given-family",)"
                                       R"("gender":"m","parts":[{"kind":"given","text":"John","culture":"en"},)"
                                       R"({"kind":"family","text":"Smith","native":null,"culture":"en"}]})")},
      {"members", nlohmann::json::array()},
      {"role", "sibling"},
      {"culture", ""},
      {"gender", "f"},
      {"rules", {{"keep_surname", false}, {"generation", "off"}, {"reading", false}, {"birth_order", false},
                 {"nasab", "off"}, {"line", "none"}}},
      {"count", 3},
      {"seed", 5}};
  // A count of 3 has to give exactly three names. The family part is reported as derived for a
  // sibling even though keep_surname is false.
  const Answer answer = call("family_suggest", {{"request", request}});
  ASSERT_TRUE(answer.ok) << answer;
  const auto json = nlohmann::json::parse(answer.json);
  EXPECT_EQ(json.at("names").size(), 3u);
  EXPECT_EQ(json.at("derived"), nlohmann::json::array({"family"}));
  EXPECT_EQ(json.at("notes"), nlohmann::json::array());
  // The same request with the same seed has to give an equal answer, so nothing left over from the
  // first call may influence the second.
  EXPECT_EQ(call("family_suggest", {{"request", request}}), answer);

  // Only the role changes, and the request has no side key, so the refusal can come from nothing
  // else. The whole error text is compared, key order included.
  request["role"] = "grandparent";
  EXPECT_EQ(call("family_suggest", {{"request", request}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: a grandparent needs a side"})"}));
  // The request now has two faults: the grandparent still lacks a side and `nasab` is gone. The
  // missing field is the one reported, which shows that the fields are read before the rule about
  // sides is applied.
  request["rules"].erase("nasab");
  const Answer missing = call("family_suggest", {{"request", request}});
  EXPECT_NE(missing.json.find("missing field `nasab`"), std::string::npos) << missing;
}

using json = nlohmann::json;
namespace fs = std::filesystem;

// Builds a name in the form the commands take. With a family name, ("Ann", "Lee", "f") gives the
// display "Ann Lee", the order "given-family" and two parts. With an empty one the display is the
// given name alone, the order is "single" and no family part exists.
json generated(const std::string& given, const std::string& family, const std::string& gender,
               const std::string& culture = "en") {
  // json::array is spelled out so that the list stays an array although it starts with a single
  // object.
  json parts = json::array({{{"kind", "given"}, {"text", given}, {"culture", culture}}});
  if (!family.empty()) parts.push_back({{"kind", "family"}, {"text", family}, {"culture", culture}});
  return {{"display", family.empty() ? given : given + " " + family},
          {"culture", culture},
          {"order", family.empty() ? "single" : "given-family"},
          {"gender", gender},
          {"parts", parts}};
}

// One member of a plan. Without a side the key is left out altogether, not written as null, which
// is what the test of the missing side relies on.
json member(const std::string& role, json name, std::optional<std::string> side = std::nullopt) {
  json m = {{"role", role}, {"name", std::move(name)}};
  if (side) m["side"] = *side;
  return m;
}

// One item of an entry's `family` list. The relation says what the holder of the list is to `of`:
// link("father", ann) in Bob's list means Bob is Ann's father, not that Ann is his.
json link(const std::string& relation, const std::string& of) { return {{"relation", relation}, {"of", of}}; }

// Tests with an entry's files at hand. The usual order is make() first, to get a real id from the
// command, then write_entry() to replace that entry's file with exact text under the same id, then
// a command whose result is compared with the file on disk.
class FamilyEntries : public ProjectSession {
 protected:
  // A character (or another kind) without a template.
  std::string make(const std::string& title, const std::string& kind = "character") {
    const Answer made = call("codex_create", {{"kind", kind}, {"title", title}, {"aliases", json::array()},
                                              {"template", ""}});
    // EXPECT is used because a googletest ASSERT can't return from a function that gives back a
    // string. After a failed create, at("id") throws on the error object, so the test ends there
    // anyway.
    EXPECT_TRUE(made.ok) << made;
    return json::parse(made.json).at("id");
  }
  // The entry's file as a writer left it: its id and title, then `lines`, then a body.
  void write_entry(const std::string& title, const std::string& id, const std::string& lines) {
    // `lines` must be empty or end in a line break, because the closing --- follows it directly.
    // The kind is fixed, so this helper suits characters only and would turn a place into a
    // character.
    write_file(root() / path(title), "---\nid: " + id + "\ntitle: " + title + "\nkind: character\n" + lines +
                                         "---\nBody of " + title + ".\n");
  }
  // Valid for characters only, with the title used as the file name. Tests that look at a place
  // spell out its codex/places path themselves.
  static std::string path(const std::string& title) { return "codex/characters/" + title + ".md"; }
  // The `family` value of an entry in an answered list.
  static json family_of(const json& entries, const std::string& id) {
    for (const auto& entry : entries)
      if (entry.at("id") == id) return entry.at("family");
    // An id that isn't in the list gives JSON null, which equals no expected array, so the
    // caller's comparison fails with a readable message instead of an exception.
    return nullptr;
  }
  // The expected refusal as exact text. dump() writes no spaces and puts the keys in alphabetical
  // order, so the result is {"kind":"invalid","message":"invalid request: ..."}.
  static Answer invalid(const std::string& message) {
    return {false, json{{"kind", "invalid"}, {"message", "invalid request: " + message}}.dump()};
  }
};

// The plan only says what each member is to Ann. The ties between members, and the opposite side
// of each tie, have to be worked out by the command.
TEST_F(FamilyEntries, CreateMakesEveryEntryWithItsLinks) {
  const json plan = {{"person", {{"name", generated("Ann", "Lee", "f")}}},
                     {"members", {member("father", generated("Bob", "Lee", "m")),
                                  member("mother", generated("Cat", "Ray", "f")),
                                  member("child", generated("Eve", "Lee", "u"))}}};
  const Answer made = call("family_create", {{"plan", plan}});
  ASSERT_TRUE(made.ok) << made;
  const json answer = json::parse(made.json);
  ASSERT_EQ(answer.at("ids").size(), 4u);
  // The ids come in the order of the plan: the person first, then the members as listed. The
  // expected rows below depend on that.
  const std::string ann = answer["ids"][0], bob = answer["ids"][1], cat = answer["ids"][2], eve = answer["ids"][3];
  EXPECT_EQ(answer.at("entries").size(), 4u);

  struct Row {
    std::string title, id;
    json family;
    json aliases;
  };
  // Ann is a child of Bob and of Cat and, with gender f, the mother of Eve. Bob and Cat become
  // spouses although the plan never says so, because they are father and mother of the same
  // person. Eve is tied to Ann alone and gets no link to her grandparents. Lee is shared by
  // several people, so it is nobody's alias.
  const Row rows[] = {
      {"Ann Lee", ann, {link("child", bob), link("child", cat), link("mother", eve)}, {"Ann"}},
      {"Bob Lee", bob, {link("father", ann), link("spouse", cat)}, {"Bob"}},
      // Ray is no other person's family name, so it stays an alias.
      {"Cat Ray", cat, {link("mother", ann), link("spouse", bob)}, {"Cat", "Ray"}},
      {"Eve Lee", eve, {link("child", ann)}, {"Eve"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    EXPECT_EQ(family_of(answer["entries"], row.id), row.family);
    const std::string text = file(path(row.title));
    // Rebuilds the one-line form the file must contain. For Bob this is family: [{ relation:
    // father, of: ANN }, { relation: spouse, of: CAT }], with the real ids in place of the
    // capitals.
    std::string line = "family: [";
    for (const auto& l : row.family) {
      // The first item follows the opening bracket directly and later ones need a comma. The last
      // character of the line so far tells the two apart.
      line += (line.back() == '[' ? "" : ", ") + std::string("{ relation: ") + l["relation"].get<std::string>() +
              ", of: " + l["of"].get<std::string>() + " }";
    }
    // The closing bracket and line break are part of the search, so an extra link or a trailing
    // comment would make it fail.
    EXPECT_NE(text.find(line + "]\n"), std::string::npos) << text;
    EXPECT_TRUE(text.starts_with("---\nid: " + row.id + "\ntitle: " + row.title + "\nkind: character\n")) << text;
    for (const auto& entry : answer["entries"]) {
      if (entry["id"] != row.id) continue;
      // The answer holds aliases as objects, so their texts are collected in order before they are
      // compared with the plain strings of the row.
      json texts = json::array();
      for (const auto& alias : entry["aliases"]) texts.push_back(alias["text"]);
      EXPECT_EQ(texts, row.aliases);
      // Taking three characters works only because all four given names have three letters. A
      // longer name in the rows would need another way to get the given name.
      EXPECT_EQ(entry["name"]["given"], row.title.substr(0, 3));
    }
  }
  // The new entries are documents of the project.
  for (const auto& id : answer["ids"]) EXPECT_TRUE(call("doc_read", {{"id", id}}).ok) << id;
}

// Each refused plan is followed by one shared check that no character file appeared. The place is
// made first because one row needs a real entry of the wrong kind.
TEST_F(FamilyEntries, CreateChecksTheWholePlanBeforeWritingAnything) {
  const std::string place = make("Harbour", "place");
  const json person = {{"name", generated("Ann", "Lee", "f")}};
  const json sibling = member("sibling", generated("Dan", "Lee", "m"));
  auto with = [&](json who, json members) { return json{{"person", who}, {"members", members}}; };
  struct Row {
    const char* what;
    json plan;
    Answer answer;
  };
  // Several rows put a valid sibling before or beside the fault, so a command that wrote members
  // as it went would leave Dan Lee behind. The grandparent row has three paternal grandparents as
  // well as one without a side, and the answer must name the missing side.
  const Row rows[] = {
      {"no member", with(person, json::array()), invalid("a family needs a member")},
      {"31 members", with(person, json(std::vector<json>(31, sibling))), invalid("a family has at most 30 members")},
      {"a blank member", with(person, {sibling, member("child", generated(" ", "", "u"))}),
       invalid("the title is empty")},
      {"the side is checked before the second grandparent rule",
       with(person, {member("grandparent", generated("Gus", "Lee", "m")),
                     member("grandparent", generated("Hal", "Lee", "m"), "paternal"),
                     member("grandparent", generated("Ian", "Lee", "m"), "paternal"),
                     member("grandparent", generated("Jon", "Lee", "m"), "paternal")}),
       invalid("a grandparent needs a side")},
      {"a place as the person", with({{"name", generated("Ann", "Lee", "f")}, {"entry", place}}, {sibling}),
       invalid(place + " is not a character entry")},
      {"an unknown person", with({{"name", generated("Ann", "Lee", "f")}, {"entry", "nobody"}}, {sibling}),
       {false, R"({"kind":"not_found","message":"not found: nobody"})"}},
  };
  for (const Row& row : rows) EXPECT_EQ(call("family_create", {{"plan", row.plan}}), row.answer) << row.what;
  // Nothing in this test has made a character so far, so the absence of the whole folder proves
  // that none of the refused plans wrote one. A make() call for a character above this line would
  // spoil the check.
  EXPECT_FALSE(fs::exists(root() / "codex/characters"));

  // Thirty members are made in one step, each a node of the binder.
  const Answer thirty = call("family_create", {{"plan", with(person, json(std::vector<json>(30, sibling)))}});
  ASSERT_TRUE(thirty.ok) << thirty;
  const json ids = json::parse(thirty.json).at("ids");
  // Thirty members, the person and the place made at the start add up to 32, so the answered list
  // covers the whole codex and not just the new entries.
  EXPECT_EQ(json::parse(thirty.json).at("entries").size(), 32u);  // with the place
  // All thirty siblings have the same title, so their file names need a number to stay apart, and
  // the numbering is expected to reach 30.
  EXPECT_TRUE(fs::exists(root() / "codex/characters/Dan Lee-30.md"));
  for (const auto& id : ids) EXPECT_TRUE(call("doc_read", {{"id", id}}).ok) << id;
}

// With an `entry` in the plan, the person is an entry that already exists. Its file may gain links
// but must otherwise stay as it was, down to the alias and the comment behind the list.
TEST_F(FamilyEntries, CreateAroundAnExistingEntryOnlyGrowsItsList) {
  const std::string mara = make("Mara");
  const std::string jonah = make("Jonah");
  write_entry("Mara", mara, "aliases: [Keeper]\nfamily: [{ relation: sibling, of: " + jonah + " }]  # kin\n");
  // The name given here differs from Mara's on purpose: it must neither rename her entry nor lead
  // to a new one.
  const json plan = {{"person", {{"name", generated("Someone", "Else", "f")}, {"entry", mara}}},
                     {"members", {member("spouse", generated("Tom", "Reed", "m")),
                                  member("child", generated("Pia", "Reed", "f"))}}};
  const Answer made = call("family_create", {{"plan", plan}});
  ASSERT_TRUE(made.ok) << made;
  const json ids = json::parse(made.json).at("ids");
  // The existing entry still takes the first place among the ids, so the members start at index 1
  // as they do for a new person.
  ASSERT_EQ(ids[0], mara);
  const std::string tom = ids[1], pia = ids[2];
  // The old sibling link stays first and the new ones are added behind it in plan order. The whole
  // file is compared, so a lost comment, a changed alias or a touched body would show.
  EXPECT_EQ(file(path("Mara")), "---\nid: " + mara + "\ntitle: Mara\nkind: character\naliases: [Keeper]\n" +
                                    "family: [{ relation: sibling, of: " + jonah + " }, { relation: spouse, of: " +
                                    tom + " }, { relation: mother, of: " + pia + " }]  # kin\n---\nBody of Mara.\n");
  EXPECT_FALSE(fs::exists(root() / "codex/characters/Someone Else.md"));
  // Tom's entry is new and holds two ties: the one to Mara from the plan, and father of Pia, which
  // follows from his being the spouse and Pia the child in the same plan.
  EXPECT_NE(file(path("Tom Reed")).find("family: [{ relation: spouse, of: " + mara + " }, { relation: father, of: " +
                                        pia + " }]\n"),
            std::string::npos);
}

// The command writes only into the file of `fromId`; the entry named by `ofId` is looked up but
// keeps its own file unchanged.
TEST_F(FamilyEntries, LinkAddsOneTieToTheFirstEntrysOwnLine) {
  const std::string ann = make("Ann"), bob = make("Bob"), cat = make("Cat"), place = make("Harbour", "place");
  // The three refusals also fix an order. In the last one the first id is unknown and the second
  // is a place, and the unknown first id is what gets reported.
  EXPECT_EQ(call("codex_family_link", {{"fromId", ann}, {"relation", "father"}, {"ofId", ann}}),
            invalid("a character cannot be their own relative"));
  EXPECT_EQ(call("codex_family_link", {{"fromId", ann}, {"relation", "father"}, {"ofId", place}}),
            invalid(place + " is not a character entry"));
  EXPECT_EQ(call("codex_family_link", {{"fromId", "nobody"}, {"relation", "father"}, {"ofId", place}}),
            (Answer{false, R"({"kind":"not_found","message":"not found: nobody"})"}));

  struct Step {
    const char* what;
    std::string lines;     // Ann's own lines before the call ("" leaves the file as it is)
    std::string relation;  // Ann is the relation of Bob
    std::string expected;  // Ann's lines afterwards
  };
  const std::string b = bob;
  // The rows run in order on the same file, and the second depends on the first: it has no lines
  // of its own, so it repeats the link on what the first call left. A row put between them would
  // change its meaning. The capitalised Father doesn't count as the relation father, so a second
  // item is added next to it. The mapping is replaced, and its aunt is lost with it.
  const Step steps[] = {
      {"no family key: the line goes after the aliases", "aliases: [Annie]\nmeta:\n  age: 3\n", "mother",
       "aliases: [Annie]\nfamily: [{ relation: mother, of: " + b + " }]\nmeta:\n  age: 3\n"},
      {"the same link again writes nothing", "", "mother",
       "aliases: [Annie]\nfamily: [{ relation: mother, of: " + b + " }]\nmeta:\n  age: 3\n"},
      {"a flow line keeps its items and comment", "family: [{relation: aunt, of: x}] # kin\n", "sibling",
       "family: [{relation: aunt, of: x}, { relation: sibling, of: " + b + " }] # kin\n"},
      {"an empty flow list", "family: [ ]\n", "sibling", "family: [{ relation: sibling, of: " + b + " }]\n"},
      {"a Father item is skipped, not counted, and left standing", "family: [{ relation: Father, of: " + b + " }]\n",
       "father", "family: [{ relation: Father, of: " + b + " }, { relation: father, of: " + b + " }]\n"},
      {"a list in block form becomes one line", "family:\n  - relation: aunt\n    of: x\nsummary: S\n", "uncle",
       "family: [{ relation: aunt, of: x }, { relation: uncle, of: " + b + " }]\nsummary: S\n"},
      {"a mapping counts as no list", "family:\n  relation: aunt\n", "uncle",
       "family: [{ relation: uncle, of: " + b + " }]\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (!step.lines.empty()) write_entry("Ann", ann, step.lines);
    const Answer linked = call("codex_family_link", {{"fromId", ann}, {"relation", step.relation}, {"ofId", bob}});
    ASSERT_TRUE(linked.ok) << linked;
    // Comparing the whole file makes each row also check that unrelated keys such as `meta` and
    // `summary`, and the body, come through unchanged.
    EXPECT_EQ(file(path("Ann")),
              "---\nid: " + ann + "\ntitle: Ann\nkind: character\n" + step.expected + "---\nBody of Ann.\n");
  }
  // Bob's file was never touched by linking Ann.
  EXPECT_EQ(file(path("Bob")).find("family"), std::string::npos);

  // A symmetric tie Cat already holds from her side is not written again; a
  // parent's tie seen from the child's side is.
  write_entry("Cat", cat, "family: [{ relation: spouse, of: " + ann + " }, { relation: child, of: " + ann + " }]\n");
  // Ann starts again without any links, so whatever her file holds afterwards comes from the next
  // two calls.
  write_entry("Ann", ann, "");
  // The call succeeds without writing, because Cat's own list already says spouse of Ann and that
  // tie reads the same from both ends.
  ASSERT_TRUE(call("codex_family_link", {{"fromId", ann}, {"relation", "spouse"}, {"ofId", cat}}).ok);
  EXPECT_EQ(file(path("Ann")), "---\nid: " + ann + "\ntitle: Ann\nkind: character\n---\nBody of Ann.\n");
  const Answer father = call("codex_family_link", {{"fromId", ann}, {"relation", "father"}, {"ofId", cat}});
  ASSERT_TRUE(father.ok) << father;
  // Cat's list already has child of Ann, yet father of Cat is added to Ann's. That it stands alone
  // in the list also confirms that the spouse link was not written earlier.
  EXPECT_EQ(family_of(json::parse(father.json), ann), json::array({link("father", cat)}));
}

TEST_F(FamilyEntries, AListTheLineEditCannotHoldIsWrittenWhole) {
  const std::string ann = make("Ann"), bob = make("Bob");
  // Items at the key's own indentation are outside the key's block: the line
  // edit would leave them behind, so the front matter is written anew.
  write_entry("Ann", ann, "family:\n- relation: aunt\n  of: x\nmood: grim\n");
  // The capture is closed before the first ASSERT. If an ASSERT returned while it was open, stderr
  // would stay redirected for the tests that follow.
  testing::internal::CaptureStderr();
  const Answer linked = call("codex_family_link", {{"fromId", ann}, {"relation", "uncle"}, {"ofId", bob}});
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(linked.ok) << linked;
  EXPECT_NE(log.find("[vorin] codex/characters/Ann.md: frontmatter re-serialised"), std::string::npos) << log;
  // Writing the front matter anew keeps the order of the top-level keys, but the list comes out in
  // block form with `of` before `relation` in each item. The new item goes last, and `mood` keeps
  // its place after the list.
  EXPECT_EQ(file(path("Ann")), "---\nid: " + ann + "\ntitle: Ann\nkind: character\nfamily:\n- of: x\n"
                               "  relation: aunt\n- of: " + bob + "\n  relation: uncle\nmood: grim\n---\nBody of Ann.\n");
  EXPECT_EQ(family_of(json::parse(linked.json), ann), json::array({link("aunt", "x"), link("uncle", bob)}));
}

// A tie can be noted in either file or in both, so the command has to search both lists, each for
// links that point at the other entry.
TEST_F(FamilyEntries, UnlinkRemovesTheTiesOnBothSides) {
  const std::string ann = make("Ann"), bob = make("Bob"), place = make("Harbour", "place");
  const std::string a = ann, b = bob;
  struct Step {
    const char* what;
    std::optional<std::string> relation;
    std::string ann_before, bob_before, ann_after, bob_after;  // each entry's lines
  };
  // In the first row father of Bob leaves Ann's list and child of Ann leaves Bob's, since they are
  // one tie seen from two ends. Bob's sibling link points at x and stays. The comment behind Ann's
  // list is lost because the line is rewritten. In the last row Bob's empty list had nothing to
  // remove and stays as it is, while Ann's key goes with her last link.
  const Step steps[] = {
      {"father: father and child ties go, mother ties stay; the line is written anew", "father",
       "family: [{ relation: father, of: " + b + " }, { relation: mother, of: " + b + " }]  # two\n",
       "family: [{ relation: child, of: " + a + " }, { relation: sibling, of: x }]\n",
       "family: [{ relation: mother, of: " + b + " }]\n", "family: [{ relation: sibling, of: x }]\n"},
      {"aunt: aunt and nibling ties go, uncle ties stay", "aunt",
       "family: [{ relation: aunt, of: " + b + " }, { relation: uncle, of: " + b + " }]\n",
       "family: [{ relation: nibling, of: " + a + " }]\nsummary: S\n",
       "family: [{ relation: uncle, of: " + b + " }]\n", "summary: S\n"},
      {"no relation: every tie goes, and the last link takes the key", std::nullopt,
       "aliases: [Annie]\nfamily:\n  - relation: cousin\n    of: " + b + "\n  - relation: spouse\n    of: " + b +
           "\nmeta:\n  age: 3\n",
       "family: []\n", "aliases: [Annie]\nmeta:\n  age: 3\n", "family: []\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Both files are replaced before every step, so unlike the steps of the link test these don't
    // depend on one another.
    write_entry("Ann", ann, step.ann_before);
    write_entry("Bob", bob, step.bob_before);
    json args = {{"aId", ann}, {"bId", bob}};
    // Leaving the key out is what asks for every tie to be removed.
    if (step.relation) args["relation"] = *step.relation;
    const Answer unlinked = call("codex_family_unlink", args);
    ASSERT_TRUE(unlinked.ok) << unlinked;
    EXPECT_EQ(file(path("Ann")), "---\nid: " + a + "\ntitle: Ann\nkind: character\n" + step.ann_after +
                                     "---\nBody of Ann.\n");
    EXPECT_EQ(file(path("Bob")), "---\nid: " + b + "\ntitle: Bob\nkind: character\n" + step.bob_after +
                                     "---\nBody of Bob.\n");
  }

  // A place or an unknown id on the second side: only the first changes.
  for (const std::string& other : {place, std::string("nobody")}) {
    write_entry("Ann", ann, "family: [{ relation: sibling, of: " + other + " }]\n");
    ASSERT_TRUE(call("codex_family_unlink", {{"aId", ann}, {"bId", other}}).ok) << other;
    EXPECT_EQ(file(path("Ann")), "---\nid: " + a + "\ntitle: Ann\nkind: character\n---\nBody of Ann.\n");
  }
  // A place on the first side fails and writes nothing.
  write_entry("Bob", bob, "family: [{ relation: sibling, of: " + place + " }]\n");
  // The place's file is read before the refused call so that it can be compared byte for byte
  // afterwards.
  const std::string harbour = file("codex/places/Harbour.md");
  EXPECT_EQ(call("codex_family_unlink", {{"aId", place}, {"bId", bob}}), invalid(place + " is not a character entry"));
  EXPECT_EQ(file("codex/places/Harbour.md"), harbour);
  // Bob's link does point at the place, so a command that edited the second side before checking
  // the first would have removed it.
  EXPECT_NE(file(path("Bob")).find("family: [{ relation: sibling"), std::string::npos);
}

// What the commands write reads the same in an independent YAML 1.2 reader:
// the Korean surname No stays a text, ids that look like numbers stay texts.
TEST_F(FamilyEntries, WrittenFrontMatterReadsTheSameInAnotherReader) {
  // generated() puts the given name first, so the order and the display are replaced here to fit a
  // Korean name. The two members keep the helper's order, so both forms are written and read back.
  json person = generated("Jihun", "No", "m", "ko");
  person["order"] = "family-given";
  person["display"] = "No Jihun";
  const json plan = {{"person", {{"name", person}}},
                     {"members", {member("father", generated("Minho", "No", "m", "ko")),
                                  member("sibling", generated("Seoyeon", "No", "f", "ko"))}}};
  const Answer made = call("family_create", {{"plan", plan}});
  ASSERT_TRUE(made.ok) << made;
  const json ids = json::parse(made.json).at("ids");
  // A line grown by a link reads the same too.
  const Answer linked = call("codex_family_link", {{"fromId", ids[1]}, {"relation", "uncle"}, {"ofId", ids[0]}});
  ASSERT_TRUE(linked.ok) << linked;
  const json entries = json::parse(linked.json);
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry["title"].get<std::string>());
    const std::string text = file(entry["path"]);
    // Cuts out the text between the two --- lines, with its last line break. The first 4
    // characters are the opening line. If the closing mark is found at p, the length is p - 3: in
    // "---\na: 1\n---\n" p is 8, and the 5 characters "a: 1\n" remain.
    const std::string yaml = text.substr(4, text.find("\n---\n", 4) - 3);
    // The reader is a separate program that gets the YAML on its input and prints the result as
    // one line of JSON, so the project's own parser takes no part in this reading.
    const auto [lines, status] = run_with_input(VORIN_TEST_DATA_DIR "/names/read-yaml-1.2", {}, yaml);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 1u);
    const json read = json::parse(lines[0]);
    EXPECT_EQ(read["family"], entry["family"]);
    // YAML 1.1 reads a bare No as false. Comparing with a string catches a value that has turned
    // into a boolean. Each entry of this project has this surname, so the check holds for all of
    // them.
    EXPECT_EQ(read["name"]["family"], "No");
    EXPECT_EQ(read["title"], entry["title"]);
  }
}

}  // namespace
}  // namespace vorin::test
