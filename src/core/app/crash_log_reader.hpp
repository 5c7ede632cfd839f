#pragma once
// Reading the crash log ("crash.log" in the data root, written by the program's crash hook):
// the recent valid lines, which bug reports carry.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorin {

inline constexpr std::string_view kCrashLogFileName = "crash.log";
inline constexpr std::size_t kCrashLinesMaxBytes = 4000;

// The recent valid lines of a crash-log text (at most 4,000 bytes, oldest first), or none.
std::optional<std::string> parse_crash_lines(std::string_view text);
std::optional<std::string> read_crash_log(const std::filesystem::path& data_root);

}  // namespace vorin
