#pragma once
// The kinds of project event, and the payload each carries. The feature that
// raises an event declares its payload beside the payload's record:
//
//   template <>
//   struct ProjectEventPayload<ProjectEventKind::ResearchChanged> {
//     using type = ResearchListing;
//   };
//
// ProjectEvent::of writes only that type under that kind, and the front end's
// generated event payloads are read from the same declarations.

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorin {

// In declared order; one per project event name.
enum class ProjectEventKind {
  ExternalChange,
  ProjectReloaded,
  CollectionsChanged,
  Committed,
  SyncConflict,
  ConflictArrival,
  CodexChanged,
  MentionsUpdated,
  AssetsChanged,
  RevisionsChanged,
  ResearchChanged,
  TimelineChanged,
};

inline constexpr std::size_t kProjectEventKindCount = 12;

// `type`: the payload of the kind; void for an event whose payload is null.
template <ProjectEventKind kind>
struct ProjectEventPayload;

// The asset list's own service sends it: whatever records that service writes.
template <>
struct ProjectEventPayload<ProjectEventKind::AssetsChanged> {
  using type = std::vector<nlohmann::json>;
};

template <>
struct ProjectEventPayload<ProjectEventKind::TimelineChanged> {
  using type = void;
};

}  // namespace vorin
