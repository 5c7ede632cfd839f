/*
 * Remembers picture sizes by path and gives one back only while the file's length and modification
 * time equal those stored with it, so an outdated entry goes unused until it is replaced.
 */
#include "core/assets/picture_size_cache.hpp"

namespace vorin {

std::optional<std::pair<std::uint32_t, std::uint32_t>> PictureSizeCache::find(std::string_view path,
                                                                               std::uint64_t len,
                                                                               const Time& modified) const {
  const auto it = entries_.find(path);
  if (it == entries_.end() || it->second.len != len || it->second.modified != modified) return std::nullopt;
  return std::pair{it->second.width, it->second.height};
}

void PictureSizeCache::store(std::string path, std::uint64_t len, const Time& modified, std::uint32_t width,
                             std::uint32_t height) {
  // Overwrites an earlier entry, so a path has at most one.
  entries_[std::move(path)] = Entry{len, modified, width, height};
}

}  // namespace vorin
