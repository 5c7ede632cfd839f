/*
 * Builds an Aho-Corasick automaton that finds many patterns in one pass over a text, ignoring
 * ASCII case. Bytes are first reduced to classes to keep the table narrow, then the patterns form
 * a trie, and a breadth-first walk completes its transitions and outputs. Finally the nodes are
 * renumbered and flattened into plain arrays.
 */
#include "core/codex/byte_automaton.hpp"

#include <algorithm>
#include <deque>

namespace vorin {
namespace {

// Bytes from 0x80 up stay as they are, so UTF-8 sequences match only exactly.
unsigned char fold_ascii(unsigned char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte | 0x20) : byte;
}

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

}  // namespace

ByteAutomaton build_byte_automaton(const std::vector<std::string>& texts) {
  ByteAutomaton a;
  // Classes: 0 for every byte no pattern uses, then one per folded byte in use.
  bool used[256] = {};
  for (const std::string& text : texts)
    for (const char c : text) used[fold_ascii(static_cast<unsigned char>(c))] = true;
  std::uint32_t classes = 1;
  std::uint8_t folded_class[256] = {};
  // Folding leaves at most 230 distinct bytes, so with class 0 there are at most 231 classes and
  // the number fits in a byte.
  for (unsigned b = 0; b < 256; ++b)
    if (used[b]) folded_class[b] = static_cast<std::uint8_t>(classes++);
  for (unsigned b = 0; b < 256; ++b) a.class_of[b] = folded_class[fold_ascii(static_cast<unsigned char>(b))];
  a.class_count = classes;

  // The trie, with kNone for missing edges, and each node's own patterns.
  std::vector<std::uint32_t> edges(classes, kNone);
  std::vector<std::vector<std::uint32_t>> own(1);
  a.pattern_length.reserve(texts.size());
  for (std::uint32_t p = 0; p < texts.size(); ++p) {
    const std::string& text = texts[p];
    a.pattern_length.push_back(static_cast<std::uint32_t>(text.size()));
    a.longest_pattern = std::max(a.longest_pattern, static_cast<std::uint32_t>(text.size()));
    // An empty pattern keeps its length entry, so pattern numbers stay aligned, but it is never
    // reported.
    if (text.empty()) continue;
    std::uint32_t node = 0;
    for (const char c : text) {
      const std::uint32_t cls = a.class_of[static_cast<unsigned char>(c)];
      std::uint32_t& edge = edges[node * classes + cls];
      if (edge == kNone) {
        edge = static_cast<std::uint32_t>(own.size());
        own.emplace_back();
        edges.resize(edges.size() + classes, kNone);
      }
      // Read again from the table, since the resize may have moved it and left `edge` dangling.
      node = edges[node * classes + cls];
    }
    own[node].push_back(p);
  }

  // Breadth first: suffix links, the complete transitions and the output lists.
  const std::size_t nodes = own.size();
  std::vector<std::uint32_t> fail(nodes, 0);
  std::vector<std::vector<std::uint32_t>> out(nodes);
  std::deque<std::uint32_t> queue;
  for (std::uint32_t cls = 0; cls < classes; ++cls) {
    std::uint32_t& edge = edges[cls];
    if (edge == kNone) {
      // At the root a missing edge loops back to the root.
      edge = 0;
    } else {
      fail[edge] = 0;
      queue.push_back(edge);
    }
  }
  out[0] = own[0];
  // The nodes are laid out in breadth-first order, so that the shallow ones, where a
  // scan spends most of its steps, share a few cache lines.
  std::vector<std::uint32_t> order{0};
  order.reserve(nodes);
  while (!queue.empty()) {
    const std::uint32_t node = queue.front();
    queue.pop_front();
    order.push_back(node);
    out[node] = own[node];
    // The suffix node is shallower, so its list is already complete. With "she" and "he", the node
    // for "she" reports both.
    out[node].insert(out[node].end(), out[fail[node]].begin(), out[fail[node]].end());
    for (std::uint32_t cls = 0; cls < classes; ++cls) {
      std::uint32_t& edge = edges[node * classes + cls];
      // The suffix node's row was completed earlier in the walk, so one lookup is enough.
      const std::uint32_t via_fail = edges[fail[node] * classes + cls];
      if (edge == kNone) {
        edge = via_fail;
      } else {
        fail[edge] = via_fail;
        queue.push_back(edge);
      }
    }
  }

  std::vector<std::uint32_t> place(nodes);
  for (std::uint32_t rank = 0; rank < order.size(); ++rank) place[order[rank]] = rank;
  a.output_start.reserve(nodes + 1);
  a.next.resize(edges.size());
  a.next_ends.resize(edges.size());
  for (std::uint32_t rank = 0; rank < order.size(); ++rank) {
    const std::uint32_t node = order[rank];
    a.output_start.push_back(static_cast<std::uint32_t>(a.outputs.size()));
    a.outputs.insert(a.outputs.end(), out[node].begin(), out[node].end());
    for (std::uint32_t cls = 0; cls < classes; ++cls) {
      const std::uint32_t target = edges[node * classes + cls];
      // Targets are stored already multiplied by the class count: rank 3 with 4 classes is 12, and
      // a step needs only an addition.
      a.next[rank * classes + cls] = place[target] * classes;
      a.next_ends[rank * classes + cls] = out[target].empty() ? 0 : 1;
    }
  }
  // A closing entry, so the outputs of rank r run from output_start[r] to output_start[r + 1] for
  // the last node too.
  a.output_start.push_back(static_cast<std::uint32_t>(a.outputs.size()));
  return a;
}

}  // namespace vorin
