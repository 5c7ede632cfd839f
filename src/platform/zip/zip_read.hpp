#pragma once
// Reading one member of a ZIP archive held in memory, by its exact name (folders included,
// letter case kept), within a cap on its size.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vorin {

enum class ZipReadFailure : std::uint8_t {
  not_an_archive,  // the bytes do not open as a ZIP archive
  missing,         // no member of that name
  too_large,       // the declared size is over the cap
  unreadable,      // reading or inflating the member failed
};

struct ZipMember {
  std::uint64_t declared_size = 0;
  // At most cap + 1 bytes: more than `cap` means the member is larger than it declared.
  std::string bytes;
};

// The member `name`, refused as too_large when its declared size is over `cap`; a member
// that inflates past its declared size is read on to cap + 1 bytes and no further.
Result<ZipMember, ZipReadFailure> zip_read_member(std::string_view archive, const std::string& name,
                                                  std::uint64_t cap);

}  // namespace vorin
