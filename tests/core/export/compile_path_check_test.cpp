#include "core/export/compile_path_check.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

TEST(PathComponents, DropsDotsWithoutTheDisk) {
  const struct {
    std::string path, normal;
  } cases[] = {
      {"/a/./b", "/a/b"},
      {"/a/b/../c", "/a/c"},
      {"/a/b/../../../c", "/../c"},  // nothing but the root to take back: the ".." stays
      {"a/../../b", "../b"},
      {"/", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(path_components(c.path), fs::path(c.normal)) << c.path;
}

TEST(CompilePathCheck, RefusesWhatIsNoFileOrLiesInAFixedFolder) {
  test::TempDir dir;
  const fs::path root = dir.path() / "book";
  fs::create_directories(root / "manuscript" / "part");
  fs::create_directories(root / "research");
  fs::create_directories(root / "codex");
  fs::create_directory_symlink(root / "codex", dir.path() / "codex-link");
  const std::string r = root.string();
  const std::string absolute = "not an absolute file path: ";
  const struct {
    std::string path;
    std::optional<std::string> refusal;  // none: allowed
  } cases[] = {
      {"book.md", absolute + "book.md"},
      {"", absolute},
      {"/", absolute + "/"},
      {r + "/out/..", absolute + r + "/out/.."},
      {r + "/out/.", absolute + r + "/out/."},
      {r + "/manuscript/book.md", "a compiled file can't go inside the project's manuscript/ folder"},
      {r + "/research/../manuscript/part/../book.md",
       "a compiled file can't go inside the project's manuscript/ folder"},
      {r + "/manuscript/new/deeper/book.md", "a compiled file can't go inside the project's manuscript/ folder"},
      {r + "/trash/book.md", "a compiled file can't go inside the project's trash/ folder"},
      {r + "/templates/x/book.md", "a compiled file can't go inside the project's templates/ folder"},
      {(dir.path() / "codex-link" / "book.md").string(),
       "a compiled file can't go inside the project's codex/ folder"},
      {r + "/research/book.md", std::nullopt},
      {r + "/book.md", std::nullopt},
      {r + "/manuscripts/book.md", std::nullopt},
      {(dir.path() / "elsewhere" / "book.epub").string(), std::nullopt},
  };
  for (const auto& c : cases) {
    Status checked = compile_path_check(root, c.path);
    if (!c.refusal) {
      EXPECT_TRUE(checked.ok()) << c.path << ": " << checked.error().display();
      continue;
    }
    ASSERT_FALSE(checked.ok()) << c.path;
    EXPECT_EQ(checked.error().kind(), ErrorKind::Invalid) << c.path;
    EXPECT_EQ(checked.error().message(), *c.refusal) << c.path;
  }
}

}  // namespace
}  // namespace vorin
