#pragma once
// The records the history answers with: its status, the documents a version
// differs in, the result of a restore, and the news of a new version.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_form.hpp"
#include "core/events/project_event_kind.hpp"
#include "core/binder/binder_records.hpp"
#include "core/documents/body_counts.hpp"
#include "core/history/version_record.hpp"

namespace vorin {

// Where the repository lies: the project's own ".git", or this device's data folder.
enum class HistoryLocation { Project, Device };

constexpr auto json_form(JsonFormOf<HistoryLocation>) {
  return json_enum<HistoryLocation>("project", "device");
}

struct TroubleSyncPaused {
  bool operator==(const TroubleSyncPaused&) const = default;
};

struct TroubleFolderUnopenable {
  std::optional<std::string> folder;
  bool operator==(const TroubleFolderUnopenable&) const = default;
};

constexpr auto json_form(JsonFormOf<TroubleFolderUnopenable>) {
  return json_record("HistoryTrouble::FolderUnopenable", json_field("folder", &TroubleFolderUnopenable::folder));
}

struct TroubleStore {
  bool operator==(const TroubleStore&) const = default;
};

using HistoryTrouble = std::variant<TroubleSyncPaused, TroubleFolderUnopenable, TroubleStore>;

constexpr auto json_form(JsonFormOf<HistoryTrouble>) {
  return json_tagged<HistoryTrouble>("HistoryTrouble", "sync_paused", "folder_unopenable", "store");
}

// The last history error (or notice) of a project, as its status shows it.
struct HistoryErrorRecord {
  std::string text;
  std::optional<HistoryTrouble> trouble;  // none for a notice (a file left out of the versions)
};

struct HistoryStatus {
  bool enabled = false;
  std::optional<HistoryLocation> location;
  std::optional<std::string> git_dir;
  bool pending = false;
  std::optional<Version> last;
  std::optional<std::string> error;
  std::optional<HistoryTrouble> trouble;
  bool operator==(const HistoryStatus&) const = default;
};

constexpr auto json_form(JsonFormOf<HistoryStatus>) {
  return json_record("HistoryStatus", json_field("enabled", &HistoryStatus::enabled),
                     json_field("location", &HistoryStatus::location), json_field("git_dir", &HistoryStatus::git_dir),
                     json_field("pending", &HistoryStatus::pending), json_field("last", &HistoryStatus::last),
                     json_field("error", &HistoryStatus::error),
                     json_field("trouble", &HistoryStatus::trouble).omit_when_absent());
}

// One document that differs between a version and the project now.
struct VersionDoc {
  std::string id;
  std::string title;
  std::string path;
  std::optional<Counts> then;
  std::optional<Counts> now;
  bool operator==(const VersionDoc&) const = default;
};

constexpr auto json_form(JsonFormOf<VersionDoc>) {
  return json_record("VersionDoc", json_field("id", &VersionDoc::id), json_field("title", &VersionDoc::title),
                     json_field("path", &VersionDoc::path), json_field("then", &VersionDoc::then),
                     json_field("now", &VersionDoc::now));
}

struct RestoreResult {
  std::optional<Version> checkpoint;
  std::optional<Version> version;
  std::vector<DocChange> changed;
  BinderTree tree;
  bool operator==(const RestoreResult&) const = default;
};

constexpr auto json_form(JsonFormOf<RestoreResult>) {
  return json_record("RestoreResult", json_field("checkpoint", &RestoreResult::checkpoint),
                     json_field("version", &RestoreResult::version), json_field("changed", &RestoreResult::changed),
                     json_field("tree", &RestoreResult::tree));
}

// The payload of "vorin://committed": the new version and the documents it changed.
struct Committed {
  Version version;
  std::vector<std::string> docs;
  bool operator==(const Committed&) const = default;
};

constexpr auto json_form(JsonFormOf<Committed>) {
  return json_record("Committed", json_field("version", &Committed::version), json_field("docs", &Committed::docs));
}

// "vorin://committed": the version just made.
template <>
struct ProjectEventPayload<ProjectEventKind::Committed> {
  using type = Committed;
};

}  // namespace vorin
