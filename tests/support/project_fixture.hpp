#pragma once
// Small project folders for tests: a minimal "vorin.yaml" and files given as
// (relative path, text) pairs, written straight to disk.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/project/open_project.hpp"

namespace vorin::test {

using FileList = std::vector<std::pair<std::string, std::string>>;

// "id: book1\ntitle: <title>\n" (format 1, lang en by default).
std::string minimal_project_yaml(std::string_view title = "Book");

// Writes "vorin.yaml" (unless listed) and every file; creates "manuscript".
void write_project(const std::filesystem::path& root, const FileList& files);

// A clock that answers a fixed time, moved by tests.
class FixedClock final : public ProjectClock {
 public:
  explicit FixedClock(std::int64_t unix_seconds, std::int32_t offset_seconds = 0)
      : seconds_(unix_seconds), offset_(offset_seconds) {}
  std::chrono::system_clock::time_point now_system() override {
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds_));
  }
  DateTime now_local() override { return DateTime{seconds_, 0, offset_}; }
  void set(std::int64_t unix_seconds) { seconds_ = unix_seconds; }

 private:
  std::int64_t seconds_;
  std::int32_t offset_;
};

// Opens the folder with the disk, an empty environment and the given clock.
OpenProjectPtr open_for_test(const std::filesystem::path& root, std::shared_ptr<ProjectClock> clock = nullptr);
// The same through the given file layer.
OpenProjectPtr open_for_test_with_fs(std::shared_ptr<ProjectFs> fs, const std::filesystem::path& root,
                                     std::shared_ptr<ProjectClock> clock = nullptr);

// Every file below the root (relative paths, sorted), for comparing layouts.
std::vector<std::string> list_tree(const std::filesystem::path& root);

}  // namespace vorin::test
