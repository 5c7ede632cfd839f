// A replace over many scenes while another program saves some of them: each
// scene is written only while its file still holds the text the hits were
// found in. What the other program saved stays on disk and reaches the
// version made after the replace, and its hits are answered as skipped. The
// other program acts at chosen moments through the fault-injecting file layer.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/history/history_restore.hpp"
#include "core/search/replace_operations.hpp"
#include "support/fault_fs.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

constexpr int kScenes = 40;

std::string scene_name(int n) {
  std::string name = std::to_string(n);
  if (name.size() < 2) name.insert(0, "0");
  return "s" + name + ".md";
}
std::string scene_path(int n) { return "manuscript/" + scene_name(n); }
std::string scene_text(int n, std::string_view title, std::string_view body) {
  return "---\nid: s" + std::to_string(n) + "\ntitle: " + std::string(title) + "\n---\n" + std::string(body);
}

FileList book() {
  std::string order = "id: ms\ntitle: Manuscript\norder: [";
  FileList files;
  for (int n = 0; n < kScenes; ++n) {
    order += (n ? ", s" : "s") + std::to_string(n);
    files.emplace_back(scene_path(n), scene_text(n, "The cat", "Scene " + std::to_string(n) + ": the cat sat.\n"));
  }
  files.emplace_back("manuscript/_folder.yaml", order + "]\n");
  return files;
}

// The temporary file of a write of the scene, or the scene itself.
std::function<bool(const Path&)> of_scene(int n, bool temporary) {
  return [name = scene_name(n), temporary](const Path& path) {
    const std::string file = path.filename().string();
    return temporary ? file.starts_with(name + ".") && file.ends_with(".vorin-tmp") : file == name;
  };
}

SearchQuery cat_query(std::vector<TextScope> fields) {
  SearchQuery query;
  query.text = "cat";
  query.scope = ScopeManuscript{};
  query.fields = std::move(fields);
  return query;
}

TEST(ReplaceOutsideSave, ASceneSavedByAnotherProgramIsKeptAndCounted) {
  struct Case {
    std::string name;
    FsOp op;          // the call of the replace just before which the other program acts
    int at_scene;     // on the file of this scene
    bool temporary;   // its temporary file (the write) or the scene itself (the last look)
    int saved_scene;  // the scene the other program saves (removes when its text is empty)
    std::string saved;
    std::vector<TextScope> fields;
    std::uint32_t skipped;
  };
  const std::string outside_body = "Rewritten elsewhere: the cat stays a cat.\n";
  const std::vector<Case> cases = {
      {"saved while earlier scenes are written", FsOp::WriteNew, 10, true, 30,
       scene_text(30, "The cat", outside_body), {}, 1},
      {"saved between the last look and the swap", FsOp::Exchange, 20, true, 20,
       scene_text(20, "The cat", outside_body), {}, 1},
      {"its title changed while titles and bodies are replaced", FsOp::WriteNew, 5, true, 25,
       scene_text(25, "The cat, renamed", "Scene 25: the cat sat.\n"), {TextScope::Title, TextScope::Body}, 2},
      {"its front matter edited while only bodies are replaced", FsOp::WriteNew, 5, true, 25,
       "---\nid: s25\ntitle: The cat\nlabel: red\n---\nScene 25: the cat sat.\n", {}, 0},
      {"removed while earlier scenes are written", FsOp::WriteNew, 3, true, 33, "", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryProject p;
    auto fs = std::make_shared<FaultFs>();
    p.open(book(), fs);
    const std::filesystem::path saved_file = p.root() / scene_path(c.saved_scene);
    fs->before_next_at(c.op, of_scene(c.at_scene, c.temporary), [&] {
      if (c.saved.empty()) {
        std::filesystem::remove(saved_file);
      } else {
        write_file(saved_file, c.saved);
      }
    });
    const auto applied = replace_apply(*p.project, cat_query(c.fields), "dog", std::nullopt);
    ASSERT_TRUE(applied.ok()) << applied.error().display();
    EXPECT_FALSE(fs->failures_pending());
    const std::uint32_t hits = c.fields.empty() ? kScenes : 2 * kScenes;
    EXPECT_EQ(applied->skipped, c.skipped);
    EXPECT_EQ(applied->replaced, hits - c.skipped);

    // The front matter edit is no conflict: the body is replaced under the new front matter.
    if (c.skipped == 0) {
      EXPECT_EQ(read_file(saved_file), "---\nid: s25\ntitle: The cat\nlabel: red\n---\nScene 25: the dog sat.\n");
    } else if (c.saved.empty()) {
      EXPECT_FALSE(std::filesystem::exists(saved_file));
    } else {
      EXPECT_EQ(read_file(saved_file), c.saved);
      ASSERT_TRUE(applied->version.has_value());
      HistoryGuard guard(p.history());
      EXPECT_TRUE(latest_version_holds(*p.history().history, scene_path(c.saved_scene), c.saved));
    }
    for (int n = 0; n < kScenes; ++n) {
      if (n == c.saved_scene) continue;
      const std::string title = c.fields.empty() ? "The cat" : "The dog";
      EXPECT_EQ(read_file(p.root() / scene_path(n)),
                scene_text(n, title, "Scene " + std::to_string(n) + ": the dog sat.\n"))
          << scene_name(n);
    }
  }
}

}  // namespace
}  // namespace vorin::test
