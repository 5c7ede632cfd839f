#pragma once
// CodexMatcher: the project's mention patterns with their flag words and one
// automaton over all of them. Built whole, never changed; a change of the
// pattern list builds a new one.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/codex/byte_automaton.hpp"
#include "core/codex/codex_pattern.hpp"

namespace vorin {

// What a match of a pattern must satisfy besides its bytes (computed once
// per pattern when the matcher is built).
struct PatternFlags {
  std::optional<char32_t> first_capital;  // auto patterns beginning upper-case: the match begins with it
  bool case_sensitive = false;
  bool boundary_before = false;
  bool boundary_after = false;
  bool enclitics = false;  // ends in a Latin letter: "nya", "lah", ... may follow
  bool operator==(const PatternFlags&) const = default;
};

struct CodexMatcher {
  std::vector<CodexPattern> patterns;
  std::vector<PatternFlags> flags;  // one per pattern, same order
  std::optional<ByteAutomaton> automaton;  // none without patterns
};

PatternFlags pattern_flags(const CodexPattern& pattern);
CodexMatcher build_codex_matcher(std::vector<CodexPattern> patterns);

// The per-match filter: case, first capital, word boundaries and enclitics.
bool accept_match(const CodexMatcher& matcher, std::string_view text, const ByteMatch& match);

// The accepted matches that do not overlap, in text order: at one start the
// pattern first in the list (the longest) wins, and a match overlapping one
// kept before it is dropped.
std::vector<ByteMatch> find_mentions(const CodexMatcher& matcher, std::string_view text);

}  // namespace vorin
