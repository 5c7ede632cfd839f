#pragma once
// The sizes of the project's pictures as last read, per asset path; an entry
// holds while the file's length and modification time are unchanged. It
// belongs to the open project and is used under its lock.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/project/project_state.hpp"

namespace vorin {

class PictureSizeCache {
 public:
  using Time = std::optional<std::chrono::system_clock::time_point>;

  // Width and height when the entry for `path` matches the file.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> find(std::string_view path, std::uint64_t len,
                                                              const Time& modified) const;
  void store(std::string path, std::uint64_t len, const Time& modified, std::uint32_t width, std::uint32_t height);

 private:
  struct Entry {
    std::uint64_t len = 0;
    Time modified;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

// The sizes of the open project's pictures as last read: its slot among the features' state of the project.
inline PictureSizeCache& picture_sizes_of(ProjectState& state) { return state.features.get<PictureSizeCache>(); }
inline const PictureSizeCache& picture_sizes_of(const ProjectState& state) {
  return state.features.get<PictureSizeCache>();
}

}  // namespace vorin
