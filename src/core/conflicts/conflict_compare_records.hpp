#pragma once
// What the comparison of one sync conflict answers: both texts with their diff,
// the folder-order view of a conflicted folder file, and the state of a saved
// resolution, with the reason a choice would be refused.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_form.hpp"
#include "core/conflicts/conflict_info.hpp"
#include "core/conflicts/resolve_progress.hpp"
#include "core/history/diff_records.hpp"

namespace vorin {

// Why a conflict choice was refused.
enum class RefusalReason { WrongOpen, Stale, UnsafeTarget, Invalid, Deferred, Retry };
constexpr auto json_form(JsonFormOf<RefusalReason>) {
  return json_enum<RefusalReason>("wrong_open", "stale", "unsafe_target", "invalid", "deferred", "retry");
}

// One child of a conflicted folder: its path, id and display title.
struct Child {
  std::string path;
  std::optional<std::string> id;
  std::optional<std::string> title;
  bool operator==(const Child&) const = default;
  auto operator<=>(const Child&) const = default;
};
constexpr auto json_form(JsonFormOf<Child>) {
  return json_record("Child", json_field("path", &Child::path), json_field("id", &Child::id),
                     json_field("title", &Child::title));
}

enum class ConflictOrderStatus { Found, Missing, Ambiguous };
constexpr auto json_form(JsonFormOf<ConflictOrderStatus>) {
  return json_enum<ConflictOrderStatus>("found", "missing", "ambiguous");
}

struct ConflictOrderEntry {
  std::string id;
  std::uint32_t position = 0;  // its 0-based place in the folder file's `order`
  std::optional<std::string> title;
  ConflictOrderStatus status = ConflictOrderStatus::Missing;
  bool operator==(const ConflictOrderEntry&) const = default;
};
constexpr auto json_form(JsonFormOf<ConflictOrderEntry>) {
  return json_record("ConflictOrderEntry", json_field("id", &ConflictOrderEntry::id),
                     json_field("position", &ConflictOrderEntry::position),
                     json_field("title", &ConflictOrderEntry::title),
                     json_field("status", &ConflictOrderEntry::status));
}

// The order one version of a folder file gives: none (no text), a text that is no
// folder file, or its entries.
struct ConflictOrderMissing {
  bool operator==(const ConflictOrderMissing&) const = default;
};
struct ConflictOrderInvalid {
  bool operator==(const ConflictOrderInvalid&) const = default;
};
struct ConflictOrderEntries {
  std::vector<ConflictOrderEntry> entries;
  bool operator==(const ConflictOrderEntries&) const = default;
};
constexpr auto json_form(JsonFormOf<ConflictOrderEntries>) {
  return json_record("ConflictOrder::Order", json_field("entries", &ConflictOrderEntries::entries));
}
using ConflictOrder = std::variant<ConflictOrderMissing, ConflictOrderInvalid, ConflictOrderEntries>;
constexpr auto json_form(JsonFormOf<ConflictOrder>) {
  return json_tagged<ConflictOrder>("ConflictOrder", "missing", "invalid", "order");
}

struct ConflictFolderCompare {
  ConflictOrder current;  // of the folder file itself
  ConflictOrder saved;    // of the kept copy
  bool metadata_changed = false;
  bool operator==(const ConflictFolderCompare&) const = default;
};
constexpr auto json_form(JsonFormOf<ConflictFolderCompare>) {
  return json_record("ConflictFolderCompare", json_field("current", &ConflictFolderCompare::current),
                     json_field("saved", &ConflictFolderCompare::saved),
                     json_field("metadata_changed", &ConflictFolderCompare::metadata_changed));
}

struct ConflictDetail {
  ConflictInfo info;
  std::optional<std::string> mine;  // null when the target is missing or may not be read
  std::string theirs;
  Diff diff;  // mine compared with theirs
  // The writer's own text from the save that kept this copy (which holds what was on
  // disk then); left out for every other copy.
  std::optional<std::string> kept;
  bool operator==(const ConflictDetail&) const = default;
};
constexpr auto json_form(JsonFormOf<ConflictDetail>) {
  return json_record("ConflictDetail", json_field("info", &ConflictDetail::info),
                     json_field("mine", &ConflictDetail::mine), json_field("theirs", &ConflictDetail::theirs),
                     json_field("diff", &ConflictDetail::diff), json_field("kept", &ConflictDetail::kept).omit_when_absent());
}

struct ConflictCompare {
  std::string instance;
  std::string revision;  // sent back with a choice or a discard
  ConflictDetail detail;
  std::optional<ConflictFolderCompare> folder;
  // Why choosing the kept copy would be refused now; none when it would pass.
  std::optional<RefusalReason> saved_refusal;
  bool cleanup_pending = false;
  bool pending_finishable = false;
  std::optional<Resolution> pending_resolution;
  bool operator==(const ConflictCompare&) const = default;
};
constexpr auto json_form(JsonFormOf<ConflictCompare>) {
  return json_record("ConflictCompare", json_field("instance", &ConflictCompare::instance),
                     json_field("revision", &ConflictCompare::revision),
                     json_field("detail", &ConflictCompare::detail), json_field("folder", &ConflictCompare::folder),
                     json_field("saved_refusal", &ConflictCompare::saved_refusal),
                     json_field("cleanup_pending", &ConflictCompare::cleanup_pending),
                     json_field("pending_finishable", &ConflictCompare::pending_finishable),
                     json_field("pending_resolution", &ConflictCompare::pending_resolution));
}

}  // namespace vorin
