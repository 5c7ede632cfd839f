#pragma once
// The open conflicts of a project as one running instance sees them, and the payload that
// tells the front end that new conflict copies arrived.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/conflicts/conflict_info.hpp"
#include "base/json_form.hpp"
#include "core/events/project_event_kind.hpp"

namespace vorin {

struct ConflictList {
  std::string instance;
  std::uint32_t sequence = 0;
  std::vector<ConflictInfo> conflicts;
  std::optional<bool> incomplete;
  bool operator==(const ConflictList&) const = default;
};

constexpr auto json_form(JsonFormOf<ConflictList>) {
  return json_record("ConflictList", json_field("instance", &ConflictList::instance),
                     json_field("sequence", &ConflictList::sequence),
                     json_field("conflicts", &ConflictList::conflicts),
                     json_field("incomplete", &ConflictList::incomplete).omit_when_absent());
}

struct ConflictArrival {
  ConflictList list;
  std::vector<ConflictInfo> fresh;
  bool operator==(const ConflictArrival&) const = default;
};

constexpr auto json_form(JsonFormOf<ConflictArrival>) {
  return json_record("ConflictArrival", json_field("list", &ConflictArrival::list),
                     json_field("fresh", &ConflictArrival::fresh));
}

// "vorin://conflict-arrival": the list with what just arrived.
template <>
struct ProjectEventPayload<ProjectEventKind::ConflictArrival> {
  using type = ConflictArrival;
};

}  // namespace vorin
