/*
 * Describes one conflict copy and gives it and its enums their JSON form. The listing code fills
 * the record, and the sync-conflict event carries a vector of them. Each enum's strings stand in
 * the order of its enumerators, so a new enumerator needs its string at the same place.
 */
#pragma once
// ConflictInfo: one sync-conflict copy as the conflict commands list it, with
// the plain enums that describe it.

#include <optional>
#include <string>

#include "base/json_form.hpp"
#include "core/events/project_event_kind.hpp"

namespace vorin {

// What the conflicted file is.
enum class ConflictKind { Doc, Folder, Project, Collections, Other };
constexpr auto json_form(JsonFormOf<ConflictKind>) {
  return json_enum<ConflictKind>("doc", "folder", "project", "collections", "other");
}

// Whose naming the copy follows.
enum class ConflictSource { Dropbox, Syncthing, OneDrive, Vorin, VorinSync };
constexpr auto json_form(JsonFormOf<ConflictSource>) {
  return json_enum<ConflictSource>("dropbox", "syncthing", "onedrive", "vorin", "vorin-sync");
}

enum class ConflictOwner { EarlierLocal, Other };
constexpr auto json_form(JsonFormOf<ConflictOwner>) { return json_enum<ConflictOwner>("earlier_local", "other"); }

enum class ConflictCause { Clash, Preserved, FirstSyncLocal, HistoryFallback };
constexpr auto json_form(JsonFormOf<ConflictCause>) {
  return json_enum<ConflictCause>("clash", "preserved", "first_sync_local", "history_fallback");
}

// The optional fields are not all alike in JSON: `owner`, `cause` and `notice_unread` are left out
// when absent, while `doc_id` is not marked so.
struct ConflictInfo {
  std::string id;  // the stored copy's name in the conflict store
  // Empty when the listing cannot tie the copy to a place in the project.
  std::string path;
  // For a conflicted folder file this is the id of the folder.
  std::optional<std::string> doc_id;
  std::string title;
  ConflictKind kind = ConflictKind::Doc;
  ConflictSource source = ConflictSource::Vorin;
  std::string found_at;  // RFC 3339
  std::optional<ConflictOwner> owner;
  std::optional<ConflictCause> cause;
  // The listing sets this to true or clears it; it does not write false, so readers should take an
  // absent value as read.
  std::optional<bool> notice_unread;
  bool operator==(const ConflictInfo&) const = default;
};

constexpr auto json_form(JsonFormOf<ConflictInfo>) {
  return json_record("ConflictInfo", json_field("id", &ConflictInfo::id), json_field("path", &ConflictInfo::path),
                     json_field("doc_id", &ConflictInfo::doc_id), json_field("title", &ConflictInfo::title),
                     json_field("kind", &ConflictInfo::kind), json_field("source", &ConflictInfo::source),
                     json_field("found_at", &ConflictInfo::found_at),
                     json_field("owner", &ConflictInfo::owner).omit_when_absent(),
                     json_field("cause", &ConflictInfo::cause).omit_when_absent(),
                     json_field("notice_unread", &ConflictInfo::notice_unread).omit_when_absent());
}

// "vorin://sync-conflict": the conflicts that just arrived.
template <>
struct ProjectEventPayload<ProjectEventKind::SyncConflict> {
  using type = std::vector<ConflictInfo>;
};

}  // namespace vorin
