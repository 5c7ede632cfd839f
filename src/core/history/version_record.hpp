/*
 * Each type here stands beside a constexpr json_form overload, chosen by the JsonFormOf tag, which
 * ties its members or enumerators to their JSON names. A Version holds the other types by value,
 * so its form relies on theirs. A member added to a struct enters the defaulted equality by
 * itself, but has to be listed in the json_form as well.
 */
#pragma once
// A version of the project's history as the front end sees it: what made it,
// why, when, and how the project's counts changed with it. The record of one
// document an operation rewrote is the documents' (`DocChange`).

#include <cstdint>
#include <optional>
#include <string>

#include "core/documents/body_counts.hpp"
#include "core/documents/doc_change.hpp"
#include "base/json_form.hpp"

namespace vorin {

// Signed, since a version may hold less than the one before: from 1200 words to 1150, `words` is
// -50.
struct CountsDelta {
  std::int32_t words = 0;
  std::int32_t chars = 0;
  bool operator==(const CountsDelta&) const = default;
};

constexpr auto json_form(JsonFormOf<CountsDelta>) {
  return json_record("CountsDelta", json_field("words", &CountsDelta::words),
                     json_field("chars", &CountsDelta::chars));
}

enum class VersionKind { Checkpoint, Snapshot, Restore, Replace, Resolve, Apply };

constexpr auto json_form(JsonFormOf<VersionKind>) {
  // Only the type and the texts are given, so a text belongs to its enumerator by position:
  // Checkpoint, value 0, is "checkpoint" and Apply, value 5, is "apply". An enumerator put in the
  // middle needs its text at the same place.
  return json_enum<VersionKind>("checkpoint", "snapshot", "restore", "replace", "resolve", "apply");
}

enum class CheckpointReason {
  Idle,
  Interval,
  Blur,
  Close,
  BeforeReplace,
  BeforeRestore,
  BeforeResolve,
  Manual,
  BeforeDelete,
  BeforeRevisionEnd,
  BeforeResearchRemove,
  BeforeApply,
  BeforeSync,
};

constexpr auto json_form(JsonFormOf<CheckpointReason>) {
  return json_enum<CheckpointReason>("idle", "interval", "blur", "close", "before_replace", "before_restore",
                                     "before_resolve", "manual", "before_delete", "before_revision_end",
                                     "before_research_remove", "before_apply", "before_sync");
}

struct Version {
  std::string id;
  VersionKind kind = VersionKind::Checkpoint;
  // Empty when no reason is known, whereas `kind` always has a value.
  std::optional<CheckpointReason> reason;
  std::optional<std::string> title;
  std::string at;  // RFC 3339
  Counts counts;
  CountsDelta delta;
  std::uint32_t files = 0;
  std::optional<std::string> device;
  bool absent = false;
  std::optional<std::string> origin;
  bool operator==(const Version&) const = default;
};

constexpr auto json_form(JsonFormOf<Version>) {
  return json_record("Version", json_field("id", &Version::id), json_field("kind", &Version::kind),
                     json_field("reason", &Version::reason), json_field("title", &Version::title),
                     json_field("at", &Version::at), json_field("counts", &Version::counts),
                     json_field("delta", &Version::delta), json_field("files", &Version::files),
                     json_field("device", &Version::device), json_field("absent", &Version::absent),
                     json_field("origin", &Version::origin));
}

}  // namespace vorin
