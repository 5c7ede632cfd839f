#pragma once
// ByteAutomaton: an Aho-Corasick automaton over bytes in which the ASCII
// letters match either case (folded when built and when scanning) and every
// other byte matches only itself. The search reports every occurrence of
// every pattern, overlapping ones and those inside longer ones included.
//
// The automaton is a complete table of transitions over byte classes (the
// distinct folded bytes of the patterns, and one class for all others), so a
// scan is one table step per byte; each node keeps one list of the patterns
// that end there, its own and those of its suffix nodes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

struct ByteMatch {
  std::size_t start = 0;  // byte offsets, end exclusive
  std::size_t end = 0;
  std::uint32_t pattern = 0;  // index in the list the automaton was built from
  bool operator==(const ByteMatch&) const = default;
};

struct ByteAutomaton {
  std::uint8_t class_of[256] = {};
  std::uint32_t class_count = 0;
  // Entry (state * class_count + class): the next state times class_count.
  std::vector<std::uint32_t> next;
  // Beside each entry of `next`: 1 when its state ends at least one pattern.
  std::vector<std::uint8_t> next_ends;
  std::vector<std::uint32_t> output_start;  // per state, into `outputs`; one extra at the end
  std::vector<std::uint32_t> outputs;       // pattern indexes
  std::vector<std::uint32_t> pattern_length;
};

// The automaton of the texts, numbered in list order. Empty texts end nothing.
ByteAutomaton build_byte_automaton(const std::vector<std::string>& texts);

// Calls `found(ByteMatch)` for every occurrence, in order of their ends.
template <class Found>
void byte_automaton_scan(const ByteAutomaton& automaton, std::string_view text, Found&& found) {
  const std::uint32_t* next = automaton.next.data();
  const std::uint8_t* next_ends = automaton.next_ends.data();
  const std::uint8_t* class_of = automaton.class_of;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::uint32_t state = 0;
  std::size_t i = 0;
  while (i < size) {
    // The tight loop runs until a state that ends a pattern; the flag is read
    // beside the step, off the chain of states.
    bool ends = false;
    do {
      const std::size_t at = state + class_of[bytes[i++]];
      state = next[at];
      ends = next_ends[at] != 0;
    } while (!ends && i < size);
    if (!ends) break;
    const std::uint32_t node = state / automaton.class_count;
    for (std::uint32_t k = automaton.output_start[node]; k < automaton.output_start[node + 1]; ++k) {
      const std::uint32_t pattern = automaton.outputs[k];
      found(ByteMatch{i - automaton.pattern_length[pattern], i, pattern});
    }
  }
}

}  // namespace vorin
