/*
 * Decides whether a compiled file may be written at a given path, measured against the folder of
 * the open project. Paths that name no file, lead into the project's fixed folders or hit its own
 * files are refused with a text for the user; other places, inside the project or out, are
 * allowed. The tests build folders and links on disk and pass tables of paths through
 * expect_checks(), which compares each answer in full. A separate function that tidies a path by
 * its text alone is tested first.
 */
#include "core/export/compile_path_check.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

TEST(PathComponents, DropsDotsWithoutTheDisk) {
  // Each ".." takes back the name before it. In "a/../../b" the first one removes "a", the second
  // finds nothing left and stays, giving "../b".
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

struct PathCase {
  std::string path;
  // Holds the complete message, not a part of it, so a change of wording shows up here.
  std::optional<std::string> refusal;  // none: allowed
};

// Each path checked against the project at `root`: allowed, or refused as `invalid` with its text.
void expect_checks(const fs::path& root, std::span<const PathCase> cases) {
  for (const auto& c : cases) {
    Status checked = compile_path_check(root, c.path);
    if (!c.refusal) {
      EXPECT_TRUE(checked.ok()) << c.path << ": " << checked.error().display();
      continue;
    }
    // An ASSERT leaves this helper but not the test that called it: the remaining cases are
    // skipped, and the failure is still recorded.
    ASSERT_FALSE(checked.ok()) << c.path;
    EXPECT_EQ(checked.error().kind(), ErrorKind::Invalid) << c.path;
    EXPECT_EQ(checked.error().message(), *c.refusal) << c.path;
  }
}

TEST(CompilePathCheck, RefusesWhatIsNoFileOrLiesInAFixedFolder) {
  test::TempDir dir;
  const fs::path root = dir.path() / "book";
  // The trash and templates folders are deliberately not among these: paths into them are refused
  // by name, even while they don't exist.
  fs::create_directories(root / "manuscript" / "part");
  fs::create_directories(root / "research");
  fs::create_directories(root / "codex");
  // The link lies outside the project and its name gives nothing away, so the path has to be
  // followed on disk to be refused.
  fs::create_directory_symlink(root / "codex", dir.path() / "codex-link");
  const std::string r = root.string();
  const std::string absolute = "not an absolute file path: ";
  // A path ending in "." or ".." names a folder, so it is no file path even though it is absolute.
  // "research/../manuscript/part/../book.md" comes down to "manuscript/book.md" and is refused as
  // such. "manuscripts" is allowed because whole names are compared, not beginnings.
  const PathCase cases[] = {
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
      {r + "/book.md", std::nullopt},
      {r + "/manuscripts/book.md", std::nullopt},
      {(dir.path() / "elsewhere" / "book.epub").string(), std::nullopt},
  };
  expect_checks(root, cases);
}

// A compiled file replaces none of the files the project reads or keeps, however
// the path reaches them; a new file elsewhere in the project folder is written.
TEST(CompilePathCheck, RefusesTheProjectsOwnFilesAndKeptFolders) {
  test::TempDir dir;
  const fs::path root = dir.path() / "book";
  fs::create_directories(root / "manuscript");
  fs::create_directories(root / ".git");
  fs::create_directories(dir.path() / "outside");
  // Followed by "..", this link leads to the project's root on disk, while dropping the dots by
  // text would give the "outside" folder. A check by text alone would therefore let
  // "into-manuscript/../vorin.yaml" through.
  fs::create_directory_symlink(root / "manuscript", dir.path() / "outside" / "into-manuscript");
  fs::create_directory_symlink(root, dir.path() / "book-link");
  fs::create_directories(root / "exports");
  // Links in the last place of a path are treated differently from links on the way to it, and
  // this one provides the case.
  fs::create_symlink(root / "vorin.yaml", root / "exports" / "linked.md");
  const std::string r = root.string();
  const std::string inside = "a compiled file can't go inside the project's ";
  const std::string replace = "a compiled file can't replace the project's ";
  // The project's files are protected by their exact name directly under the root, so
  // "vorin.yaml.md" and "exports/vorin.yaml" are allowed. None of these files has been created
  // here, so the refusal rests on the name and not on something being there. For a kept folder the
  // path of the folder itself is refused along with what lies below it, as with ".git".
  const PathCase cases[] = {
      {r + "/vorin.yaml", replace + "vorin.yaml"},
      {r + "/timeline.yaml", replace + "timeline.yaml"},
      {r + "/collections.yaml", replace + "collections.yaml"},
      {r + "/.gitignore", replace + ".gitignore"},
      {r + "/.gitattributes", replace + ".gitattributes"},
      {r + "/.git/HEAD", inside + ".git/ folder"},
      {r + "/.git/index", inside + ".git/ folder"},
      {r + "/.git", inside + ".git/ folder"},
      {r + "/.vorin/local/state.json", inside + ".vorin/ folder"},
      {r + "/research/note.md", inside + "research/ folder"},
      {r + "/_assets/cover.png", inside + "_assets/ folder"},
      {r + "/exports/../vorin.yaml", replace + "vorin.yaml"},
      // The disk takes ".." after a link from where the link leads, not from the link's folder.
      {(dir.path() / "outside" / "into-manuscript" / ".." / "vorin.yaml").string(), replace + "vorin.yaml"},
      {(dir.path() / "outside" / "into-manuscript" / ".." / "timeline.yaml").string(), replace + "timeline.yaml"},
      {(dir.path() / "book-link" / "collections.yaml").string(), replace + "collections.yaml"},
      {(dir.path() / "book-link" / ".git" / "index").string(), inside + ".git/ folder"},
      {r + "/exports/book.md", std::nullopt},
      {r + "/exports/new/book.md", std::nullopt},
      // A link standing at the name is replaced by the write, never written through.
      {r + "/exports/linked.md", std::nullopt},
      {r + "/vorin.yaml.md", std::nullopt},
      {r + "/exports/vorin.yaml", std::nullopt},
      {(dir.path() / "outside" / "book.md").string(), std::nullopt},
  };
  expect_checks(root, cases);
}

}  // namespace
}  // namespace vorin
