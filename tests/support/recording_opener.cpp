/*
 * Puts a shell script named xdg-open into a folder and that folder at the front of PATH, so a
 * lookup of that name finds the script. The script logs its arguments, and opened() waits for the
 * log.
 */
#include "support/recording_opener.hpp"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/temp_dir.hpp"

namespace vorin::test {

RecordingOpener::RecordingOpener(const std::filesystem::path& folder) : folder_(folder), log_(folder / "opened.txt") {
  const std::filesystem::path script = folder / "xdg-open";
  // The arguments go to a ".part" file that is then renamed, so opened() does not see a
  // half-written log.
  write_file(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log_.string() + ".part'\nmv '" + log_.string() +
                         ".part' '" + log_.string() + "'\n");
  ::chmod(script.c_str(), 0755);
  const char* path = std::getenv("PATH");
  saved_ = path ? path : "";
  ::setenv("PATH", (folder.string() + ":" + saved_).c_str(), 1);
}

RecordingOpener::~RecordingOpener() { ::setenv("PATH", saved_.c_str(), 1); }

std::string RecordingOpener::opened() const {
  // At most 100 waits of 50 ms, about five seconds.
  for (int i = 0; i < 100 && !std::filesystem::exists(log_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return std::filesystem::exists(log_) ? read_file(log_) : "";
}

}  // namespace vorin::test
