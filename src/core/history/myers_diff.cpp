/*
 * Trims what two token ranges share at their ends, looks for a point in the rest where a shortest
 * edit path can be cut, and recurses on both sides of that point. Entries are appended to one
 * output list strictly left to right, so the order of the calls in each step is the order of the
 * script. The two search arrays belong to the builder and are refilled by each search, which has
 * returned its point by value before any recursion starts. A range with one side empty, or with no
 * common token, ends the recursion.
 */
#include "core/history/myers_diff.hpp"

#include <cstddef>
#include <optional>

namespace vorin {

namespace {

using Tokens = std::span<const std::uint32_t>;

struct Split {
  std::ptrdiff_t x;
  std::ptrdiff_t y;
};

class ScriptBuilder {
 public:
  ScriptBuilder(Tokens a, Tokens b) : a_(a), b_(b) {}

  std::vector<EditEntry> run() {
    compare(0, a_.size(), 0, b_.size());
    // Moves the list out, so a builder serves one run.
    return std::move(out_);
  }

 private:
  void equal(std::size_t i, std::size_t j) {
    // Indices count from the start of the whole sequences, since ranges are passed down as
    // absolute bounds; they must fit in 32 bits.
    out_.push_back({EditKind::Equal, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)});
  }
  void remove(std::size_t i) { out_.push_back({EditKind::Delete, static_cast<std::uint32_t>(i), 0}); }
  void insert(std::size_t j) { out_.push_back({EditKind::Insert, 0, static_cast<std::uint32_t>(j)}); }

  // Compares a[a_lo, a_hi) with b[b_lo, b_hi), appending the entries in order.
  void compare(std::size_t a_lo, std::size_t a_hi, std::size_t b_lo, std::size_t b_hi) {
    while (a_lo < a_hi && b_lo < b_hi && a_[a_lo] == b_[b_lo]) equal(a_lo++, b_lo++);
    std::size_t shared_end = 0;
    // Measured against the already advanced lower bounds, so no token is matched twice: [7]
    // against [7, 7] pairs the first 7, finds no shared end and inserts index 1.
    while (a_hi - shared_end > a_lo && b_hi - shared_end > b_lo &&
           a_[a_hi - shared_end - 1] == b_[b_hi - shared_end - 1]) {
      ++shared_end;
    }
    const std::size_t a_mid = a_hi - shared_end;
    const std::size_t b_mid = b_hi - shared_end;
    if (a_lo == a_mid) {
      for (std::size_t j = b_lo; j < b_mid; ++j) insert(j);
    } else if (b_lo == b_mid) {
      for (std::size_t i = a_lo; i < a_mid; ++i) remove(i);
    } else if (const auto split = middle_split(a_lo, a_mid, b_lo, b_mid)) {
      compare(a_lo, a_lo + split->x, b_lo, b_lo + split->y);
      compare(a_lo + split->x, a_mid, b_lo + split->y, b_mid);
    } else {
      // With no common token nothing can be kept, so removing one side and inserting the other is
      // already shortest.
      for (std::size_t i = a_lo; i < a_mid; ++i) remove(i);
      for (std::size_t j = b_lo; j < b_mid; ++j) insert(j);
    }
    // The shared end was measured first but is appended last, to keep the entries in order.
    for (std::size_t k = 0; k < shared_end; ++k) equal(a_mid + k, b_mid + k);
  }

