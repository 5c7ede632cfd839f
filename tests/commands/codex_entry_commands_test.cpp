// The codex entry and kind commands through the dispatcher: entries of each
// kind from their templates and from a generated name, changes made in the
// file's own lines, and the writer's own kinds, created, renamed and deleted
// with their entries moved.

#include "commands/binder_session_fixture.hpp"

#include <nlohmann/json.hpp>

namespace vorin::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The case decides how an alias is written: "auto" gives the bare text in the file, while
// "sensitive" gives a small map with text and case.
json alias(const std::string& text, const std::string& letter_case = "auto") {
  return {{"text", text}, {"case", letter_case}, {"disabled", false}};
}

// make() creates an entry through the dispatcher, entry() reads it back, and invalid() builds a
// whole expected refusal. Most tests then compare the Markdown file or vorin.yaml itself, because
// the order of keys and the writer's own lines are part of what is promised.
class CodexEntryCommands : public ProjectSession {
 protected:
  // Makes an entry and names its id.
  std::string make(const std::string& label, json args) {
    if (!args.contains("aliases")) args["aliases"] = json::array();
    const Answer made = call("codex_create", std::move(args));
    EXPECT_TRUE(made.ok) << made;
    if (!made.ok) return {};
    const std::string id = json::parse(made.json).at("id");
    // Registers the generated id under a readable label in braces. The refusal expected for
    // root_id_ further down shows such a label, {root}, where the id would stand.
    names_[id] = "{" + label + "}";
    return id;
  }
  // An empty patch changes nothing, so codex_set serves here as a way to read the entry.
  json entry(const std::string& id) {
    const Answer made = call("codex_set", {{"id", id}, {"patch", json::object()}});
    EXPECT_TRUE(made.ok) << made;
    return json::parse(made.json);
  }
  // Answers are compared as text. dump() sorts the keys, so kind stands before message, as it must
  // in the answer itself.
  static Answer invalid(const std::string& message) {
    return {false, json{{"kind", "invalid"}, {"message", "invalid request: " + message}}.dump()};
  }
};

