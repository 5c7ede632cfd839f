#pragma once
// Resolving a sync conflict: the target keeps its text ("mine"), takes the kept
// copy's ("theirs") or a merged text. A resolution is prepared (recovery copies of
// any text that would be lost, the text to write in a data twin, the saved
// resolution file) and then worked through three recorded phases, so that an
// interruption at any point is finished by the next choice instead of done twice.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/binder/binder_records.hpp"
#include "core/conflicts/conflict_compare.hpp"
#include "core/conflicts/conflict_list.hpp"
#include "core/history/version_record.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

struct ConflictResolved {
  std::vector<ConflictInfo> conflicts;  // the list afterwards
  std::optional<Version> version;
  std::vector<DocChange> changed;
  BinderTree tree;
  std::optional<std::string> instance;
  std::optional<std::uint32_t> sequence;  // none when 0
  std::optional<bool> wrote_target;
  std::optional<bool> list_incomplete;
  bool operator==(const ConflictResolved&) const = default;
};
constexpr auto json_form(JsonFormOf<ConflictResolved>) {
  return json_record("ConflictResolved", json_field("conflicts", &ConflictResolved::conflicts),
                     json_field("version", &ConflictResolved::version),
                     json_field("changed", &ConflictResolved::changed), json_field("tree", &ConflictResolved::tree),
                     json_field("instance", &ConflictResolved::instance).omit_when_absent(),
                     json_field("sequence", &ConflictResolved::sequence).omit_when_absent(),
                     json_field("wrote_target", &ConflictResolved::wrote_target).omit_when_absent(),
                     json_field("list_incomplete", &ConflictResolved::list_incomplete).omit_when_absent());
}

struct ConflictRefused {
  std::string instance;
  RefusalReason reason = RefusalReason::Stale;
  bool operator==(const ConflictRefused&) const = default;
};
constexpr auto json_form(JsonFormOf<ConflictRefused>) {
  return json_record("ConflictOutcome::Refused", json_field("instance", &ConflictRefused::instance),
                     json_field("reason", &ConflictRefused::reason));
}
struct ConflictApplied {
  ConflictList list;
  ConflictResolved result;
  bool operator==(const ConflictApplied&) const = default;
};
constexpr auto json_form(JsonFormOf<ConflictApplied>) {
  return json_record("ConflictOutcome::Applied", json_field("list", &ConflictApplied::list),
                     json_field("result", &ConflictApplied::result));
}
// Applied, with its clean-up still to do.
struct ConflictCleanupPending {
  ConflictList list;
  ConflictResolved result;
  bool operator==(const ConflictCleanupPending&) const = default;
};
constexpr auto json_form(JsonFormOf<ConflictCleanupPending>) {
  return json_record("ConflictOutcome::CleanupPending", json_field("list", &ConflictCleanupPending::list),
                     json_field("result", &ConflictCleanupPending::result));
}
using ConflictOutcome = std::variant<ConflictRefused, ConflictApplied, ConflictCleanupPending>;
constexpr auto json_form(JsonFormOf<ConflictOutcome>) {
  return json_tagged<ConflictOutcome>("ConflictOutcome", "refused", "applied", "cleanup_pending");
}

// The choice. Without a revision, a conflict compared while the project is open is
// refused; with `prepared_only`, only a prepared resolution of the same kind on the
// same state is finished. Errors are returned as errors (never `refused`).
Result<ConflictOutcome> choose_conflict(OpenProject& project, const std::string& instance, std::string_view id,
                                        const std::optional<std::string>& revision, const Resolution& resolution,
                                        bool prepared_only);

// The choice on a compared state, every failure of the choice itself answered as a refusal
// with its reason.
Result<ConflictOutcome> conflict_choose(OpenProject& project, const std::string& instance, std::string_view id,
                                        const std::string& revision, const Resolution& resolution,
                                        bool prepared_only);

// The choice without a compared state, answered as the resolution it made; a choice that
// the conflict's comparison has to come first answers the stale comparison.
Result<ConflictResolved> conflict_resolve(OpenProject& project, const std::string& instance, std::string_view id,
                                          const Resolution& resolution);

// Keeps `text` in ".vorin/recovery" under `name`, or "<stem>-2<ext>", "-3", ...;
// a file there that already holds the text is reused. Answers its path.
Result<std::string> save_recovery_copy(ProjectFiles& files, std::string_view name, std::string_view text);

// Removes the saved resolution file and its data twin.
Status clear_saved_resolution(ProjectFiles& files, std::string_view id);

// Drops a prepared resolution of `resolution` on the compared state `revision`.
Result<ConflictCompare> conflict_discard(OpenProject& project, const std::string& instance, std::string_view id,
                                         const std::string& revision, const Resolution& resolution);

}  // namespace vorin
