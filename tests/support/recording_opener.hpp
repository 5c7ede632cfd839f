#pragma once
// A stand-in for the desktop's opener ("xdg-open"), first on PATH while it lives, that writes
// the arguments it was started with to a file.

#include <filesystem>
#include <string>

namespace vorin::test {

class RecordingOpener {
 public:
  explicit RecordingOpener(const std::filesystem::path& folder);
  ~RecordingOpener();
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;
  // What the opener was started with, one argument a line; empty when it has not run within a
  // few seconds.
  std::string opened() const;

 private:
  std::filesystem::path folder_, log_;
  std::string saved_;
};

}  // namespace vorin::test
