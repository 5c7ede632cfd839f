#pragma once
// The record of the program's own recent changes to project files, so that the
// folder watcher can tell them from changes made by sync tools or other editors.
// One entry per path, each kept 5 seconds.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/files/project_fs.hpp"
#include "core/values/content_hash.hpp"

namespace vorin {

inline constexpr std::chrono::seconds kOwnWriteLifetime{5};

using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

struct OwnMark {
  enum class Kind : std::uint8_t {
    ContentHash,  // the program wrote these bytes
    Present,      // the program made the path exist
    Removed,      // the program made the path disappear
  };
  Kind kind = Kind::Present;
  ContentDigest digest{};  // for ContentHash: the content hash of the bytes written

  static OwnMark content_of(std::string_view bytes) { return {Kind::ContentHash, content_digest(bytes)}; }
  static OwnMark present() { return {Kind::Present, {}}; }
  static OwnMark removed() { return {Kind::Removed, {}}; }
  bool operator==(const OwnMark&) const = default;
};

// One entry of the record as it reads back.
struct OwnWrite {
  Path path;  // absolute, in its normal spelling
  OwnMark mark;
  std::chrono::steady_clock::time_point at;
};

// Keyed by the path as a path reads it, so that recording and looking up cost the
// same however many files a long change (a replace, a restore, an import) writes.
// A long change records every file it writes: each entry is its path's text once,
// its mark and its time, nothing more.
struct OwnWrites {
  struct Entry {
    OwnMark mark;
    std::chrono::steady_clock::time_point at;
    std::uint64_t stamp = 0;  // of the recording that made it
  };
  // Each recording, in order, so the oldest expire first; one whose stamp its
  // path's entry no longer carries was replaced by a later one.
  struct Due {
    std::chrono::steady_clock::time_point at;
    std::uint64_t stamp = 0;
    const std::string* key = nullptr;  // into by_path, which keeps the entry until its last recording is due
  };
  std::unordered_map<std::string, Entry> by_path;  // by the path's normal text
  std::deque<Due> due;
  std::uint64_t recordings = 0;
  MonotonicClock clock = [] { return std::chrono::steady_clock::now(); };
};

// Paths compared as paths: the same text, or the same sequence of components.
bool same_path(const Path& a, const Path& b);

// Replaces any entry for the path and appends the new one, stamped now.
void record_own_write(OwnWrites& record, const Path& path, OwnMark mark);

// True when the current state of `path` (absolute) is the program's own doing.
// Drops entries 5 or more seconds old first. A match does not consume the entry.
bool is_own_write(OwnWrites& record, ProjectFs& fs, const Path& path);

// The record's entries, oldest first.
std::vector<OwnWrite> own_write_entries(const OwnWrites& record);

}  // namespace vorin
