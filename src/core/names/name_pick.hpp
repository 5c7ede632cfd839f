#pragma once
// Drawing one name from a list: the gender test, the slice of a list ranked
// by commonness, and the weighted pick. Shared by the names generator and the
// family generator.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/names/names_records.hpp"
#include "core/names/random_source.hpp"

namespace vorin {

struct WeightedName {
  const Name* name = nullptr;
  std::uint64_t weight = 0;
};

// A missing gender counts as "u", which serves both sexes.
bool gender_matches(const std::optional<NameGender>& gender, GenderFilter wanted);

// The candidates ranked by weight, highest first (equal weights keep their
// order): "common" the first quarter rounded up, weighted; "any" all,
// weighted; "rare" all after the first half rounded down, each weighing 1.
// A weight of 0 counts as 1.
std::vector<WeightedName> commonness_slice(std::vector<const Name*> candidates, Commonness commonness);

// One candidate drawn by weight; nothing (and no random step) when there are none.
const Name* weighted_pick(RandomSource& source, const std::vector<WeightedName>& candidates);

// One part of the kind from the culture's list: names passing the gender test
// (not for family names) and not among the excluded texts, sliced by the
// filter's commonness and picked by weight.
std::optional<NamePart> names_pick(RandomSource& source, const NamesData& data, const std::string& culture,
                                   NamePartKind kind, const NameFilter& filter,
                                   const std::vector<std::string>& excluded);

// The gender of the first entry of the culture's list of that kind whose text
// equals the given text; "u" when there is none or it carries none.
NameGender gender_of_name(const NamesData& data, const std::string& culture, NamePartKind kind,
                          std::string_view text);

}  // namespace vorin
