#pragma once
// Reading the one member of a pack archive that its reader needs, with the reader's own
// message for each way that can fail.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vorin {

struct PackMemberTexts {
  std::string_view not_an_archive;
  std::string_view missing;
  std::string_view too_large;  // the declared size is over the cap
  std::string_view unreadable;
};

// The member's bytes, at most cap + 1 of them (more than `cap`: it is larger than it declared).
Result<std::string> read_pack_member(std::string_view archive, const std::string& name, std::uint64_t cap,
                                     const PackMemberTexts& texts);

}  // namespace vorin
