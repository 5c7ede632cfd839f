/*
 * Finds runs of backticks by exact length: the first search scans the text once and files the
 * start of each run under its length, and later searches use that index.
 */
#include "platform/markdown/backtick_runs.hpp"

#include <algorithm>

namespace vorin {

std::size_t BacktickRuns::run_length(std::size_t at) const {
  std::size_t n = 0;
  while (at + n < text_.size() && text_[at + n] == '`') ++n;
  return n;
}

std::size_t BacktickRuns::find_run(std::size_t from, std::size_t n) {
  if (!indexed_) {
    indexed_ = true;
    for (std::size_t i = text_.find('`'); i != std::string_view::npos; i = text_.find('`', i)) {
      const std::size_t len = run_length(i);
      starts_by_length_[len].push_back(i);
      i += len;
    }
  }
  const auto found = starts_by_length_.find(n);
  if (found == starts_by_length_.end()) return std::string_view::npos;
  const auto& starts = found->second;
  // The scan went from left to right, so the starts are in ascending order, as the binary search
  // needs.
  const auto it = std::lower_bound(starts.begin(), starts.end(), from);
  return it == starts.end() ? std::string_view::npos : *it;
}

}  // namespace vorin