TEST_F(CodexEntryCommands, EntriesOfEachKindFromTheirTemplates) {
  struct Case {
    const char* kind;
    const char* title;
    const char* path;
    const char* heading;
  };
  // The folder is not always the kind with an s: lore keeps its name.
  const Case cases[] = {
      {"character", "Ann", "codex/characters/Ann.md", "## Appearance"},
      {"place", "Harbour", "codex/places/Harbour.md", "## Description"},
      {"item", "Lamp", "codex/items/Lamp.md", "## Description"},
      {"lore", "Tides", "codex/lore/Tides.md", "## The fact"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string id = make(c.title, {{"kind", c.kind}, {"title", c.title}});
    const std::string text = file(c.path);
    // The id is generated, so it is taken from the answer. The check also fixes the order id,
    // title, kind, meta at the top of the file.
    EXPECT_TRUE(text.starts_with("---\nid: " + id + "\ntitle: " + c.title + "\nkind: " + c.kind + "\nmeta:\n"))
        << text;
    EXPECT_NE(text.find(c.heading), std::string::npos) << text;
    EXPECT_EQ(entry(id).at("path"), c.path);
  }
  // The first entry made the templates folder with the four built-in templates.
  for (const char* name : {"character", "place", "item", "lore"})
    EXPECT_TRUE(fs::exists(root() / "templates" / (std::string(name) + ".md"))) << name;

  // Every entry is in the answer; a second Ann gets the next free name.
  const Answer second = call("codex_create", {{"kind", "character"}, {"title", " Ann "}, {"aliases", json::array()}});
  ASSERT_TRUE(second.ok) << second;
  const json answer = json::parse(second.json);
  // The four entries from the table and this second Ann make five.
  EXPECT_EQ(answer.at("entries").size(), 5u);
  // The title " Ann " is trimmed before the name is chosen, so it meets Ann.md and gets -2.
  EXPECT_TRUE(fs::exists(root() / "codex/characters/Ann-2.md"));
}

TEST_F(CodexEntryCommands, TemplateChoices) {
  // The empty reference: front matter only.
  make("bare", {{"kind", "item"}, {"title", "Key"}, {"template", ""}});
  // The comparison starts at "kind:" to pass over the generated id, and runs to the end of the
  // file to show that no body follows the front matter.
  EXPECT_EQ(file("codex/items/Key.md").substr(file("codex/items/Key.md").find("kind:")), "kind: item\n---\n");

  // A lore entry in a templates folder without a lore template writes one under a free name.
  fs::remove(root() / "templates/lore.md");
  // The file has the usual name but serves scenes. What counts is template_for and not the file
  // name, so the kind still has no template, and lore.md is taken.
  write_file(root() / "templates/lore.md", "---\ntitle: Not lore\ntemplate_for: scene\n---\n");
  make("myth", {{"kind", "lore"}, {"title", "Myth"}});
  EXPECT_NE(file("templates/lore-2.md").find("template_for: lore"), std::string::npos);

  // A template's own aliases follow the given ones, without repeats; its
  // other keys come after the fields, in the template's order.
  write_file(root() / "templates/hero.md",
             "---\ntitle: Hero\ntemplate_for: character\naliases: [Bob, Bobby]\nsummary: A hero\nmood: grim\n"
             "era: old\nmeta:\n  role: lead\n---\n# {{title}}\n");
  // Bob is both given and in the template, so the result is [Bob, Bobby] and not Bob twice.
  make("bob", {{"kind", "character"}, {"title", "Robert"}, {"aliases", json::array({alias("Bob")})},
               {"template", "templates/hero.md"}});
  const std::string robert = file("codex/characters/Robert.md");
  // summary is one of the entry's own fields and goes before meta. mood and era are not, so they
  // follow meta although the template has them above it. The template's own title and template_for
  // do not come along, and {{title}} in the body is filled in.
  EXPECT_NE(robert.find("aliases: [Bob, Bobby]\nsummary: A hero\nmeta:\n  role: lead\nmood: grim\nera: old\n---\n# Robert\n"),
            std::string::npos)
      << robert;

  // A template has to be made for the kind that is asked for, and this holds for the built-in ones
  // as well as for files.
  EXPECT_EQ(call("codex_create", {{"kind", "character"}, {"title", "X"}, {"aliases", json::array()},
                                  {"template", "builtin:place"}}),
            invalid("builtin:place is not a character template"));
  EXPECT_EQ(call("codex_create", {{"kind", "character"}, {"title", "X"}, {"aliases", json::array()},
                                  {"template", "templates/none.md"}}),
            (Answer{false, R"({"kind":"not_found","message":"not found: template templates/none.md"})"}));
  EXPECT_EQ(call("codex_create", {{"kind", "character"}, {"title", "  "}, {"aliases", json::array()}}),
            invalid("the title is empty"));
  EXPECT_EQ(call("codex_create", {{"kind", "character"}, {"title", "X"},
                                  {"aliases", json::array({alias(" ")})}}),
            invalid("an alias is blank"));
  EXPECT_EQ(call("codex_create", {{"kind", "custom"}, {"title", "X"}, {"aliases", json::array()}}),
            invalid("kind_unknown: a custom kind needs its id, a built-in none"));
  EXPECT_EQ(call("codex_create", {{"kind", "custom"}, {"customKind", "nope"}, {"title", "X"}, {"aliases", json::array()}}),
            invalid("kind_unknown: no Codex kind `nope`"));
}

TEST_F(CodexEntryCommands, FromAGeneratedName) {
  // The display text becomes the title and the file name. The parts are listed family first, as
  // the order says.
  const json name = {
      {"display", "Sat\xC5\x8D K\xC5\x8Dji"},
      {"culture", "ja"},
      {"order", "family-given"},
      {"gender", "m"},
      {"parts",
       {{{"kind", "family"}, {"text", "Sat\xC5\x8D"}, {"native", "\xE4\xBD\x90\xE8\x97\xA4"}, {"culture", "ja"}},
        {{"kind", "given"}, {"text", "K\xC5\x8Dji"}, {"native", "\xE6\xB5\xA9\xE4\xBA\x8C"}, {"culture", "ja"}}}}};
  const Answer made = call("codex_from_name", {{"name", name}});
  ASSERT_TRUE(made.ok) << made;
  const std::string text = file("codex/characters/Sat\xC5\x8D K\xC5\x8Dji.md");
  // The aliases put the given name before the family name, whatever the order of the parts.
  EXPECT_NE(text.find("title: Sat\xC5\x8D K\xC5\x8Dji\nkind: character\naliases: [K\xC5\x8Dji, Sat\xC5\x8D]\n"),
            std::string::npos)
      << text;
  // The native texts are joined without a space in the order of the parts, family before given.
  // The keys of the map keep their own order, given before family.
  EXPECT_NE(text.find("name: { culture: ja, given: K\xC5\x8Dji, family: Sat\xC5\x8D, native: "
                      "\xE4\xBD\x90\xE8\x97\xA4\xE6\xB5\xA9\xE4\xBA\x8C }\n"),
            std::string::npos)
      << text;

  // One part without a native text: no `native`; a one-letter part is no alias.
  json other = name;
  other["display"] = "O Ann";
  // Only this part loses its native text. The given name still has one, but half a name is not
  // written, so the whole key is left out.
  other["parts"][0] = {{"kind", "family"}, {"text", "O"}, {"native", nullptr}, {"culture", "ja"}};
  other["parts"][1]["text"] = "Ann";
  ASSERT_TRUE(call("codex_from_name", {{"name", other}}).ok);
  const std::string second = file("codex/characters/O Ann.md");
  EXPECT_NE(second.find("aliases: [Ann]\n"), std::string::npos) << second;
  EXPECT_NE(second.find("name: { culture: ja, given: Ann, family: O }\n"), std::string::npos) << second;

  other["display"] = " ";
  EXPECT_EQ(call("codex_from_name", {{"name", other}}), invalid("the title is empty"));
  other.erase("gender");
  EXPECT_FALSE(call("codex_from_name", {{"name", other}}).ok);
}

TEST_F(CodexEntryCommands, PatchKeepsTheFilesOwnLines) {
  const std::string ann = make("ann", {{"kind", "character"}, {"title", "Ann"}, {"template", ""}});
  const std::string path = "codex/characters/Ann.md";
  // The file mixes everything a rewrite could lose: CRLF line ends, a comment behind a value, a
  // comment on its own line and a key the program does not know.
  const std::string head = "---\r\nid: " + ann + "\r\ntitle: Ann  # the heroine\r\nkind: character\r\n"
                           "aliases: [Annie]\r\n# a comment of my own\r\nmood: grim\r\n---\r\nShe sails.\r\n";
  // The new text keeps the id from the creation, so codex_set can still find the entry.
  write_file(root() / path, head);

  struct Step {
    const char* name;
    json patch;
    std::string expected;  // the whole file afterwards
  };
  // top and rest hold the lines that no step may touch. Each expected text below differs only in
  // what stands between them.
  const std::string top = "---\r\nid: " + ann + "\r\ntitle: Ann  # the heroine\r\nkind: character\r\n";
  const std::string rest = "# a comment of my own\r\nmood: grim\r\n---\r\nShe sails.\r\n";
  // Every step starts from the file the one before it left. Spaces in a summary are trimmed and
  // squeezed to one, and null removes a key. The last step shows the portrait rules: the leading
  // ../ is cut, 0.333 is rounded to 0.33, and 1.7 is held at 1.
  const Step steps[] = {
      {"a summary goes after the aliases", {{"summary", "  A   sailor\n"}},
       top + "aliases: [Annie]\r\nsummary: A sailor\r\n" + rest},
      {"link false is written", {{"link", false}}, top + "aliases: [Annie]\r\nsummary: A sailor\r\nlink: false\r\n" + rest},
      {"link true removes the key", {{"link", true}}, top + "aliases: [Annie]\r\nsummary: A sailor\r\n" + rest},
      {"a tint and new aliases", json{{"tint", "koke"}, {"aliases", json::array({alias("Annie", "sensitive")})}},
       top + "aliases: [{ text: Annie, case: sensitive }]\r\nsummary: A sailor\r\ntint: koke\r\n" + rest},
      {"null clears", {{"summary", nullptr}, {"tint", nullptr}},
       top + "aliases: [{ text: Annie, case: sensitive }]\r\n" + rest},
      {"a focus without a portrait writes nothing", {{"portrait_focus", {0.5, 0.25}}},
       top + "aliases: [{ text: Annie, case: sensitive }]\r\n" + rest},
      {"a portrait and its focus", {{"portrait", "../_assets/ann.PNG"}, {"portrait_focus", {0.333, 1.7}}},
       top + "aliases: [{ text: Annie, case: sensitive }]\r\nportrait: _assets/ann.PNG\r\nportrait_focus: [0.33, 1]\r\n" + rest},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const Answer changed = call("codex_set", {{"id", ann}, {"patch", step.patch}});
    // Stops at the first failed step, since the later texts build on it.
    ASSERT_TRUE(changed.ok) << changed;
    EXPECT_EQ(file(path), step.expected);
  }
  const json now = entry(ann);
  EXPECT_EQ(now.at("portrait"), "_assets/ann.PNG");
  // The answer gives the second number as the float 1.0, while the file has it as a plain 1.
  EXPECT_EQ(now.at("portrait_focus").dump(), "[0.33,1.0]");

  EXPECT_EQ(call("codex_set", {{"id", ann}, {"patch", {{"portrait", "ann.png"}}}}),
            invalid("portrait must be an image inside _assets/"));
  EXPECT_EQ(call("codex_set", {{"id", ann}, {"patch", {{"custom_kind", "x"}}}}),
            invalid("kind_unknown: `custom_kind` without `kind`"));
  // The root exists but is no entry, so the request is invalid. An id that nothing has is answered
  // with not_found instead.
  EXPECT_EQ(call("codex_set", {{"id", root_id_}, {"patch", json::object()}}), invalid("{root} is not a Codex entry"));
  EXPECT_EQ(call("codex_set", {{"id", "nosuchid"}, {"patch", json::object()}}),
            (Answer{false, R"({"kind":"not_found","message":"not found: nosuchid"})"}));
  // Index 6 is the last of the seven steps, so none of the refused patches above changed the file.
  EXPECT_EQ(file(path), steps[6].expected);
}

TEST_F(CodexEntryCommands, PatchThatCannotStayInPlaceWritesTheBlockWhole) {
  const std::string bob = make("bob", {{"kind", "character"}, {"title", "Bob"}, {"template", ""}});
  // The aliases stand as a list over several lines, which is not replaced in place as the one-line
  // lists in the test above are.
  write_file(root() / "codex/characters/Bob.md",
             "---\nid: " + bob + "\ntitle: Bob\nmood: calm\nkind: character\naliases:\n  - Bobby\nmeta:\n  age: 3\n---\nBody.\n");
  const Answer changed = call("codex_set", {{"id", bob}, {"patch", {{"aliases", json::array({alias("Rob")})}}}});
  ASSERT_TRUE(changed.ok) << changed;
  // Writing the block anew puts the keys in the fixed order, so mood moves from above kind to the
  // end, and the list loses its indent. The values in meta and the body stay the same.
  EXPECT_EQ(file("codex/characters/Bob.md"),
            "---\nid: " + bob + "\ntitle: Bob\nkind: character\naliases:\n- Rob\nmeta:\n  age: 3\nmood: calm\n---\nBody.\n");
}

TEST_F(CodexEntryCommands, KindChangeMovesTheFile) {
  const std::string ann = make("ann", {{"kind", "character"}, {"title", "Ann"}, {"template", ""}});
  make("harbour", {{"kind", "place"}, {"title", "Ann"}, {"template", ""}});  // takes Ann.md in places
  const Answer moved = call("codex_set", {{"id", ann}, {"patch", {{"kind", "place"}}}});
  ASSERT_TRUE(moved.ok) << moved;
  // The place called Ann already holds Ann.md in the new folder, so the moved file takes the next
  // free name and does not replace it.
  EXPECT_EQ(json::parse(moved.json).at("path"), "codex/places/Ann-2.md");
  EXPECT_FALSE(fs::exists(root() / "codex/characters/Ann.md"));
  EXPECT_NE(file("codex/places/Ann-2.md").find("id: " + ann + "\ntitle: Ann\nkind: place\n"), std::string::npos);
}

TEST_F(CodexEntryCommands, CustomKinds) {
  // A comment and an unknown key are added so that the later checks can show they outlive every
  // change to the kinds.
  write_file(root() / "vorin.yaml", file("vorin.yaml") + "# my own note\nmood: calm\n");
  // The bytes E2 80 8B are a zero-width space and EF BB BF a byte order mark. Both vanish, and the
  // runs of blanks shrink to one space, which leaves "Secret Societies" and from it the id
  // secret-societies.
  const Answer made = call("codex_kind_create", {{"name", "\t Secret \xE2\x80\x8B  Societies \xEF\xBB\xBF"}, {"color", "ai"}});
  ASSERT_TRUE(made.ok) << made;
  const json answer = json::parse(made.json);
  EXPECT_EQ(answer.at("id"), "secret-societies");
  EXPECT_EQ(answer.at("project").at("codex_kinds"),
            json::parse(R"([{"id":"secret-societies","name":"Secret Societies","color":"ai","listed":true}])"));
  const std::string yaml = file("vorin.yaml");
  EXPECT_NE(yaml.find("codex_kinds:\n  - { id: secret-societies, name: Secret Societies, color: ai }\n"),
            std::string::npos)
      << yaml;
  EXPECT_NE(yaml.find("# my own note\nmood: calm\n"), std::string::npos) << yaml;

  // The first two names are taken although no kind was made under them here, so they are reserved.
  // The third differs from the kind just made only in its case.
  for (const char* taken : {"Character", "TOKOH", "secret SOCIETIES"})
    EXPECT_EQ(call("codex_kind_create", {{"name", taken}, {"color", "ai"}}), invalid("kind_name_taken")) << taken;
  // Once the zero-width space is removed, nothing but blanks is left.
  EXPECT_EQ(call("codex_kind_create", {{"name", " \xE2\x80\x8B "}, {"color", "ai"}}), invalid("kind_name_blank"));
  EXPECT_EQ(call("codex_kind_create", {{"name", std::string(41, 'x')}, {"color", "ai"}}), invalid("kind_name_long"));
  ASSERT_TRUE(call("codex_kind_create", {{"name", "Spells"}, {"color", "shu"}}).ok);
  const Answer again = call("codex_kind_create", {{"name", "Spells!"}, {"color", "shu"}});
  ASSERT_TRUE(again.ok);
  // "Spells!" is a name of its own and so is allowed, but it leads to the same id as "Spells" and
  // gets the suffix.
  EXPECT_EQ(json::parse(again.json).at("id"), "spells-2");

  // Renaming keeps the other items' text.
  const Answer renamed = call("codex_kind_set", {{"id", "spells"}, {"patch", {{"name", "Charms"}}}});
  ASSERT_TRUE(renamed.ok) << renamed;
  // Only the name changes. The id stays spells, so what refers to the kind by its id stays valid.
  EXPECT_NE(file("vorin.yaml").find("  - { id: spells, name: Charms, color: shu }\n"), std::string::npos);
  EXPECT_EQ(call("codex_kind_set", {{"id", "spells-2"}, {"patch", {{"name", "charms"}}}}), invalid("kind_name_taken"));
  EXPECT_EQ(call("codex_kind_set", {{"id", "lore"}, {"patch", json::object()}}),
            invalid("kind_builtin: lore is a built-in kind"));
  EXPECT_EQ(call("codex_kind_set", {{"id", "nope"}, {"patch", json::object()}}),
            (Answer{false, R"({"kind":"not_found","message":"not found: Codex kind nope"})"}));

  // Entries of a custom kind; deleting the kind moves them.
  const std::string fire = make("fire", {{"kind", "custom"}, {"customKind", "spells"}, {"title", "Fire"}});
  make("ice", {{"kind", "custom"}, {"customKind", "spells"}, {"title", "Ice"}});
  // The folder is named after the id and not after the name, which is Charms by now.
  EXPECT_TRUE(fs::exists(root() / "codex/custom/spells/Fire.md"));
  EXPECT_FALSE(fs::exists(root() / "templates"));  // custom kinds write no templates
  // A template for the kind: its `template_kind` line comes along, after the fields.
  fs::create_directories(root() / "templates");
  write_file(root() / "templates/spell.md",
             "---\ntitle: Spell\ntemplate_for: custom\ntemplate_kind: spells\nmeta:\n  school: fire\n---\n# {{title}}\n");
  make("storm", {{"kind", "custom"}, {"customKind", "spells"}, {"title", "Storm"}, {"template", "templates/spell.md"}});
  const std::string storm = file("codex/custom/spells/Storm.md");
  // template_for is dropped from the new entry, while template_kind is carried over like any other
  // extra key and placed behind meta.
  EXPECT_NE(storm.find("kind: custom\nmeta:\n  school: fire\ntemplate_kind: spells\n---\n# Storm\n"), std::string::npos)
      << storm;
  EXPECT_EQ(call("codex_create", {{"kind", "custom"}, {"customKind", "spells-2"}, {"title", "X"}, {"aliases", json::array()},
                                  {"template", "templates/spell.md"}}),
            invalid("templates/spell.md is not a template for the spells-2 kind"));
  fs::remove_all(root() / "templates");
  // Fire, Ice and Storm are the three. Without a target the kind is kept, so no entry is left
  // without one.
  EXPECT_EQ(call("codex_kind_delete", {{"id", "spells"}}), invalid("kind_not_empty: 3 entries, 0 in the trash"));
  EXPECT_EQ(call("codex_kind_delete", {{"id", "spells"}, {"moveTo", {{"kind", "custom"}, {"custom_kind", "spells"}}}}),
            invalid("kind_unknown: can't move a kind's entries to itself"));
  // macOS leaves such files in folders by itself. It does not count as content, so the folder can
  // still be removed.
  write_file(root() / "codex/custom/spells/.DS_Store", "litter");
  const Answer deleted =
      call("codex_kind_delete", {{"id", "spells"}, {"moveTo", {{"kind", "custom"}, {"custom_kind", "spells-2"}}}});
  ASSERT_TRUE(deleted.ok) << deleted;
  EXPECT_FALSE(fs::exists(root() / "codex/custom/spells"));
  EXPECT_TRUE(fs::exists(root() / "codex/custom/spells-2/Fire.md"));
  EXPECT_TRUE(fs::exists(root() / "codex/custom/spells-2/Ice.md"));
  EXPECT_TRUE(fs::exists(root() / "codex/custom/spells-2/Storm.md"));
  EXPECT_EQ(entry(fire).at("custom_kind"), "spells-2");
  // Both kinds are custom, so this line stays as it is when the entry moves between them. The move
  // to lore below has to rewrite it.
  EXPECT_NE(file("codex/custom/spells-2/Fire.md").find("kind: custom\n"), std::string::npos);

  const Answer to_lore = call("codex_kind_delete", {{"id", "spells-2"}, {"moveTo", {{"kind", "lore"}}}});
  ASSERT_TRUE(to_lore.ok) << to_lore;
  EXPECT_EQ(entry(fire).at("path"), "codex/lore/Fire.md");
  EXPECT_NE(file("codex/lore/Fire.md").find("kind: lore\n"), std::string::npos);
  // No entry belongs to this kind, so it can go without a target.
  ASSERT_TRUE(call("codex_kind_delete", {{"id", "secret-societies"}}).ok);
  // With its last item gone, the whole codex_kinds key is removed and not left behind as an empty
  // list.
  EXPECT_EQ(file("vorin.yaml").find("codex_kinds"), std::string::npos) << file("vorin.yaml");
  EXPECT_NE(file("vorin.yaml").find("# my own note\nmood: calm\n"), std::string::npos);
  EXPECT_EQ(call("codex_kind_delete", {{"id", "lore"}}), invalid("kind_builtin: lore is a built-in kind"));
}

// Items of `codex_kinds` the reader skips (an unusable id, a repeated one) stay
// in the file as the writer wrote them, in their place, whatever kind is made,
// renamed or removed; only a repeat of a removed kind goes with it.
TEST_F(CodexEntryCommands, KindsTheReaderSkipsStayAsWritten) {
  const std::string head = file("vorin.yaml");
  // Two of the five items can be read, the first guilds and the first ships. Their uneven spacing
  // is deliberate, as it would be lost if a skipped item were written anew.
  const std::string block =
      "codex_kinds:\n"
      "  # guilds first\n"
      "  - { id: guilds, name: Guilds, color: kaki }\n"
      "  -   { id: Bad Id,  name: Odd }   # not an id\n"
      "  - { id: guilds, name: Again }\n"
      "  - { id: ships, name: Ships, color: ai }\n"
      "  - { id: ships,   name: Twice }\n";
  write_file(root() / "vorin.yaml", head + block);
  // The file was changed behind the open project, so it has to be closed and opened again for the
  // kinds to be read.
  call("project_close");
  ASSERT_TRUE(call("project_open", {{"path", root().string()}}).ok);

  ASSERT_TRUE(call("codex_kind_create", {{"name", "Spells"}, {"color", "shu"}}).ok);
  // The new item goes to the end of the list, behind the skipped ones, and everything before it
  // stays the same to the byte.
  EXPECT_EQ(file("vorin.yaml"), head + block + "  - { id: spells, name: Spells, color: shu }\n");
  ASSERT_TRUE(call("codex_kind_set", {{"id", "guilds"}, {"patch", {{"name", "Houses"}}}}).ok);
  // Only the first guilds item is the kind, so only its line changes. The repeat below it still
  // says Again.
  EXPECT_NE(file("vorin.yaml").find("  # guilds first\n"
                                    "  - { id: guilds, name: Houses, color: kaki }\n"
                                    "  -   { id: Bad Id,  name: Odd }   # not an id\n"
                                    "  - { id: guilds, name: Again }\n"),
            std::string::npos)
      << file("vorin.yaml");
  ASSERT_TRUE(call("codex_kind_delete", {{"id", "ships"}}).ok);
  ASSERT_TRUE(call("codex_kind_delete", {{"id", "spells"}}).ok);
  // The guilds item takes its repeat with it, just as ships took the line that says Twice.
  ASSERT_TRUE(call("codex_kind_delete", {{"id", "guilds"}}).ok);
  // (A comment line stays when the item below it goes, after the items.)
  EXPECT_EQ(file("vorin.yaml"), head + "codex_kinds:\n  -   { id: Bad Id,  name: Odd }   # not an id\n  # guilds first\n");
}

TEST_F(CodexEntryCommands, DeletingAKindCountsItsTrash) {
  ASSERT_TRUE(call("codex_kind_create", {{"name", "Guilds"}, {"color", "kaki"}}).ok);
  make("a", {{"kind", "custom"}, {"customKind", "guilds"}, {"title", "A"}});
  const std::string b = make("b", {{"kind", "custom"}, {"customKind", "guilds"}, {"title", "B"}});
  ASSERT_TRUE(call("node_trash", {{"id", b}}).ok);
  // Entries in the trash are counted apart, but they are named as a reason too: A is the one entry
  // and B the one in the trash.
  EXPECT_EQ(call("codex_kind_delete", {{"id", "guilds"}}), invalid("kind_not_empty: 1 entries, 1 in the trash"));
  write_file(root() / "codex/custom/guilds/notes.txt", "mine");
  // The target applies to the trashed entry as well, which shows only when it is restored.
  ASSERT_TRUE(call("codex_kind_delete", {{"id", "guilds"}, {"moveTo", {{"kind", "item"}}}}).ok);
  EXPECT_TRUE(fs::exists(root() / "codex/custom/guilds/notes.txt"));  // a folder holding more stays
  const Answer restored = call("node_restore", {{"id", b}});
  ASSERT_TRUE(restored.ok) << restored;
  // The kind that B was trashed under no longer exists, so it comes back as an item, the kind its
  // neighbours were moved to.
  EXPECT_EQ(entry(b).at("kind"), "item");
}

}  // namespace
}  // namespace vorin::test
