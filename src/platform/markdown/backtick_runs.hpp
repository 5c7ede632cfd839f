#pragma once
// Finds closing runs of backticks for code spans. The runs of the text are
// indexed once on first use, so a text full of unmatched runs costs linear
// time, not quadratic.

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorin {

class BacktickRuns {
 public:
  explicit BacktickRuns(std::string_view text) : text_(text) {}

  // Length of the run of backticks at `at`.
  std::size_t run_length(std::size_t at) const;

  // Start of the first run of exactly `n` backticks that starts at or after
  // `from` (a run boundary), or npos.
  std::size_t find_run(std::size_t from, std::size_t n);

 private:
  std::string_view text_;
  bool indexed_ = false;
  std::unordered_map<std::size_t, std::vector<std::size_t>> starts_by_length_;
};

}  // namespace vorin
