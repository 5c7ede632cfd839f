/*
 * Builds a batch of distinct names by repeated attempts. names_generate_with checks the filter,
 * settles the cultures and seeds one random source; attempt then chooses cultures and draws the
 * parts, and finished_name assembles them. That source runs on through all attempts, failed ones
 * included, so adding, removing or reordering a draw changes what a given seed produces.
 * names_info_with stands apart and summarises the data.
 */
#include "core/names/names_generate.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "core/names/name_pick.hpp"

namespace vorin {
namespace {

const Culture* culture_of(const NamesData& data, const std::string& code) {
  const auto found = data.cultures.find(code);
  return found == data.cultures.end() ? nullptr : &found->second;
}

// One member of the list, drawn with a step even when the list is empty
// (then nothing is answered).
std::optional<std::string> draw_member(RandomSource& source, const std::vector<std::string>& list) {
  const std::uint64_t index = random_below(source, list.empty() ? 1 : list.size());
  if (list.empty()) return std::nullopt;
  return list[index];
}

// A null left_out keeps the whole list.
std::vector<std::string> without(const std::vector<std::string>& list, const std::string* left_out) {
  std::vector<std::string> kept;
  for (const auto& code : list) {
    if (left_out == nullptr || code != *left_out) kept.push_back(code);
  }
  return kept;
}

std::string joined_display(const std::vector<NamePart>& parts) {
  std::string display;
  for (const auto& part : parts) {
    if (!display.empty()) display += ' ';
    display += part.text;
  }
  return display;
}

// State shared by all attempts of one call. It refers to the caller's data and filter, so both
// must outlive it; the source advances with each draw.
struct Generation {
  const NamesData& data;
  const NameFilter& filter;
  std::vector<std::string> cultures;  // L
  std::vector<std::string> mixable;   // M
  bool mixing = false;
  RandomSource source;
};

GeneratedName finished_name(const NamesData& data, NameOrder order, std::vector<NamePart> parts,
                            const NamePart& lead, const std::string& family_culture) {
  GeneratedName name;
  name.order = order;
  const bool one_culture = std::all_of(parts.begin(), parts.end(),
                                       [&](const NamePart& p) { return p.culture == parts.front().culture; });
  if (one_culture) {
    name.culture = parts.front().culture;
  } else {
    // A given name from "xx" with a family name from "yy" is labelled "xx+yy".
    name.culture = lead.culture + "+" + family_culture;
  }
  name.display = joined_display(parts);
  // Looked up by text, so a fixed name that isn't in its culture's list comes out as Either.
  name.gender = gender_of_name(data, lead.culture, lead.kind, lead.text);
  name.parts = std::move(parts);
  return name;
}

// An empty answer means that this try failed; the caller counts it and goes on with the same
// source.
std::optional<GeneratedName> attempt(Generation& gen) {
  const NamesData& data = gen.data;
  const std::optional<NamePart> fixed_given = gen.filter.fixed ? gen.filter.fixed->given : std::nullopt;
  const std::optional<NamePart> fixed_family = gen.filter.fixed ? gen.filter.fixed->family : std::nullopt;

  std::string a;
  std::string b;
  if (gen.mixing) {
    std::optional<std::string> drawn;
    if (fixed_given) {
      a = fixed_given->culture;
    } else {
      // The fixed family's culture is left out so that the drawn one differs from it. If both
      // parts are fixed, neither culture is drawn.
      drawn = draw_member(gen.source, without(gen.mixable, fixed_family ? &fixed_family->culture : nullptr));
      if (!drawn) return std::nullopt;
      a = *drawn;
    }
    if (fixed_family) {
      b = fixed_family->culture;
    } else {
      drawn = draw_member(gen.source, without(gen.mixable, &a));
      if (!drawn) return std::nullopt;
      b = *drawn;
    }
  } else {
    std::vector<std::string> pool;
    for (const auto& code : gen.cultures) {
      // Not null here: the codes come from the data or were checked against it.
      const Culture* culture = culture_of(data, code);
      if (fixed_given && culture->given.empty()) continue;
      if (fixed_family && culture->family.empty()) continue;
      pool.push_back(code);
    }
    // If the tests above leave no culture, the draw is made from the full list again.
    if (pool.empty()) pool = gen.cultures;
    a = *draw_member(gen.source, pool);
    b = a;
  }

  const Culture* family_culture = culture_of(data, b);
  // The family side decides the order of the name and the number of family names. A fixed family
  // name may carry a culture the data doesn't know; it then gets given-family order and one family
  // name.
  const NameOrder order = family_culture ? family_culture->order : NameOrder::GivenFamily;
  // A culture of single names gives one only when nothing is mixed or fixed; otherwise the name is
  // put together from given and family parts.
  if (order == NameOrder::Single && !gen.mixing && !fixed_given && !fixed_family) {
    auto single = names_pick(gen.source, data, a, NamePartKind::Single, gen.filter, {});
    if (!single) return std::nullopt;
    const NamePart lead = *single;
    return finished_name(data, NameOrder::Single, {lead}, lead, b);
  }

  NamePart given;
  if (fixed_given) {
    given = *fixed_given;
  } else {
    auto picked = names_pick(gen.source, data, a, NamePartKind::Given, gen.filter, {});
    if (!picked) return std::nullopt;
    given = std::move(*picked);
  }
  std::vector<NamePart> families;
  if (fixed_family) families.push_back(*fixed_family);
  // A count of 0 is treated as 1. A fixed family name counts towards the total, so with two wanted
  // one more is drawn.
  const std::size_t wanted = family_culture ? std::max<std::uint32_t>(family_culture->families, 1) : 1;
  while (families.size() < wanted) {
    std::vector<std::string> excluded;
    // Keeps one name from holding the same family name twice.
    for (const auto& part : families) excluded.push_back(part.text);
    auto picked = names_pick(gen.source, data, b, NamePartKind::Family, gen.filter, excluded);
    if (!picked) {
      // Running out of further family names is accepted once there is one; having none fails the
      // attempt.
      if (families.empty()) return std::nullopt;
      break;
    }
    families.push_back(std::move(*picked));
  }

  const NameOrder shown = order == NameOrder::FamilyGiven ? NameOrder::FamilyGiven : NameOrder::GivenFamily;
  std::vector<NamePart> parts;
  if (shown == NameOrder::FamilyGiven) {
    parts = families;
    parts.push_back(given);
  } else {
    parts.push_back(given);
    parts.insert(parts.end(), families.begin(), families.end());
  }
  // Taken from the part and not from b: without mixing, a fixed family name can come from another
  // culture than the one drawn.
  const std::string first_family = families.empty() ? b : families.front().culture;
  return finished_name(data, shown, std::move(parts), given, first_family);
}

}  // namespace

Result<std::vector<GeneratedName>> names_generate_with(const NamesData& data, const NameFilter& filter,
                                                  std::uint64_t now) {
  if (filter.count < 1 || filter.count > 100) {
    return AppError::invalid("count " + std::to_string(filter.count) + " is not 1\u2013100");
  }
  for (const auto& code : filter.cultures) {
    if (!data.cultures.contains(code)) return AppError::invalid("unknown culture " + code);
  }
  // A seed of 0 is a seed like any other; now is used when none is given.
  Generation gen{data, filter, {}, {}, false, RandomSource{filter.seed ? *filter.seed : now}};
  if (filter.cultures.empty()) {
    for (const auto& [code, culture] : data.cultures) gen.cultures.push_back(code);
  } else {
    gen.cultures = filter.cultures;
    // Sorting lets unique find duplicates that aren't adjacent and makes the result independent of
    // the order in which the caller listed the cultures.
    std::sort(gen.cultures.begin(), gen.cultures.end());
    gen.cultures.erase(std::unique(gen.cultures.begin(), gen.cultures.end()), gen.cultures.end());
  }
  for (const auto& code : gen.cultures) {
    const Culture* culture = culture_of(data, code);
    if (!culture->given.empty() && !culture->family.empty()) gen.mixable.push_back(code);
  }
  // With fewer than two cultures that have both lists, a request to mix quietly falls back to
  // names of one culture.
  gen.mixing = filter.mix && gen.mixable.size() >= 2;

  std::vector<GeneratedName> names;
  // The limit ends the loop when the lists can't supply enough distinct names: a count of 3 allows
  // 150 attempts. The answer may then be shorter than asked, or empty, and still counts as
  // success.
  const std::uint64_t attempts = 50ULL * filter.count;
  for (std::uint64_t i = 0; i < attempts && names.size() < filter.count; ++i) {
    auto name = attempt(gen);
    if (!name) continue;
    // Names are compared by displayed text alone, so the same text from another culture is a
    // repeat too.
    const bool repeated = std::any_of(names.begin(), names.end(),
                                      [&](const GeneratedName& n) { return n.display == name->display; });
    if (!repeated) names.push_back(std::move(*name));
  }
  return names;
}

NamesInfo names_info_with(const NamesData& data) {
  NamesInfo info;
  info.version = data.v;
  for (const auto& [code, culture] : data.cultures) {
    info.cultures.push_back({code, culture.name, culture.order, culture.families,
                             static_cast<std::uint32_t>(culture.given.size()),
                             static_cast<std::uint32_t>(culture.family.size()),
                             static_cast<std::uint32_t>(culture.single.size()), culture.macrons});
  }
  info.sources = data.sources;
  return info;
}

}  // namespace vorin
