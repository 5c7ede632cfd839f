#pragma once
// Regular expressions with Unicode classes (PCRE2, UTF + UCP), JIT-compiled
// where the platform allows and bounded by match and depth limits. A compiled
// Regex is immutable and may be shared between threads.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vorin {

struct RegexOptions {
  bool case_insensitive = false;
  // "$" matches only at the very end of the subject, not before a final line break.
  bool dollar_end_only = false;
};

// One capture group of a match: byte offsets into the subject, or unset.
struct RegexGroup {
  std::size_t start = 0;
  std::size_t end = 0;
  bool matched = false;
};

// A successful match: group 0 is the whole match.
struct RegexMatch {
  std::vector<RegexGroup> groups;
  std::size_t start() const { return groups[0].start; }
  std::size_t end() const { return groups[0].end; }
  bool group_matched(std::size_t index) const {
    return index < groups.size() && groups[index].matched;
  }
};

class Regex {
 public:
  // Compiles a pattern; a pattern that does not compile is an `invalid` error.
  static Result<Regex> compile(std::string_view pattern, RegexOptions options = {});

  // Searches `subject` from byte `from`. `^` anchors at the subject start, so
  // callers that anchor at a scan position pass the rest of their text as the
  // subject. No match, a hit limit or a subject that is not valid UTF-8 all
  // give nothing.
  std::optional<RegexMatch> search(std::string_view subject, std::size_t from = 0) const;

  // The same without the UTF-8 check of the subject, for callers that have
  // validated the whole text once (see `utf8_for_matching`) and match pieces
  // of it that start and end on character boundaries.
  std::optional<RegexMatch> search_valid(std::string_view subject, std::size_t from = 0) const;

  // The same on a validated subject, telling a failed match apart from no
  // match: a match that ran into the match or depth limit is `invalid`.
  Result<std::optional<RegexMatch>> search_valid_checked(std::string_view subject, std::size_t from = 0) const;

  std::size_t group_count() const;
  // The number of the group with this name; none when the pattern has no such group.
  std::optional<std::size_t> group_number(std::string_view name) const;

 private:
  struct Compiled;
  std::optional<RegexMatch> run(std::string_view subject, std::size_t from,
                                uint32_t flags) const;
  Result<std::optional<RegexMatch>> run_checked(std::string_view subject, std::size_t from,
                                                uint32_t flags) const;
  explicit Regex(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
  std::shared_ptr<const Compiled> compiled_;
};

// Compiles one of the program's own fixed patterns. Such a pattern that does
// not compile is a programming error: it is logged and the program stops.
Regex fixed_regex(std::string_view pattern, RegexOptions options = {});

// Same length as `bytes`, with every byte that is not part of a valid UTF-8
// sequence replaced by U+001A, so that byte offsets found in the result are
// offsets in `bytes`. Returns nothing when `bytes` is already valid.
std::optional<std::string> utf8_for_matching(std::string_view bytes);

}  // namespace vorin
