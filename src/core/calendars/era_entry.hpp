#pragma once
// One entry of a calendar's era list: the name the readers look up, the
// calendar year the era starts with and whether its years count backwards.

#include <cstdint>
#include <string>

namespace vorin {

struct EraEntry {
  std::string name;
  std::int64_t start_year = 0;
  bool negative = false;
  bool operator==(const EraEntry&) const = default;
};

}  // namespace vorin
