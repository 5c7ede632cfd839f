#pragma once
// Word and character counts of a text, a document or a folder.

#include <cstdint>

namespace vorin {

struct Counts {
  uint64_t words = 0;
  uint64_t chars = 0;

  bool operator==(const Counts&) const = default;
};

// JSON form of Counts: declared here, beside the record.

}  // namespace vorin
