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
  std::uint32_t longest_pattern = 0;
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

// The texts shorter than this are scanned in one stretch by byte_automaton_scan_unordered.
inline constexpr std::size_t kLaneScanMinBytes = 512;

// Calls `found(ByteMatch)` for every occurrence, as byte_automaton_scan does, in
// no set order: the text is cut into four stretches scanned side by side, so that
// the table step of one stretch runs while another's waits for its load. Each
// stretch is entered the longest pattern's length early, from the first state,
// and reports only the occurrences that end inside it: every occurrence is
// reported once.
template <class Found>
void byte_automaton_scan_unordered(const ByteAutomaton& automaton, std::string_view text, Found&& found) {
  constexpr std::size_t kLanes = 4;
  const std::size_t size = text.size();
  if (size < kLaneScanMinBytes || size / kLanes <= automaton.longest_pattern) {
    byte_automaton_scan(automaton, text, found);
    return;
  }
  const std::uint32_t* next = automaton.next.data();
  const std::uint8_t* next_ends = automaton.next_ends.data();
  const std::uint8_t* class_of = automaton.class_of;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t stretch = size / kLanes;
  std::size_t at[kLanes];     // the next byte to read
  std::size_t end[kLanes];    // the end of the stretch
  std::size_t owned[kLanes];  // occurrences ending past this are the stretch's own
  std::uint32_t state[kLanes] = {};
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    owned[lane] = lane * stretch;
    at[lane] = lane == 0 ? 0 : owned[lane] - automaton.longest_pattern;
    end[lane] = lane + 1 == kLanes ? size : owned[lane] + stretch;
  }
  auto report = [&](std::size_t lane) {
    const std::size_t ends_at = at[lane];
    if (ends_at <= owned[lane]) return;
    const std::uint32_t node = state[lane] / automaton.class_count;
    for (std::uint32_t k = automaton.output_start[node]; k < automaton.output_start[node + 1]; ++k) {
      const std::uint32_t pattern = automaton.outputs[k];
      found(ByteMatch{ends_at - automaton.pattern_length[pattern], ends_at, pattern});
    }
  };
  // Side by side while every stretch has bytes left (the first is the shortest).
  const std::size_t together = end[0] - at[0];
  for (std::size_t step = 0; step < together; ++step) {
    const std::size_t e0 = state[0] + class_of[bytes[at[0]++]];
    const std::size_t e1 = state[1] + class_of[bytes[at[1]++]];
    const std::size_t e2 = state[2] + class_of[bytes[at[2]++]];
    const std::size_t e3 = state[3] + class_of[bytes[at[3]++]];
    state[0] = next[e0];
    state[1] = next[e1];
    state[2] = next[e2];
    state[3] = next[e3];
    if ((next_ends[e0] | next_ends[e1] | next_ends[e2] | next_ends[e3]) == 0) continue;
    if (next_ends[e0]) report(0);
    if (next_ends[e1]) report(1);
    if (next_ends[e2]) report(2);
    if (next_ends[e3]) report(3);
  }
  // Then what the other stretches have left, one at a time.
  for (std::size_t lane = 1; lane < kLanes; ++lane) {
    while (at[lane] < end[lane]) {
      const std::size_t e = state[lane] + class_of[bytes[at[lane]++]];
      state[lane] = next[e];
      if (next_ends[e]) report(lane);
    }
  }
}

}  // namespace vorin
