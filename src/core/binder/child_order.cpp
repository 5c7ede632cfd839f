/*
 * Orders a folder's children by giving each a rank from the order list and sorting by it, with
 * names deciding among those the list leaves out. The result holds indexes, so the children stay
 * where they are.
 */
#include "core/binder/child_order.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/unicode/case_mapping.hpp"

namespace vorin {

std::vector<std::size_t> binder_child_order(const std::vector<ChildOrderKey>& children,
                                            const std::vector<std::string>& order) {
  constexpr std::size_t kUnlisted = std::numeric_limits<std::size_t>::max();
  std::unordered_map<std::string_view, std::size_t> rank_of;
  // try_emplace keeps the first position of a repeated id: for a, b, a the rank of a is 0.
  for (std::size_t i = 0; i < order.size(); ++i) rank_of.try_emplace(order[i], i);

  struct Keyed {
    std::size_t index;
    std::size_t rank;
    std::string folded;  // only for the unlisted
  };
  std::vector<Keyed> keyed;
  keyed.reserve(children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    std::size_t rank = kUnlisted;
    if (!children[i].id.empty()) {
      if (const auto it = rank_of.find(children[i].id); it != rank_of.end()) rank = it->second;
    }
    // Lowered once per child here, not again in each comparison of the sort.
    keyed.push_back({i, rank, rank == kUnlisted ? to_lower_full(children[i].name) : std::string()});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.rank != kUnlisted) return false;
    if (a.folded != b.folded) return a.folded < b.folded;
    return children[a.index].name < children[b.index].name;
  });
  std::vector<std::size_t> indexes;
  indexes.reserve(keyed.size());
  for (const auto& k : keyed) indexes.push_back(k.index);
  return indexes;
}

}  // namespace vorin
