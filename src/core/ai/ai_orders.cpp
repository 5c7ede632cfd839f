/*
 * Supplies comparisons for sorting, a timestamp and the removal of repeated strings.
 */
#include "core/ai/ai_orders.hpp"

#include <limits>
#include <set>

#include "platform/time/rfc3339.hpp"

namespace vorin {

bool candidate_less(std::uint32_t scenes_a, std::string_view key_a, std::uint32_t scenes_b, std::string_view key_b) {
  if (scenes_a != scenes_b) return scenes_a > scenes_b;
  return key_a < key_b;
}

// Unknown names share the highest rank and so compare equal; a stable sort leaves them in their
// order. With a at 0 and b at 1, x, b, y, a becomes a, b, x, y.
bool table_rank_less(const std::map<std::string, std::size_t, std::less<>>& table, std::string_view a,
                     std::string_view b) {
  auto rank = [&](std::string_view name) {
    const auto found = table.find(name);
    return found == table.end() ? std::numeric_limits<std::size_t>::max() : found->second;
  };
  return rank(a) < rank(b);
}

std::string local_timestamp() { return format_rfc3339(now_local(), Fraction::None); }

std::vector<std::string> dedup_strings(std::vector<std::string> list) {
  std::set<std::string, std::less<>> seen;
  std::vector<std::string> out;
  out.reserve(list.size());
  for (auto& text : list) {
    // The set takes a copy, so `text` can still be moved out afterwards.
    if (seen.insert(text).second) out.push_back(std::move(text));
  }
  return out;
}

}  // namespace vorin
