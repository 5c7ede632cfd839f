/*
 * Checks how the list of custom codex kinds is put together and used. Kinds are read from the
 * project config, where unusable or repeated ids are skipped with a log line, then joined with
 * folders under `codex/custom` that the config does not name. A kind and its optional id are
 * resolved against the resulting rows. Name cleaning and folder creation are tested beside this.
 */
#include "core/codex/codex_kind_list.hpp"

#include <gtest/gtest.h>

#include "support/yaml_fixtures.hpp"

#include "core/codex/kind_name.hpp"
#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

ProjectConfig config_of(const std::string& yaml) { return test::project_config_of(yaml); }

struct KindsCase {
  const char* name;
  std::string yaml;
  std::vector<CodexKindDef> kinds;
  std::string log;
};

class ReadKinds : public testing::TestWithParam<KindsCase> {};

TEST_P(ReadKinds, SkipsWithLogLines) {
  ProjectConfig config = config_of(GetParam().yaml);
  // The skips are logged to stderr, so capture has to start before the read; parsing the config
  // earlier keeps its output out of the comparison.
  testing::internal::CaptureStderr();
  auto kinds = read_codex_kinds(config);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().log);
  EXPECT_EQ(kinds, GetParam().kinds);
}

// An empty name falls back to the id, an unknown color to Nezumi without a log line, and the
// mapping `{shu: null}` counts as `shu`. An item without an id is logged with an empty name.
// `lore`, also a built-in kind, is refused, and the repeated `guilds` loses its name `Two`.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadKinds,
    testing::Values(
        KindsCase{"absent", "", {}, ""},
        KindsCase{"not_a_list", "codex_kinds: guilds\n", {}, ""},
        KindsCase{"bare_item", "codex_kinds: [guilds]\n", {{"guilds", "guilds", Ink::Nezumi, true}}, ""},
        KindsCase{"full_items",
                  "codex_kinds:\n- {id: spells, name: \"  Magic\\tSpells \", color: fuji}\n"
                  "- {id: gods, name: '', color: {shu: null}}\n- {id: orcs, color: teal}\n",
                  {{"spells", "Magic Spells", Ink::Fuji, true},
                   {"gods", "gods", Ink::Shu, true},
                   {"orcs", "orcs", Ink::Nezumi, true}},
                  ""},
        KindsCase{"bad_and_repeated_ids",
                  "codex_kinds: [Guilds, -x, {name: N}, guilds, {id: guilds, name: Two}, lore]\n",
                  {{"guilds", "guilds", Ink::Nezumi, true}},
                  "[vorin] vorin.yaml: codex kind `Guilds` skipped: not a usable kind id\n"
                  "[vorin] vorin.yaml: codex kind `-x` skipped: not a usable kind id\n"
                  "[vorin] vorin.yaml: codex kind `` skipped: not a usable kind id\n"
                  "[vorin] vorin.yaml: codex kind `guilds` is listed twice; the first one is kept\n"
                  "[vorin] vorin.yaml: codex kind `lore` skipped: not a usable kind id\n"}),
    [](const auto& info) { return info.param.name; });

TEST(KindRows, DeclaredThenFoldersInByteOrder) {
  std::vector<CodexKindDef> declared = {{"zeta", "Zeta", Ink::Ai, true}, {"beta", "Beta", Ink::Ai, true}};
  // Declared rows keep their config order, zeta before beta. Folders follow sorted: `beta` is
  // already declared, `gamma` counts once, and `false` marks a row known from its folder alone.
  auto rows = collect_kind_rows(declared, {"gamma", "beta", "alpha", "gamma"});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].id, "zeta");
  EXPECT_EQ(rows[1].id, "beta");
  EXPECT_EQ(rows[2], (CodexKindDef{"alpha", "alpha", Ink::Nezumi, false}));
  EXPECT_EQ(rows[3].id, "gamma");
}

TEST(KindRows, ProjectListReadsTheCustomFolder) {
  test::TempDir dir;
  ProjectFiles files = project_files_new(std::make_shared<DiskFs>(), dir.path());
  ProjectConfig config = config_of("codex_kinds: [spells]\n");
  // The custom folder does not exist yet, which gives the declared kinds and not an error.
  auto none = project_codex_kind_list(config, files);
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.value().size(), 1u);

  // `spells` is already declared and `Bad` and `lore` are not usable ids; with the plain file
  // `notes` passed over, one new row is left.
  for (const char* folder : {"codex/custom/spells", "codex/custom/orcs", "codex/custom/Bad", "codex/custom/lore"})
    std::filesystem::create_directories(dir / folder);
  test::write_file(dir / "codex/custom/notes", "a file");
  auto rows = project_codex_kind_list(config, files);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows.value().size(), 2u);
  EXPECT_EQ(rows.value()[1], (CodexKindDef{"orcs", "orcs", Ink::Nezumi, false}));

  EXPECT_EQ(resolve_codex_kind(rows.value(), CodexKind::Custom, "orcs").value(), CodexKindRef::custom("orcs"));
  EXPECT_EQ(resolve_codex_kind(rows.value(), CodexKind::Custom, "elves").error().message(),
            "kind_unknown: no Codex kind `elves`");
  EXPECT_EQ(resolve_codex_kind(rows.value(), CodexKind::Custom, std::nullopt).error().message(),
            "kind_unknown: a custom kind needs its id, a built-in none");
  EXPECT_FALSE(resolve_codex_kind(rows.value(), CodexKind::Item, "orcs").ok());
  EXPECT_EQ(resolve_codex_kind(rows.value(), CodexKind::Item, std::nullopt).value(),
            CodexKindRef::builtin(CodexKind::Item));

  ASSERT_TRUE(ensure_folder(files, "codex/custom/elves/deep").ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "codex/custom/elves/deep"));
  EXPECT_TRUE(ensure_folder(files, "codex/custom/elves").ok());
}

TEST(KindName, Cleaning) {
  struct Case {
    std::string text;
    std::string clean;
  };
  // Tab, U+200B, U+FEFF, DEL and U+0085 act as spaces, so runs shrink to one and vanish at the
  // ends. The last literal is split because `b` is a hex digit and would be read into the escape
  // before it.
  const Case cases[] = {
      {"  Secret   Societies  ", "Secret Societies"},
      {"\tSecret\xE2\x80\x8BSocieties\xEF\xBB\xBF", "Secret Societies"},
      {"\xE2\x80\x8B\t\xEF\xBB\xBF", ""},
      {"Sce\xCC\x81ne", "Sc\xC3\xA9ne"},
      {"a\x7F\xC2\x85" "b", "a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_kind_name(c.text), c.clean) << c.text;
}

}  // namespace
}  // namespace vorin
