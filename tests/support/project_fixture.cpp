/*
 * Writes a small project to disk, opens it and lists what lies below its root. write_project puts
 * the files in place, and both open functions end in project_open_with_fs, one of them with the
 * disk layer filled in. A failed open is recorded as a test failure and yields a null pointer, so
 * a caller must check the result before using it.
 */
#include "support/project_fixture.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {

std::string minimal_project_yaml(std::string_view title) {
  return "id: book1\ntitle: " + std::string(title) + "\n";
}

void write_project(const std::filesystem::path& root, const FileList& files) {
  std::filesystem::create_directories(root / "manuscript");
  bool has_yaml = std::any_of(files.begin(), files.end(), [](const auto& f) { return f.first == "vorin.yaml"; });
  if (!has_yaml) write_file(root / "vorin.yaml", minimal_project_yaml());
  for (const auto& [rel, text] : files) {
    auto path = root / rel;
    std::filesystem::create_directories(path.parent_path());
    write_file(path, text);
  }
}

OpenProjectPtr open_for_test(const std::filesystem::path& root, std::shared_ptr<ProjectClock> clock) {
  return open_for_test_with_fs(make_disk_fs(), root, std::move(clock));
}

OpenProjectPtr open_for_test_with_fs(std::shared_ptr<ProjectFs> fs, const std::filesystem::path& root,
                                     std::shared_ptr<ProjectClock> clock) {
  // The lookup answers nothing for every name, so detection learns nothing through it about the
  // machine running the tests.
  SyncDetectOptions detect{[](std::string_view) -> std::optional<std::string> { return std::nullopt; }};
  ProjectLoadOptions options;
  options.clock = std::move(clock);
  auto opened = project_open_with_fs(std::move(fs), root, detect, options);
  // EXPECT records the failure and carries on; the ASSERT form returns void and would not compile
  // in a function with a result.
  EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().display());
  if (!opened.ok()) return nullptr;
  return std::move(opened).value();
}

std::vector<std::string> list_tree(const std::filesystem::path& root) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::string rel = std::filesystem::relative(entry.path(), root).string();
    // Folders end in a slash, so an empty folder is listed too and "manuscript/" differs from a
    // file named "manuscript".
    out.push_back(entry.is_directory() ? rel + "/" : rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace vorin::test
