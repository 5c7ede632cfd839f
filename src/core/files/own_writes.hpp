#pragma once
// The record of the program's own recent changes to project files, so that the
// folder watcher can tell them from changes made by sync tools or other editors.
// One entry per path, each kept 5 seconds.

#include <chrono>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

#include "core/files/project_fs.hpp"

namespace vorin {

inline constexpr std::chrono::seconds kOwnWriteLifetime{5};

using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

struct OwnMark {
  enum class Kind {
    ContentHash,  // the program wrote bytes with this content hash
    Present,      // the program made the path exist
    Removed,      // the program made the path disappear
  };
  Kind kind = Kind::Present;
  std::string hash;  // for ContentHash

  static OwnMark content_hash(std::string hash) { return {Kind::ContentHash, std::move(hash)}; }
  static OwnMark present() { return {Kind::Present, {}}; }
  static OwnMark removed() { return {Kind::Removed, {}}; }
  bool operator==(const OwnMark&) const = default;
};

struct OwnWrite {
  Path path;  // absolute
  OwnMark mark;
  std::chrono::steady_clock::time_point at;
};

// Keyed by the path as a path reads it, so that recording and looking up cost the
// same however many files a long change (a replace, a restore, an import) writes.
struct OwnWrites {
  std::list<OwnWrite> entries;  // in order of recording, so the oldest expire first
  std::unordered_map<std::string, std::list<OwnWrite>::iterator> by_path;
  MonotonicClock clock = [] { return std::chrono::steady_clock::now(); };
};

// Paths compared as paths: the same text, or the same sequence of components.
bool same_path(const Path& a, const Path& b);

// Replaces any entry for the path and appends the new one, stamped now.
void record_own_write(OwnWrites& record, const Path& path, OwnMark mark);

// True when the current state of `path` (absolute) is the program's own doing.
// Drops entries 5 or more seconds old first. A match does not consume the entry.
bool is_own_write(OwnWrites& record, ProjectFs& fs, const Path& path);

}  // namespace vorin
