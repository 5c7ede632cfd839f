// Any bytes through the strict text reader: as a free value and as a declared
// record. A value that reads must write and read back to the same value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/json/json_io.hpp"

namespace vorin::fuzz {

// Reads the input twice, once as a free JSON value and once straight into Root, and puts what was
// read through a write and a second read in both layouts. Level, Leaf, Quiet and Event exist to be
// parts of Root, so that one record brings together an enum, a variant, maps, a pair, optional
// fields and kept keys. Text that does not read is a normal outcome; a value that comes back
// changed or unreadable aborts.
enum class Level { low, high };
constexpr auto json_form(JsonFormOf<Level>) { return json_enum<Level>("low", "high"); }

struct Leaf {
  std::string name;
  // Holds three states that compare unequal: no outer value, an outer value with an empty inner
  // one, and a number. The round trip has to keep them apart.
  std::optional<std::optional<std::int32_t>> size;
  bool operator==(const Leaf&) const = default;
};
constexpr auto json_form(JsonFormOf<Leaf>) {
  return json_record("Leaf", json_field("name", &Leaf::name), json_field("size", &Leaf::size));
}

// With no members, two of these are always equal, so in an Event only the chosen alternative tells
// it from a Leaf.
struct Quiet {
  bool operator==(const Quiet&) const = default;
};
using Event = std::variant<Quiet, Leaf>;
constexpr auto json_form(JsonFormOf<Event>) { return json_tagged<Event>("Event", "quiet", "leaf"); }

struct Root {
  std::vector<Event> events;
  std::map<std::string, double> weights;
  std::map<Level, std::uint8_t> levels;
  std::optional<Level> level;
  std::pair<std::string, std::uint64_t> pair;
  // Part of the defaulted comparison, so a kept key lost in writing fails the round trip.
  nlohmann::json rest;
  bool operator==(const Root&) const = default;
};
constexpr auto json_form(JsonFormOf<Root>) {
  return json_record("Root", json_field("events", &Root::events), json_field("weights", &Root::weights).or_default(),
                     json_field("levels", &Root::levels).or_default(), json_field("level", &Root::level),
                     json_field("pair", &Root::pair).or_default(), json_kept_keys(&Root::rest));
}

template <class T>
void check_round_trip(const T& value) {
  for (auto layout : {JsonLayout::compact, JsonLayout::pretty}) {
    auto back = read_json_text<T>(to_json_string(value, layout));
    if (!back.ok() || !(back.value() == value)) std::abort();
  }
}

}  // namespace vorin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto value = parse_json_text(text); value.ok()) {
    fuzz::check_round_trip(value.value());
    (void)read_json_value<fuzz::Root>(value.value());
  }
  if (auto root = read_json_text<fuzz::Root>(text); root.ok()) fuzz::check_round_trip(root.value());
  return 0;
}
