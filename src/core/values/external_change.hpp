/*
 * Describes what a rescan found as a variant of three plain records, and gives each form its JSON
 * mapping beside the type. Equality is member by member, so two changes are equal when they hold
 * the same alternative with the same fields.
 */
#pragma once
// Change records of a rescan ("vorin://external-change").

#include <string>
#include <variant>

#include "base/json_form.hpp"

namespace vorin {

struct DocModified {
  std::string id;
  std::string hash;  // the new content hash
  bool operator==(const DocModified&) const = default;
};

constexpr auto json_form(JsonFormOf<DocModified>) {
  return json_record("ExternalChange::DocModified", json_field("id", &DocModified::id),
                     json_field("hash", &DocModified::hash));
}

struct DocRemoved {
  std::string id;
  bool operator==(const DocRemoved&) const = default;
};

constexpr auto json_form(JsonFormOf<DocRemoved>) {
  return json_record("ExternalChange::DocRemoved", json_field("id", &DocRemoved::id));
}

// Has no fields, so two of these compare equal.
struct TreeChanged {
  bool operator==(const TreeChanged&) const = default;
};

using ExternalChange = std::variant<DocModified, DocRemoved, TreeChanged>;

// The tags are matched to the variant by position: the first, doc_modified, belongs to
// DocModified. Reorder or extend both lists together.
constexpr auto json_form(JsonFormOf<ExternalChange>) {
  return json_tagged<ExternalChange>("ExternalChange", "doc_modified", "doc_removed", "tree_changed");
}

}  // namespace vorin
