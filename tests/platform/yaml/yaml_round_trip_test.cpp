// What the writer writes reads back as the same value: a seeded generator
// of values over texts that are hard to write as YAML.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_to_json.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace vorin {
namespace {

using nlohmann::json;

// Pieces that texts are glued from.
const std::vector<std::string> kPieces = {
    "", " ", "  ", "\t", "\n", "\n\n", "a", "Bob", "yes", "no", "On", "true", "False", "null", "~", "1990",
    "0044", "-12", "+3", "0x1F", "0o17", "1e5", ".5", ".inf", "-.Inf", ".nan", "3.", "1_000", "1:20",
    ":", ": ", " :", "#", " #", "# ", "-", "- ", "--- ", "...", "?", "? ", ",", "[", "]", "{", "}", "&a", "*a",
    "!", "!!str", "|", ">", "'", "''", "\"", "\\", "%", "@", "`", "=", "<<", "é", "日本語", "😀", "\u00a0",
    "\u2028", "\u0085", "\ufeff", "\r", "\r\n", "\x01", "\x7f", "\x1b", "word", "the quick brown fox",
    "a, b", "x: y", "k: [1, 2]", "{a: b}", "O'Brien", "say \"hi\""};

// All draws go through the one rng_, so within one build a seed names one fixed sequence of values
// and a failing seed can be run again by itself. Adding, removing or reordering a draw changes
// what later draws give for that seed.
class ValueGenerator {
 public:
  explicit ValueGenerator(std::uint64_t seed) : rng_(seed) {}

  std::string text() {
    std::string out;
    const int pieces = pick(0, 6);
    // pick takes in both ends, hence the upper bound of size minus one. Zero pieces give an empty
    // text, which is wanted as a key and as a value.
    for (int i = 0; i < pieces; ++i) out += kPieces[static_cast<std::size_t>(pick(0, static_cast<int>(kPieces.size()) - 1))];
    if (pick(0, 9) == 0) {
      // A long text of words, sometimes with double spaces, for the folded form.
      const int words = pick(10, 40);
      for (int i = 0; i < words; ++i) {
        // Index 6 is "a": starting there skips the empty, blank, tab and line feed pieces at the
        // front of the table, so the text is mostly one long line.
        out += kPieces[static_cast<std::size_t>(pick(6, static_cast<int>(kPieces.size()) - 1))];
        out += pick(0, 7) == 0 ? "  " : " ";
        // A run of 60 to 120 letters without a space, which folding cannot break.
        if (pick(0, 15) == 0) out += std::string(static_cast<std::size_t>(pick(60, 120)), 'x');
      }
    }
    return out;
  }

  json scalar() {
    // Cases 0 to 5 take one draw in ten each, and the default takes 6 to 9, so four scalars in ten
    // are texts.
    switch (pick(0, 9)) {
      case 0: return nullptr;
      case 1: return pick(0, 1) == 1;
      // The shift keeps the sign and spreads the sizes: shifting by 0 leaves a full 64-bit number,
      // shifting by 63 leaves 0 or -1.
      case 2: return static_cast<std::int64_t>(rng_()) >> pick(0, 63);
      // These values lie above the largest int64, so they come back intact only if read as
      // unsigned.
      case 3: return std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(pick(0, 1000));
      case 4: {
        // Dropping 11 of 64 bits leaves 53, which a double holds exactly, and ldexp only moves the
        // exponent.
        const double d = std::ldexp(static_cast<double>(rng_() >> 11), pick(-120, 80)) * (pick(0, 1) ? -1 : 1);
        return d;
      }
      // NaN is left out because it is unequal to itself and would fail the comparison after a
      // correct round trip.
      case 5: return pick(0, 1) ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
      default: return text();
    }
  }

  json value(int depth) {
    // At depth 3 only scalars are made, so recursion ends after at most three nested containers.
    const int kind = depth >= 3 ? 0 : pick(0, 5);
    if (kind <= 3) return scalar();
    if (kind == 4) {
      json list = json::array();
      const int n = pick(0, 4);
      for (int i = 0; i < n; ++i) list.push_back(value(depth + 1));
      return list;
    }
    json map = json::object();
    const int n = pick(0, 4);
    // A key drawn twice overwrites its earlier value, so the mapping can hold fewer than n
    // entries.
    for (int i = 0; i < n; ++i) map[text()] = value(depth + 1);
    return map;
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::mt19937_64 rng_;
};

// ADD_FAILURE does not stop the test. The null returned after it can't equal the caller's expected
// mapping, so the caller's ASSERT_EQ then ends the run and names the seed.
json read_back(const std::string& yaml) {
  auto node = read_yaml(yaml);
  if (!node.ok()) {
    ADD_FAILURE() << node.error().text() << "\n--- text ---\n" << yaml;
    return nullptr;
  }
  auto value = yaml_to_json(*node);
  if (!value.ok()) {
    ADD_FAILURE() << value.error().text() << "\n--- text ---\n" << yaml;
    return nullptr;
  }
  return *value;
}

TEST(YamlRoundTrip, BlockAndFlowFormsReadBackAsTheSameValue) {
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    ValueGenerator gen(seed);
    const std::string key = gen.text();
    const json value = gen.value(0);
    const json expected = json::object({{key, value}});

    const std::string block = yaml_block_entry(key, value);
    const json block_back = read_back(block);
    ASSERT_EQ(block_back, expected) << "seed " << seed << "\n--- block ---\n" << block;

    const std::string flow = yaml_flow_entry(key, value);
    // The first line feed must also be the last character, so the whole entry is one line.
    ASSERT_EQ(flow.find('\n'), flow.size() - 1) << "seed " << seed << ": flow form spans lines\n" << flow;
    const json flow_back = read_back(flow);
    ASSERT_EQ(flow_back, expected) << "seed " << seed << "\n--- flow ---\n" << flow;

    // The second value starts at depth 1 and so nests one level less than the first.
    const json list = json::array({value, gen.value(1)});
    const std::string items = yaml_block_entry(key, list, 2);
    const json items_back = read_back(items);
    ASSERT_EQ(items_back, json::object({{key, list}})) << "seed " << seed << "\n--- indented list ---\n" << items;
  }
}

}  // namespace
}  // namespace vorin
