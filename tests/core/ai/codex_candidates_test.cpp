// Names tied to codex entries, the entry roster, and the names the story
// memories suggest as new entries.

#include "core/ai/codex_candidates.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "ai_view_fixture.hpp"
#include "core/ai/ai_orders.hpp"
#include "core/ai/name_index.hpp"
#include "core/files/disk_fs.hpp"
#include "support/disk_project.hpp"

namespace vorin {
namespace {

using test::flat_view;
using test::usable_memory;
using test::view_entry;
using test::view_scene;

// Lookup ignores case and outer spaces. The shared alias goes to abe although zed is listed first,
// so the order of the ids decides, not that of the list. A name without a match comes back trimmed
// but otherwise byte for byte, with its combining accent kept.
TEST(NameIndex, ResolvesIdsTitlesAndAliases) {
  const std::vector<AiViewEntry> entries = {
      view_entry("zed", "Anna", CodexKind::Character, {"The Twin"}),
      view_entry("abe", "Bea", CodexKind::Character, {"the twin", "Bee"}),
  };
  const NameIndex index = build_name_index(entries);
  const std::vector<std::pair<std::string, AiMemoryRef>> cases = {
      {" zed ", {std::string("zed"), std::nullopt}},
      {"anna", {std::string("zed"), std::nullopt}},
      {"ANNA  ", {std::string("zed"), std::nullopt}},
      {"THE TWIN", {std::string("abe"), std::nullopt}},  // two entries share it: the first id wins
      {"Cafe\xCC\x81", {std::nullopt, std::string("Cafe\xCC\x81")}},
      {"  Nobody ", {std::nullopt, std::string("Nobody")}},
  };
  for (const auto& [text, ref] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(resolve_entry_name(index, text), ref);
  }
  // Folding trims, lowercases and composes: an e followed by a combining accent and a capital É
  // both end as the same two bytes, so differently typed names compare equal.
  EXPECT_EQ(fold_name(" Caf\x65\xCC\x81 \xC3\x89T\xC3\x89 "), "caf\xC3\xA9 \xC3\xA9t\xC3\xA9");
}

// One line per entry, with tabs between id, kind, title and aliases; the last tab stays even
// without aliases. Ids sort by byte, so B0 comes before b. A custom kind shows its own name, and
// disabled aliases are left out.
TEST(NameIndex, RosterInIdOrder) {
  AiProjectView view = flat_view({});
  EXPECT_FALSE(entry_roster(view));
  AiViewEntry city = view_entry("b1", "Osaka", CodexKind::Custom, {"O", "Naniwa"});
  city.custom_kind = "city";
  city.disabled_aliases = {"Old"};
  view.entries = {city, view_entry("B0", "Anna", CodexKind::Character), view_entry("b", "Key", CodexKind::Item)};
  EXPECT_EQ(entry_roster(view), "B0\tcharacter\tAnna\t\nb\titem\tKey\t\nb1\tcity\tOsaka\tO; Naniwa\n");
}

// Builds a scene memory whose names carry no entry id, so the code under test has to match them
// against the entries itself.
SceneMemory naming(const AiViewScene& scene, std::vector<std::string> who, std::vector<std::string> where = {}) {
  SceneMemory memory = usable_memory(scene, "s");
  for (auto& name : who) memory.who.push_back({std::nullopt, std::move(name)});
  for (auto& name : where) memory.where.push_back({std::nullopt, std::move(name)});
  return memory;
}

// A name must occur in at least two scenes, so "Once" drops out. "annie" and "nan" belong to Anna,
// the latter through a disabled alias, and "gone" was dismissed. Mira is listed twice in s1, but
// that scene counts once.
TEST(CodexCandidates, NamesOfSeveralScenes) {
  AiProjectView view = flat_view({
      view_scene("s1", "1", "Then {>>x<<}Mira came."),
      view_scene("s2", "2", "b"),
      view_scene("s3", "3", "c"),
      view_scene("s4", "4", "d"),
  });
  view.entries = {view_entry("e1", "Anna", CodexKind::Character, {"Annie"})};
  view.entries[0].disabled_aliases = {"Nan"};
  SceneMemoryMap usable;
  usable.emplace("s1", naming(view.scenes[0], {"Mira", " annie ", "Once", "Mira"}, {"Port"}));
  usable.emplace("s2", naming(view.scenes[1], {"MIRA", "nan", "Gone"}, {"Port"}));
  usable.emplace("s3", naming(view.scenes[2], {"Mira", "Zed"}, {"port"}));
  usable.emplace("s4", naming(view.scenes[3], {"zed", "gone"}));
  // Dismissed names are held in folded form, so this one entry also covers "Gone" in s2.
  const std::set<std::string, std::less<>> dismissed = {"gone"};
  const auto candidates = collect_codex_candidates(view, usable, dismissed);
  // Mira and Port tie at three scenes and are ordered by name. The snippet comes from the first
  // scene that lists the name, with comment markup removed; where the text lacks the name, as with
  // Port, it shows the start of the scene.
  EXPECT_EQ(candidates, (std::vector<AiCodexCandidate>{
                            {"Mira", 3, "Then Mira came."},  // title case twice in s1 and once in s3, against MIRA once
                            {"Port", 3, "Then Mira came."},
                            {"Zed", 2, "c"},  // equal counts: the form seen first
                        }));
}

TEST(CodexCandidates, AtMostThirty) {
  std::vector<AiViewScene> scenes;
  for (int i = 0; i < 3; ++i) scenes.push_back(view_scene("s" + std::to_string(i), "t", "x"));
  AiProjectView view = flat_view(scenes);
  SceneMemoryMap usable;
  for (int i = 0; i < 3; ++i) {
    std::vector<std::string> names;
    for (int n = 0; n < 40; ++n) {
      // The first five names are in all three scenes and the other 35 in two, so 40 qualify. The
      // cut keeps 5 + 25, which makes name129 the last. Starting at 100 keeps the numbers equally
      // long, so text order matches number order.
      if (n < 5 || i < 2) names.push_back("name" + std::to_string(100 + n));
    }
    usable.emplace(view.scenes[i].id, naming(view.scenes[i], names));
  }
  const auto candidates = collect_codex_candidates(view, usable, {});
  ASSERT_EQ(candidates.size(), 30u);
  EXPECT_EQ(candidates[0].scenes, 3u);
  EXPECT_EQ(candidates[5].name, "name105");  // then two scenes each, by name
  EXPECT_EQ(candidates[29].name, "name129");
}

TEST(MentionSnippet, Windows) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += (i % 10 == 9) ? ' ' : 'a';  // a space after every nine letters
  const std::string scene = text + "Mira" + std::string(1, ' ') + text + text + text + text + text + text + text + text;
  const std::string snippet = mention_snippet(scene, "mira");
  // Mira stands at 100: the window starts at 40 (the space at 49 moves it to 50) and would end at 200.
  EXPECT_EQ(snippet.rfind("\xE2\x80\xA6", 0), 0u);
  EXPECT_EQ(snippet.substr(3, 10), "aaaaaaaaa ");
  EXPECT_NE(snippet.find("Mira"), std::string::npos);
  EXPECT_EQ(snippet.substr(snippet.size() - 3), "\xE2\x80\xA6");
  // The ellipsis takes three bytes in UTF-8, at the front and at the back; 144 bytes of text lie
  // between them.
  EXPECT_EQ(snippet.size(), 3u + (194 - 50) + 3u);  // ends before the last space before 200, at 194

