#pragma once
// The records of the research folder as the front end sees them: one item per
// file, the listing, and what adding, creating and removing answer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "core/events/project_event_kind.hpp"
#include "core/history/version_record.hpp"

namespace vorin {

enum class ResearchKind { Note, Pdf, Image, Other };

constexpr auto json_form(JsonFormOf<ResearchKind>) { return json_enum<ResearchKind>("note", "pdf", "image", "other"); }

struct ResearchItem {
  std::string path;  // project-relative, "research/..."
  ResearchKind kind = ResearchKind::Other;
  std::string title;
  std::optional<std::string> id;       // a note's document id
  std::uint32_t bytes = 0;             // saturated at 4294967295
  bool large = false;                  // over 20 MiB
  std::optional<std::string> source;   // a clipped note's address
  std::optional<std::string> fetched;  // when it was clipped
  bool operator==(const ResearchItem&) const = default;
};

constexpr auto json_form(JsonFormOf<ResearchItem>) {
  return json_record("ResearchItem", json_field("path", &ResearchItem::path), json_field("kind", &ResearchItem::kind),
                     json_field("title", &ResearchItem::title), json_field("id", &ResearchItem::id),
                     json_field("bytes", &ResearchItem::bytes), json_field("large", &ResearchItem::large),
                     json_field("source", &ResearchItem::source), json_field("fetched", &ResearchItem::fetched));
}

struct ResearchListing {
  std::vector<ResearchItem> items;
  bool operator==(const ResearchListing&) const = default;
};

constexpr auto json_form(JsonFormOf<ResearchListing>) {
  return json_record("ResearchListing", json_field("items", &ResearchListing::items));
}

enum class ResearchSkipReason { Unsupported, TooLarge, Empty, NotFound, Folder, Unreadable };

constexpr auto json_form(JsonFormOf<ResearchSkipReason>) {
  return json_enum<ResearchSkipReason>("unsupported", "too_large", "empty", "not_found", "folder", "unreadable");
}

struct ResearchSkip {
  std::string name;
  ResearchSkipReason reason = ResearchSkipReason::Unsupported;
  bool operator==(const ResearchSkip&) const = default;
};

constexpr auto json_form(JsonFormOf<ResearchSkip>) {
  return json_record("ResearchSkip", json_field("name", &ResearchSkip::name),
                     json_field("reason", &ResearchSkip::reason));
}

struct ResearchAdded {
  std::vector<ResearchItem> added;
  std::vector<ResearchSkip> skipped;
  ResearchListing listing;
  bool operator==(const ResearchAdded&) const = default;
};

constexpr auto json_form(JsonFormOf<ResearchAdded>) {
  return json_record("ResearchAdded", json_field("added", &ResearchAdded::added),
                     json_field("skipped", &ResearchAdded::skipped), json_field("listing", &ResearchAdded::listing));
}

struct ResearchCreated {
  std::string id;
  ResearchListing listing;
  bool operator==(const ResearchCreated&) const = default;
};

constexpr auto json_form(JsonFormOf<ResearchCreated>) {
  return json_record("ResearchCreated", json_field("id", &ResearchCreated::id),
                     json_field("listing", &ResearchCreated::listing));
}

struct ResearchRemoved {
  std::optional<Version> checkpoint;  // the version made just before, if any
  std::vector<std::string> kept;      // where the file was kept instead of removed (none or one)
  ResearchListing listing;
  bool operator==(const ResearchRemoved&) const = default;
};

constexpr auto json_form(JsonFormOf<ResearchRemoved>) {
  return json_record("ResearchRemoved", json_field("checkpoint", &ResearchRemoved::checkpoint),
                     json_field("kept", &ResearchRemoved::kept), json_field("listing", &ResearchRemoved::listing));
}

// "vorin://research-changed": the research folder as it now stands.
template <>
struct ProjectEventPayload<ProjectEventKind::ResearchChanged> {
  using type = ResearchListing;
};

}  // namespace vorin
