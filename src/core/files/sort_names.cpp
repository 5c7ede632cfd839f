#include "core/files/sort_names.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vorin {
namespace {

struct NameKey {
  std::uint64_t high = 0;  // bytes 0-7, the first the most significant
  std::uint64_t low = 0;   // bytes 8-15
  std::uint32_t index = 0;
};

// The bytes from `from` (up to eight) as a big-endian integer, padded with zeros: a
// shorter name orders before any longer one it begins, as a zero byte is below any
// byte a name holds after it.
std::uint64_t packed_bytes(const std::string& name, std::size_t from) {
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t at = from + i;
    const std::uint64_t byte = at < name.size() ? static_cast<unsigned char>(name[at]) : 0;
    packed = (packed << 8) | byte;
  }
  return packed;
}

}  // namespace

void sort_names_by_bytes(std::vector<std::string>& names) {
  std::vector<NameKey> keys(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    keys[i] = NameKey{packed_bytes(names[i], 0), packed_bytes(names[i], 8), static_cast<std::uint32_t>(i)};
  }
  std::sort(keys.begin(), keys.end(), [&names](const NameKey& a, const NameKey& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    // Equal packed bytes: the names differ past them, or in a zero byte inside them.
    return names[a.index] < names[b.index];
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const NameKey& key : keys) sorted.push_back(std::move(names[key.index]));
  names = std::move(sorted);
}

}  // namespace vorin
