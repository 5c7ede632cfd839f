#pragma once
// One row of the writing-statistics log: a document's change of words and
// characters in one minute.

#include <cstdint>
#include <string>

#include "platform/time/rfc3339.hpp"

namespace vorin {

struct StatsRow {
  std::string doc_id;
  DateTime ts;  // the start of the minute, with the writing device's offset
  std::int64_t delta_words = 0;
  std::int64_t delta_chars = 0;
  bool operator==(const StatsRow&) const = default;
};

// By time (as instants), then by document id.
bool stats_row_less(const StatsRow& a, const StatsRow& b);

}  // namespace vorin
