// A rescan meeting a file another program is still writing: the file is left to
// that program until it has been still for a while, an empty file gets no id,
// and a file that changes between the read and the swap is not replaced.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "core/project/project_rescan.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

void append_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// As a file last written a while ago.
void make_still(const fs::path& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(30));
}

TEST(RescanOutsideWriter, AFileIsAdoptedOnlyOnceItsWriterHasFinished) {
  using Act = std::function<void(const fs::path& file, test::FaultFs& fault)>;
  struct Step {
    Act act;       // what the other program does before the rescan
    std::string on_disk;  // the file afterwards; "<id>" for a stamped id line
    bool pending;         // another look is due
  };
  struct Case {
    std::string name;
    std::string before;  // the file when the project opens; none when empty
    std::vector<Step> steps;
  };
  const auto write = [](std::string text) -> Act {
    return [text](const fs::path& f, test::FaultFs&) { test::write_file(f, text); };
  };
  const auto append = [](std::string text) -> Act {
    return [text](const fs::path& f, test::FaultFs&) { append_file(f, text); };
  };
  const Act still = [](const fs::path& f, test::FaultFs&) { make_still(f); };
  const std::vector<Case> cases = {
      {"a new file written in two parts",
       "",
       {{write("First half, "), "First half, ", true},
        {append("second half.\n"), "First half, second half.\n", true},
        {still, "---\nid: <id>\n---\nFirst half, second half.\n", false}}},
      {"an empty new file",
       "",
       {{write(""), "", false},
        {still, "", false},
        {write("Text.\n"), "Text.\n", true},
        {still, "---\nid: <id>\n---\nText.\n", false}}},
      {"a document truncated and rewritten in place",
       "---\nid: kept\n---\nOld.\n",
       {{write(""), "", false},
        {write("---\ntitle: New\n---\nNew "), "---\ntitle: New\n---\nNew ", true},
        {append("text.\n"), "---\ntitle: New\n---\nNew text.\n", true},
        {still, "---\nid: <id>\ntitle: New\n---\nNew text.\n", false}}},
      {"more written between the read and the swap",
       "",
       {{[](const fs::path& f, test::FaultFs& fault) {
           test::write_file(f, "Part one.\n");
           make_still(f);
           fault.before_next(test::FsOp::Exchange, [f] { append_file(f, "Part two.\n"); });
         },
         "Part one.\nPart two.\n", true},
        {still, "---\nid: <id>\n---\nPart one.\nPart two.\n", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::FileList files;
    if (!c.before.empty()) files.push_back({"manuscript/a.md", c.before});
    test::write_project(dir.path(), files);
    auto fault = std::make_shared<test::FaultFs>();
    auto project = test::open_for_test_with_fs(fault, dir.path());
    ASSERT_TRUE(project);
    const fs::path file = dir / "manuscript/a.md";
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1));
      const Step& step = c.steps[i];
      step.act(file, *fault);
      auto guard = project_lock(*project);
      (void)project_rescan(*guard);
      std::string expected = step.on_disk;
      if (const auto at = expected.find("<id>"); at != std::string::npos) {
        std::string id;
        for (const auto& [node_id, node] : guard->store.nodes) {
          if (node.path == "manuscript/a.md") id = node_id;
        }
        ASSERT_FALSE(id.empty());
        expected.replace(at, 4, id);
      }
      EXPECT_EQ(test::read_file(file), expected);
      EXPECT_EQ(guard->rescan_pending, step.pending);
    }
  }
}

// A file whose id the rescan leaves unwritten for now, and the program ending before
// a later look writes it: opened again, the file gets the id the binder gave it, its
// original (for a copy, even one whose path sorts first) keeps its own, and the record
// of the unwritten ids is gone once they are written.
TEST(RescanOutsideWriter, AnIdNotWrittenYetHoldsAcrossAnEnd) {
  const std::string scene = "---\nid: keeper\ntitle: The Watch\n---\nThe lamp.\n";
  struct Case {
    std::string name;
    std::string path;  // written by the other program, just now
    std::string text;
    std::string on_disk;  // the file once opened again; "<id>" for the id it got
    bool keeps;           // the file keeps the id "keeper" (else a new one)
  };
  const std::vector<Case> cases = {
      {"a copy whose path sorts before its original's", "manuscript/a.md", scene,
       "---\nid: <id>\ntitle: The Watch\n---\nThe lamp.\n", false},
      {"a copy in a folder that sorts first", "manuscript/0/b.md", scene,
       "---\nid: <id>\ntitle: The Watch\n---\nThe lamp.\n", false},
      {"a scene rewritten in place without its id", "manuscript/b.md", "---\ntitle: The Watch\n---\nNew lamp.\n",
       "---\nid: keeper\ntitle: The Watch\n---\nNew lamp.\n", true},
  };
  auto id_at = [](ProjectState& state, const std::string& path) {
    for (const auto& [id, node] : state.store.nodes) {
      if (node.path == path) return id;
    }
    return std::string();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_project(dir.path(), {{"manuscript/b.md", scene}});
    std::string given;
    {
      auto project = test::open_for_test(dir.path());
      ASSERT_TRUE(project);
      fs::create_directories((dir / c.path).parent_path());
      test::write_file(dir / c.path, c.text);
      auto guard = project_lock(*project);
      (void)project_rescan(*guard);
      given = id_at(*guard, c.path);
      EXPECT_EQ(given == "keeper", c.keeps);
      EXPECT_EQ(test::read_file(dir / c.path), c.text);  // left to its writer for now
      EXPECT_TRUE(guard->rescan_pending);
      // The program ends here, before any later look.
    }
    auto reopened = test::open_for_test(dir.path());
    ASSERT_TRUE(reopened);
    auto guard = project_lock(*reopened);
    EXPECT_EQ(id_at(*guard, c.path), given);
    std::string expected = c.on_disk;
    if (const auto at = expected.find("<id>"); at != std::string::npos) expected.replace(at, 4, given);
    EXPECT_EQ(test::read_file(dir / c.path), expected);
    if (c.path != "manuscript/b.md") {
      EXPECT_EQ(id_at(*guard, "manuscript/b.md"), "keeper");
      EXPECT_EQ(test::read_file(dir / "manuscript/b.md"), scene);
    }
    EXPECT_FALSE(fs::exists(dir / ".vorin/local/pending-ids.json"));
  }
}

}  // namespace
}  // namespace vorin
