#pragma once
// Debounced recursive watching of a folder tree: native change notification,
// or a scanning watcher where notification cannot be trusted.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "base/result.hpp"
#include "platform/watch/fs_event.hpp"

namespace vorin {

inline constexpr std::chrono::milliseconds kWatchDebounce{300};
inline constexpr std::chrono::milliseconds kScanInterval{1000};

enum class WatcherKind { Native, Scanning };

// Scanning for the mount folder "/mnt" and everything below it (compared by
// components: /mnt and /mnt/share/book do, /mntx does not), native otherwise.
WatcherKind watcher_kind_for(const std::filesystem::path& folder);

// Starts watching `folder` recursively with the given kind of watcher and a
// debouncer in front of it. The error is the watcher's own text.
Result<std::unique_ptr<WatchHandle>, std::string> watch_folder(const std::filesystem::path& folder, WatcherKind kind,
                                                               WatchHandler handler);

}  // namespace vorin
