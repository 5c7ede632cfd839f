#pragma once
// The revision rounds as the front end receives them: the listed rounds, the
// marks of a document's text and what ending revising left.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_form.hpp"
#include "core/events/project_event_kind.hpp"
#include "core/history/version_record.hpp"

namespace vorin {

struct RevisionRound {
  std::uint32_t n = 0;
  std::string started;  // RFC 3339, whole seconds, numeric offset
  std::uint32_t docs = 0;
  bool operator==(const RevisionRound&) const = default;
};

constexpr auto json_form(JsonFormOf<RevisionRound>) {
  return json_record("RevisionRound", json_field("n", &RevisionRound::n), json_field("started", &RevisionRound::started),
                     json_field("docs", &RevisionRound::docs));
}

struct RevisionStatus {
  std::vector<RevisionRound> rounds;     // ascending by number
  std::optional<std::uint32_t> current;  // the last round; none while not revising
  // Round folders whose round file is there but does not read as their round,
  // ascending: never listed, never written over, removed when revising ends.
  std::vector<std::uint32_t> unreadable;
  bool operator==(const RevisionStatus&) const = default;
};

constexpr auto json_form(JsonFormOf<RevisionStatus>) {
  return json_record("RevisionStatus", json_field("rounds", &RevisionStatus::rounds),
                     json_field("current", &RevisionStatus::current),
                     json_field("unreadable", &RevisionStatus::unreadable).omit_when_empty());
}

// A changed span of the text, in UTF-16 code units, `to` exclusive.
struct RevisionMark {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::uint32_t round = 0;
  bool operator==(const RevisionMark&) const = default;
};

constexpr auto json_form(JsonFormOf<RevisionMark>) {
  return json_record("RevisionMark", json_field("from", &RevisionMark::from), json_field("to", &RevisionMark::to),
                     json_field("round", &RevisionMark::round));
}

struct RevisionMarks {
  std::string id;
  std::vector<std::uint32_t> rounds;  // the rounds compared, ascending
  std::vector<RevisionMark> marks;    // by position
  bool operator==(const RevisionMarks&) const = default;
};

constexpr auto json_form(JsonFormOf<RevisionMarks>) {
  return json_record("RevisionMarks", json_field("id", &RevisionMarks::id), json_field("rounds", &RevisionMarks::rounds),
                     json_field("marks", &RevisionMarks::marks));
}

struct RevisionEnded {
  std::optional<Version> checkpoint;  // made before the rounds went
  RevisionStatus status;
  bool operator==(const RevisionEnded&) const = default;
};

constexpr auto json_form(JsonFormOf<RevisionEnded>) {
  return json_record("RevisionEnded", json_field("checkpoint", &RevisionEnded::checkpoint),
                     json_field("status", &RevisionEnded::status));
}

// The answer with nothing to show for a document: its id and two empty lists.
inline RevisionMarks new_named_lists(std::string_view id) { return RevisionMarks{std::string(id), {}, {}}; }

// "vorin://revisions-changed": the rounds as they now stand.
template <>
struct ProjectEventPayload<ProjectEventKind::RevisionsChanged> {
  using type = RevisionStatus;
};

}  // namespace vorin
