#pragma once
// A JSON object kept as its entries in the order they stand, a repeated key included: for a
// reader that must see which entry came later (a map keeps only one per key, in key order).

#include <string>
#include <utility>
#include <vector>

namespace vorin {

template <class U>
struct JsonObjectEntries {
  std::vector<std::pair<std::string, U>> entries;
  bool operator==(const JsonObjectEntries&) const = default;
};

}  // namespace vorin
