#pragma once
// Collections as the commands exchange them: a saved, named set of manuscript
// documents, either a hand-made list of ids or a saved query.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "core/values/ink.hpp"
#include "core/search/text_scope.hpp"

namespace vorin {

enum class CollectionKind { Manual, Smart };

constexpr auto json_form(JsonFormOf<CollectionKind>) { return json_enum<CollectionKind>("manual", "smart"); }

// A saved query: an optional text sought in the chosen fields and filters on
// the documents' metadata (keys in ascending order).
struct SmartQuery {
  std::optional<std::string> text;
  bool regex = false;
  bool case_sensitive = false;
  std::vector<TextScope> scope;
  std::map<std::string, std::vector<std::string>> filters;
  bool operator==(const SmartQuery&) const = default;
};

constexpr auto json_form(JsonFormOf<SmartQuery>) {
  return json_record("SmartQuery", json_field("text", &SmartQuery::text), json_field("regex", &SmartQuery::regex),
                     json_field("case", &SmartQuery::case_sensitive), json_field("scope", &SmartQuery::scope),
                     json_field("filters", &SmartQuery::filters));
}

struct Collection {
  std::string id;
  std::string name;
  CollectionKind kind = CollectionKind::Manual;
  Ink color = Ink::Fuji;
  std::vector<std::string> items;
  std::optional<SmartQuery> query;
  bool operator==(const Collection&) const = default;
};

constexpr auto json_form(JsonFormOf<Collection>) {
  return json_record("Collection", json_field("id", &Collection::id), json_field("name", &Collection::name),
                     json_field("kind", &Collection::kind), json_field("color", &Collection::color),
                     json_field("items", &Collection::items), json_field("query", &Collection::query));
}

// The answer of a save: the saved collection's id and every collection after it.
struct CollectionSaved {
  std::string id;
  std::vector<Collection> collections;
  bool operator==(const CollectionSaved&) const = default;
};

constexpr auto json_form(JsonFormOf<CollectionSaved>) {
  return json_record("CollectionSaved", json_field("id", &CollectionSaved::id),
                     json_field("collections", &CollectionSaved::collections));
}

}  // namespace vorin
