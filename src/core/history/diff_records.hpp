#pragma once
// The comparison of an older and a newer text as the front end receives it:
// runs that stand in both, only in the newer or only in the older text, with
// the words and characters inserted and deleted.

#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "core/documents/body_counts.hpp"

namespace vorin {

// The unit in which two texts are compared.
enum class DiffGranularity { Word, Char };

constexpr auto json_form(JsonFormOf<DiffGranularity>) { return json_enum<DiffGranularity>("word", "char"); }

enum class DiffOpKind { Equal, Insert, Delete };

constexpr auto json_form(JsonFormOf<DiffOpKind>) { return json_enum<DiffOpKind>("equal", "insert", "delete"); }

struct DiffOp {
  DiffOpKind kind = DiffOpKind::Equal;
  std::string text;  // never empty
  bool operator==(const DiffOp&) const = default;
};

constexpr auto json_form(JsonFormOf<DiffOp>) {
  return json_record("DiffOp", json_field("kind", &DiffOp::kind), json_field("text", &DiffOp::text));
}

struct Diff {
  std::vector<DiffOp> ops;  // in text order
  Counts inserted;
  Counts deleted;
  bool operator==(const Diff&) const = default;
};

constexpr auto json_form(JsonFormOf<Diff>) {
  return json_record("Diff", json_field("ops", &Diff::ops), json_field("inserted", &Diff::inserted),
                     json_field("deleted", &Diff::deleted));
}

}  // namespace vorin
