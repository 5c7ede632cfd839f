#pragma once
// Sorting a folder's names in byte order (the order std::string's < gives), for
// listings of big folders: the names are compared by their first sixteen bytes
// packed into two integers, and only names that share those by the whole text.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorin {

// A name's first sixteen bytes as two big-endian integers, padded with zeros, and
// the place of its item.
struct NameBytesKey {
  std::uint64_t high = 0;  // bytes 0-7, the first the most significant
  std::uint64_t low = 0;   // bytes 8-15
  std::uint32_t index = 0;
};

NameBytesKey name_bytes_key(std::string_view name, std::uint32_t index);

// Sorts the items by the bytes of `name_of(item)` (a text or a view of one).
template <class T, class NameOf>
void sort_by_name_bytes(std::vector<T>& items, NameOf name_of) {
  std::vector<NameBytesKey> keys(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) keys[i] = name_bytes_key(name_of(items[i]), static_cast<std::uint32_t>(i));
  std::sort(keys.begin(), keys.end(), [&](const NameBytesKey& a, const NameBytesKey& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    // Equal packed bytes: the names differ past them, or in a zero byte inside them.
    return std::string_view(name_of(items[a.index])) < std::string_view(name_of(items[b.index]));
  });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const NameBytesKey& key : keys) sorted.push_back(std::move(items[key.index]));
  items = std::move(sorted);
}

void sort_names_by_bytes(std::vector<std::string>& names);

}  // namespace vorin
