/*
 * Scans a name's parts or a request's members in their stored order, so the first match wins where
 * several would do. A miss is an empty list, an empty optional, a null pointer or a zero count,
 * not an error.
 */
#include "core/families/family_name_parts.hpp"

#include <algorithm>

namespace vorin {

NameParts family_parts(const GeneratedName& name) {
  NameParts parts;
  for (const auto& p : name.parts) {
    if (p.kind == NamePartKind::Family) parts.push_back(p);
  }
  return parts;
}

std::optional<NamePart> first_given_part(const GeneratedName& name) {
  for (const auto& p : name.parts) {
    // A Single part stands in for a given name; whichever of the two kinds comes first is taken.
    if (p.kind == NamePartKind::Given || p.kind == NamePartKind::Single) return p;
  }
  return std::nullopt;
}

std::optional<NamePart> patronym_part(const GeneratedName& name) {
  for (const auto& p : name.parts) {
    if (p.kind == NamePartKind::Patronym) return p;
  }
  return std::nullopt;
}

std::string primary_culture(const GeneratedName& name) {
  for (const auto& p : name.parts) {
    if (p.kind == NamePartKind::Family) return p.culture;
  }
  if (auto given = first_given_part(name)) return given->culture;
  return name.culture;
}

const FamilyMember* first_member(const FamilyRequest& r, FamilyRole role) {
  for (const auto& m : r.members) {
    // Points into the request's own members, so it must not outlive them.
    if (m.role == role) return &m;
  }
  return nullptr;
}

std::size_t count_members(const FamilyRequest& r, FamilyRole role) {
  return static_cast<std::size_t>(
      std::count_if(r.members.begin(), r.members.end(), [&](const FamilyMember& m) { return m.role == role; }));
}

}  // namespace vorin
