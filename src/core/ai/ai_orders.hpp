#pragma once
// The orders and small helpers that keep the assistant's lists and files the
// same from run to run. Orders are less-than relations for a stable sort.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

// By id, byte order.
template <class T>
bool entry_id_less(const T& a, const T& b) {
  return a.id < b.id;
}

// More scenes first, then the name's comparison key in byte order.
bool candidate_less(std::uint32_t scenes_a, std::string_view key_a, std::uint32_t scenes_b, std::string_view key_b);

// By position in the table; names the table lacks go last.
bool table_rank_less(const std::map<std::string, std::size_t, std::less<>>& table, std::string_view a,
                     std::string_view b);

// The local date and time now, "%Y-%m-%dT%H:%M:%S%:z".
std::string local_timestamp();

// The list without the strings that occurred earlier in it (first occurrence kept).
std::vector<std::string> dedup_strings(std::vector<std::string> list);

}  // namespace vorin
