/*
 * Narrows a culture's list to the names a filter allows and draws one of them by weight.
 * names_pick gathers pointers into the data, commonness_slice ranks and trims them, and
 * weighted_pick spends one bounded draw on the result. The pointers stay inside this chain, as the
 * answer is built as a NamePart.
 */
#include "core/names/name_pick.hpp"

#include <algorithm>

#include "core/names/names_data.hpp"

namespace vorin {

bool gender_matches(const std::optional<NameGender>& gender, GenderFilter wanted) {
  const NameGender g = gender.value_or(NameGender::Either);
  switch (wanted) {
    case GenderFilter::Any: return true;
    case GenderFilter::Male: return g != NameGender::Female;
    case GenderFilter::Female: return g != NameGender::Male;
  }
  return true;
}

std::vector<WeightedName> commonness_slice(std::vector<const Name*> candidates, Commonness commonness) {
  // Stability matters: with equal weights left in an unspecified order, the same seed could pick
  // different names.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Name* a, const Name* b) { return a->w > b->w; });
  const std::size_t n = candidates.size();
  std::size_t first = 0;
  std::size_t end = n;
  // Five candidates give a common slice of (5 + 3) / 4 = 2 and a rare slice starting at 5 / 2 = 2,
  // which holds three. A single candidate lands in both, so a non-empty list never yields an empty
  // slice.
  if (commonness == Commonness::Common) end = (n + 3) / 4;
  if (commonness == Commonness::Rare) first = n / 2;
  std::vector<WeightedName> sliced;
  sliced.reserve(end - first);
  for (std::size_t i = first; i < end; ++i) {
    const std::uint64_t weight = commonness == Commonness::Rare ? 1 : std::max<std::uint64_t>(candidates[i]->w, 1);
    sliced.push_back({candidates[i], weight});
  }
  return sliced;
}

const Name* weighted_pick(RandomSource& source, const std::vector<WeightedName>& candidates) {
  std::uint64_t total = 0;
  for (const auto& c : candidates) total += c.weight;
  if (total == 0) return nullptr;
  std::uint64_t r = random_below(source, total);
  // Weights 5, 3 and 1 total 9. A draw of 6 passes the first, leaving 1, which is below 3, so the
  // second is taken.
  for (const auto& c : candidates) {
    if (c.weight > r) return c.name;
    r -= c.weight;
  }
  return nullptr;
}

std::optional<NamePart> names_pick(RandomSource& source, const NamesData& data, const std::string& culture,
                                   NamePartKind kind, const NameFilter& filter,
                                   const std::vector<std::string>& excluded) {
  const auto found = data.cultures.find(culture);
  if (found == data.cultures.end()) return std::nullopt;
  std::vector<const Name*> candidates;
  for (const Name& name : names_list_for(found->second, kind)) {
    if (kind != NamePartKind::Family && !gender_matches(name.g, filter.gender)) continue;
    if (std::find(excluded.begin(), excluded.end(), name.t) != excluded.end()) continue;
    candidates.push_back(&name);
  }
  // If the filters removed everything, the slice is empty and the pick is null, which becomes an
  // empty answer.
  const Name* picked = weighted_pick(source, commonness_slice(std::move(candidates), filter.commonness));
  if (picked == nullptr) return std::nullopt;
  return NamePart{kind, picked->t, picked->n, culture};
}

NameGender gender_of_name(const NamesData& data, const std::string& culture, NamePartKind kind,
                          std::string_view text) {
  const auto found = data.cultures.find(culture);
  if (found == data.cultures.end()) return NameGender::Either;
  for (const Name& name : names_list_for(found->second, kind)) {
    if (name.t == text) return name.g.value_or(NameGender::Either);
  }
  return NameGender::Either;
}

}  // namespace vorin
