#pragma once
// Drawing names under a writer's filter, and the summary of the names data.

#include <cstdint>
#include <vector>

#include "base/result.hpp"
#include "core/names/names_records.hpp"

namespace vorin {

// Up to `count` distinct names in the order they were made. The random state
// starts at the filter's seed, or at `now` (nanoseconds since the epoch)
// without one. A count outside 1-100 or an unknown culture is `invalid`; a
// filter that leaves few names is answered with fewer.
Result<std::vector<GeneratedName>> names_generate_with(const NamesData& data, const NameFilter& filter,
                                                  std::uint64_t now);

// The data's version, its cultures in code order with the sizes of their
// lists, and its sources.
NamesInfo names_info_with(const NamesData& data);

}  // namespace vorin
