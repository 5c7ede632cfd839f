#pragma once
// Resizing a picture with a Catmull-Rom filter.

#include <cstdint>
#include <optional>

#include "platform/picture/picture.hpp"

namespace vorin {

// The picture at the new size (both at least 1); alpha is weighted while
// filtering. None when the resizer fails.
std::optional<Picture> resize_catmull_rom(const Picture& picture, std::uint32_t width, std::uint32_t height);

}  // namespace vorin
