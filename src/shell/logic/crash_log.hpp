#pragma once
// Writing the crash log: one short line per fatal internal failure, in "crash.log" in the data
// root, kept to at most 16,384 bytes. Its reader is core/app/crash_log_reader.hpp.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorin {

inline constexpr std::size_t kCrashLogMaxBytes = 16384;
// The name of the folder holding the program's own sources, as the second location marker.
inline constexpr std::string_view kSourceRootMarker = "vorin/src/";

// "<marker and the rest, at most 120 characters>:line:column", or "<unknown>:line:column".
std::string short_source_path(std::string_view file, std::uint32_t line, std::uint32_t column);
// One of the kind words, from the failure's message.
std::string_view classify_crash(std::string_view message);
// The version with characters outside A-Z a-z 0-9 . _ - dropped, at most 40; "unknown" if empty.
std::string clean_crash_version(std::string_view version);
// "ts={} version={} at={} kind={}\n".
std::string format_crash_line(std::uint64_t ts, std::string_view version, std::string_view at,
                              std::string_view kind);

// Where the kept text starts once `size` bytes exceed the cap: past continuation bytes and
// then past the first line feed. 0 when nothing needs cutting.
std::size_t crash_log_keep_from(const char* text, std::size_t size);

// Appends a line, trims the file and replaces it through "crash.log.tmp". Never fails outward;
// a line is dropped when another append holds the lock.
void append_crash_log(const std::filesystem::path& data_root, std::string_view line);

// The append for any context, signal handlers included: only raw system calls, the caller's
// NUL-terminated paths and a static buffer.
struct CrashLogPaths {
  char folder[4096] = {};
  char log[4112] = {};
  char temp[4112] = {};
  bool usable = false;
};
bool make_crash_log_paths(const std::filesystem::path& data_root, CrashLogPaths& out);
void append_crash_log_raw(const CrashLogPaths& paths, const char* line, std::size_t length);

}  // namespace vorin
