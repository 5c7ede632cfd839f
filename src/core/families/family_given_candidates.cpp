/*
 * Picks the given names a new relative may get by filtering a list of pointers in steps: gender
 * and names in use first, then, for siblings and children, birth order, reading and generation
 * syllable. Each narrowing step collects its matches in a second list and replaces the candidates
 * only when that list is not empty. It returns whether it did, and the caller turns a failure into
 * a note. The result points into the culture's name list and is valid only as long as that list.
 */
#include "core/families/family_given_candidates.hpp"

#include <algorithm>
#include <optional>

#include "core/families/family_name_parts.hpp"
#include "core/families/family_readings.hpp"
#include "core/names/name_pick.hpp"
#include "core/names/names_data.hpp"

namespace vorin {
namespace {

using Candidates = std::vector<const Name*>;

// The names whose reading the culture gives a son at his place among the
// siblings; true when it found any.
bool narrow_by_birth_order(Candidates& candidates, const CultureRules& rules, const FamilyRequest& r) {
  // A zero-based place. The person takes place 0 among siblings, so with no sibling recorded yet
  // the new one gets place 1; the first child gets place 0.
  const std::size_t place = r.role == FamilyRole::Sibling ? count_members(r, FamilyRole::Sibling) + 1
                                                          : count_members(r, FamilyRole::Child);
  Candidates ordered;
  // Another gender filter, or a place beyond the table, finds nothing and counts as no match.
  if (r.gender == GenderFilter::Male && place < rules.birth_order.size()) {
    const auto& readings = rules.birth_order[place];
    for (const Name* n : candidates) {
      if (n->n && std::find(readings.begin(), readings.end(), *n->n) != readings.end()) ordered.push_back(n);
    }
  }
  if (ordered.empty()) return false;
  candidates = ordered;
  return true;
}

// The reading a sibling's or child's name is compared with: the person's for
// a sibling, the first child's for a child.
std::optional<std::string> reference_reading(const NamesData& data, const FamilyRequest& r) {
  if (r.role == FamilyRole::Sibling) {
    if (auto g = first_given_part(r.person)) return reading_of(data, *g);
  } else if (const FamilyMember* child = first_member(r, FamilyRole::Child)) {
    if (auto g = first_given_part(child->name)) return reading_of(data, *g);
  }
  // Reached for a first child, who has nobody to be compared with, and when the name compared with
  // has no given part.
  return std::nullopt;
}

// The names whose reading starts with the reference's first two morae.
bool narrow_by_reading(Candidates& candidates, const std::optional<std::string>& reference) {
  // Without a reference or a prefix nothing can match, so the step reports failure and the caller
  // notes it.
  const auto prefix = reference ? reading_prefix(*reference) : std::nullopt;
  Candidates sharing;
  for (const Name* n : candidates) {
    if (prefix && n->n && n->n->starts_with(*prefix)) sharing.push_back(n);
  }
  if (sharing.empty()) return false;
  candidates = sharing;
  return true;
}

// The two-syllable names sharing the reference's generation syllable.
bool narrow_by_generation(Candidates& candidates, GenerationRule generation, const std::string& reference) {
  const auto ref_chars = code_points(reference);
  Candidates sharing;
  // Readings are compared by code point, and only when both have exactly two. With the First rule
  // a reference "ab" keeps "ac" and drops "cb"; otherwise the second position decides.
  if (ref_chars.size() == 2) {
    const std::size_t at = generation == GenerationRule::First ? 0 : 1;
    for (const Name* n : candidates) {
      if (!n->n) continue;
      const auto chars = code_points(*n->n);
      if (chars.size() == 2 && chars[at] == ref_chars[at]) sharing.push_back(n);
    }
  }
  if (sharing.empty()) return false;
  candidates = sharing;
  return true;
}

}  // namespace

std::vector<std::string> taken_given_names(const FamilyRequest& r) {
  std::vector<std::string> taken;
  if (auto g = first_given_part(r.person)) taken.push_back(g->text);
  for (const auto& m : r.members) {
    if (auto g = first_given_part(m.name)) taken.push_back(g->text);
  }
  return taken;
}

std::vector<const Name*> given_candidates(const NamesData& data, const Culture& culture, const CultureRules& rules,
                                          const FamilyRequest& r, const FamilyCustoms& customs,
                                          NamePartKind given_kind, const std::vector<std::string>& taken,
                                          std::set<FamilyNote>& notes) {
  Candidates candidates;
  for (const Name& name : names_list_for(culture, given_kind)) {
    if (!gender_matches(name.g, r.gender)) continue;
    // Compares the written form, not the reading, so a name that merely sounds like one in use
    // stays.
    if (std::find(taken.begin(), taken.end(), name.t) != taken.end()) continue;
    candidates.push_back(&name);
  }
  // Other roles get the list unnarrowed and no notes.
  if (r.role != FamilyRole::Sibling && r.role != FamilyRole::Child) return candidates;
  bool skip_reading = false;
  if (customs.birth_order) {
    // A match by birth order has already settled the reading, so the shared reading is not tried
    // on top of it. The generation step below still runs on what is left.
    skip_reading = narrow_by_birth_order(candidates, rules, r);
    if (!skip_reading) notes.insert(FamilyNote::NoBirthOrderName);
  }
  const std::optional<std::string> reference = reference_reading(data, r);
  if (customs.reading && !skip_reading && !narrow_by_reading(candidates, reference)) {
    notes.insert(FamilyNote::NoReadingMatch);
  }
  // Unlike the reading step, this one is passed over without a note when there is no reference.
  if (customs.generation != GenerationRule::Off && reference &&
      !narrow_by_generation(candidates, customs.generation, *reference)) {
    notes.insert(FamilyNote::NoGenerationMatch);
  }
  return candidates;
}

}  // namespace vorin