  // Runs of spaces and line breaks become one space, and a text that fits whole gets no ellipsis.
  EXPECT_EQ(mention_snippet("A  short\n text with Mira.", "MIRA"), "A short text with Mira.");
  // The window starts at the beginning, so there is no ellipsis in front. The long run of c has no
  // space to cut at, so the end falls back to the space after Mira.
  EXPECT_EQ(mention_snippet(std::string(10, 'b') + " Mira " + std::string(300, 'c'), "Mira"),
            std::string(10, 'b') + " Mira\xE2\x80\xA6");
  // Not found: the first 160 characters, cut back to a space.
  const std::string unfound = mention_snippet(text + text, "zed");
  // The space at 159 is the last one within 160 characters, so 100 + 59 characters remain.
  EXPECT_EQ(unfound, text + text.substr(0, 59) + "\xE2\x80\xA6");
}

// A missing or malformed file means that nothing was dismissed, never an error. The version may be
// absent, but names must be a list of texts.
TEST(DismissedNames, ReadsOnlyAListOfTexts) {
  test::DiskProject project;
  DiskFs fs;
  EXPECT_TRUE(load_dismissed_names(fs, project.dir.path()).empty());
  const std::vector<std::pair<std::string, std::set<std::string, std::less<>>>> cases = {
      {R"({"v":1,"names":["bob","mira"]})", {"bob", "mira"}},
      {R"({"names":["x"]})", {"x"}},
      {R"({"v":1})", {}},
      {R"({"v":1,"names":[1]})", {}},
      {"[\"bob\"]", {}},
      {"not json", {}},
  };
  for (const auto& [bytes, names] : cases) {
    SCOPED_TRACE(bytes);
    project.put(".vorin/ai/codex-dismissed.json", bytes);
    EXPECT_EQ(load_dismissed_names(fs, project.dir.path()), names);
  }
  // A link planted in the project's place of the file is not followed, and a FIFO never blocks.
  project.put("outside.json", R"({"v":1,"names":["planted"]})");
  // The last case left a file here, and the link cannot be made while the name is taken.
  std::filesystem::remove(project.abs(".vorin/ai/codex-dismissed.json"));
  std::filesystem::create_symlink(project.abs("outside.json"), project.abs(".vorin/ai/codex-dismissed.json"));
  DiskFs rooted(project.dir.path());
  EXPECT_TRUE(load_dismissed_names(rooted, project.dir.path()).empty());
  std::filesystem::remove(project.abs(".vorin/ai/codex-dismissed.json"));
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain open
  // would hang the test.
  ASSERT_EQ(mkfifo(project.abs(".vorin/ai/codex-dismissed.json").c_str(), 0600), 0);
  EXPECT_TRUE(load_dismissed_names(rooted, project.dir.path()).empty());
}

TEST(AiOrders, Cases) {
  // Keeps the first of each text in its original place; the empty text is treated like the others.
  EXPECT_EQ(dedup_strings({"b", "a", "b", "", "a", ""}), (std::vector<std::string>{"b", "a", ""}));
  const std::map<std::string, std::size_t, std::less<>> table = {{"x", 2}, {"y", 1}};
  std::vector<std::string> names = {"n1", "x", "n2", "y"};
  // Names in the table go by rank and stand before the rest. Names outside it compare as equal, so
  // the stable sort is what keeps n1 before n2.
  std::stable_sort(names.begin(), names.end(),
                   [&](const std::string& a, const std::string& b) { return table_rank_less(table, a, b); });
  EXPECT_EQ(names, (std::vector<std::string>{"y", "x", "n1", "n2"}));
  // More scenes come first, and the name decides only between equal counts.
  EXPECT_TRUE(candidate_less(3, "b", 2, "a"));
  EXPECT_TRUE(candidate_less(2, "a", 2, "b"));
  // Equal items must not be less than each other, as the standard sorts require.
  EXPECT_FALSE(candidate_less(2, "a", 2, "a"));
  struct Id {
    std::string id;
  };
  EXPECT_TRUE(entry_id_less(Id{"ab"}, Id{"abc"}));
  EXPECT_TRUE(entry_id_less(Id{"Z"}, Id{"a"}));
  // The offset is always written with a sign, hours and minutes, so a zone at zero gives +00:00
  // and not Z.
  EXPECT_TRUE(std::regex_match(local_timestamp(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")));
}

}  // namespace
}  // namespace vorin
