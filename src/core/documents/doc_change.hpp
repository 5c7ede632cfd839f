#pragma once
// DocChange: the record of one document an operation rewrote, with its new
// body hash and counts.

#include <string>

#include "base/json_form.hpp"
#include "core/documents/body_counts.hpp"

namespace vorin {

struct DocChange {
  std::string id;
  std::string hash;
  Counts counts;
  bool operator==(const DocChange&) const = default;
};

constexpr auto json_form(JsonFormOf<DocChange>) {
  return json_record("DocChange", json_field("id", &DocChange::id), json_field("hash", &DocChange::hash),
                     json_field("counts", &DocChange::counts));
}

}  // namespace vorin