  // A point on a shortest path where the forward and the backward searches
  // meet, relative to (a_lo, b_lo); none when the two ranges share no token.
  // Both sides are non-empty and differ in their first and last tokens, so
  // the path needs at least two edits and either half is shorter than it.
  std::optional<Split> middle_split(std::size_t a_lo, std::size_t a_hi, std::size_t b_lo, std::size_t b_hi) {
    const auto n = static_cast<std::ptrdiff_t>(a_hi - a_lo);
    const auto m = static_cast<std::ptrdiff_t>(b_hi - b_lo);
    const std::ptrdiff_t max_d = (n + m + 1) / 2;
    const std::ptrdiff_t offset = max_d + 1;
    // Diagonals run from -(max_d - 1) to max_d - 1, and the step reads one neighbour on each side;
    // the extra cells keep those reads inside the array.
    const auto length = static_cast<std::size_t>(2 * max_d + 3);
    forward_.assign(length, -1);
    backward_.assign(length, -1);
    // Seeds the d = 0 round, which reads its right neighbour and so starts at x = 0. Elsewhere -1
    // marks a diagonal not reached yet.
    forward_[offset + 1] = 0;
    backward_[offset + 1] = 0;
    const std::ptrdiff_t delta = n - m;
    // The length of a shortest path has the parity of delta. An odd one is met in the forward pass
    // (d forward edits, d - 1 backward), an even one in the backward pass (d each).
    const bool odd = (delta & 1) != 0;
    const auto a = [&](std::ptrdiff_t i) { return a_[a_lo + static_cast<std::size_t>(i)]; };
    const auto b = [&](std::ptrdiff_t j) { return b_[b_lo + static_cast<std::size_t>(j)]; };
    // Diagonals that ran off the grid are skipped from then on.
    std::ptrdiff_t f_start = 0, f_end = 0, b_start = 0, b_end = 0;
    for (std::ptrdiff_t d = 0; d < max_d; ++d) {
      for (std::ptrdiff_t k = -d + f_start; k <= d - f_end; k += 2) {
        const std::ptrdiff_t at = offset + k;
        // Takes the neighbour that got further: from k + 1 an insertion keeps x, from k - 1 a
        // deletion adds one to it.
        std::ptrdiff_t x = (k == -d || (k != d && forward_[at - 1] < forward_[at + 1])) ? forward_[at + 1]
                                                                                          : forward_[at - 1] + 1;
        std::ptrdiff_t y = x - k;
        while (x < n && y < m && a(x) == b(y)) ++x, ++y;
        forward_[at] = x;
        if (x > n) {
          f_end += 2;
        } else if (y > m) {
          f_start += 2;
        } else if (odd) {
          // The same diagonal as the backward search numbers it. It can lie outside the array when
          // the lengths differ much: n = 6, m = 1, k = -1 gives 5 + 5 + 1 = 11 for a length of 11.
          const std::ptrdiff_t other = offset + delta - k;
          if (other >= 0 && other < static_cast<std::ptrdiff_t>(length) && backward_[other] != -1 &&
              x >= n - backward_[other]) {
            return Split{x, y};
          }
        }
      }
      for (std::ptrdiff_t k = -d + b_start; k <= d - b_end; k += 2) {
        const std::ptrdiff_t at = offset + k;
        std::ptrdiff_t x = (k == -d || (k != d && backward_[at - 1] < backward_[at + 1])) ? backward_[at + 1]
                                                                                            : backward_[at - 1] + 1;
        std::ptrdiff_t y = x - k;
        while (x < n && y < m && a(n - x - 1) == b(m - y - 1)) ++x, ++y;
        // Counted from the end of the range, so the matching forward position is n - x.
        backward_[at] = x;
        if (x > n) {
          b_end += 2;
        } else if (y > m) {
          b_start += 2;
        } else if (!odd) {
          const std::ptrdiff_t other = offset + delta - k;
          if (other >= 0 && other < static_cast<std::ptrdiff_t>(length) && forward_[other] != -1) {
            const std::ptrdiff_t fx = forward_[other];
            // The split is the forward point here too. For [1, 2] against [2, 3], d = 1 and k = -1
            // give x = 1, and the forward search stands at fx = 2 on diagonal 1, so fy = 1: the
            // halves are [1, 2] with [2], and nothing with [3].
            const std::ptrdiff_t fy = fx - (delta - k);
            if (fx >= n - x) return Split{fx, fy};
          }
        }
      }
    }
    return std::nullopt;
  }

  Tokens a_;
  Tokens b_;
  std::vector<EditEntry> out_;
  std::vector<std::ptrdiff_t> forward_;
  std::vector<std::ptrdiff_t> backward_;
};

}  // namespace

std::vector<EditEntry> myers_edit_script(Tokens old_tokens, Tokens new_tokens) {
  return ScriptBuilder(old_tokens, new_tokens).run();
}

}  // namespace vorin
