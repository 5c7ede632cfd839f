/*
 * Holds the answers of the edit operations and the JSON form of each. A missing change or version
 * is a normal result, not an error: it tells that nothing was written or no version was made. The
 * JSON forms name their fields by hand, so a member added to a record also needs its field there
 * to reach the reader.
 */
#pragma once
// What placing, removing and settling the assistant's suggestions answer.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/json_form.hpp"
#include "core/documents/doc_change.hpp"
#include "core/history/version_record.hpp"

namespace vorin {

// How one suggestion fared when it was to be written into the text.
enum class AiPlaceOutcome { placed, stale, ambiguous, inside_markup, overlap, unsafe_text };

// The names are matched to the enumerators by position, so both lists must keep the same order and
// length.
constexpr auto json_form(JsonFormOf<AiPlaceOutcome>) {
  return json_enum<AiPlaceOutcome>("placed", "stale", "ambiguous", "inside_markup", "overlap", "unsafe_text");
}

struct AiPlacedItem {
  std::uint32_t index = 0;  // in the list of items given
  AiPlaceOutcome outcome = AiPlaceOutcome::placed;
  bool operator==(const AiPlacedItem&) const = default;
};

constexpr auto json_form(JsonFormOf<AiPlacedItem>) {
  return json_record("AiPlacedItem", json_field("index", &AiPlacedItem::index),
                     json_field("outcome", &AiPlacedItem::outcome));
}

// When no item could be placed, items is still filled while change and version stay empty.
struct AiPlaced {
  std::optional<DocChange> change;
  std::optional<Version> version;
  std::vector<AiPlacedItem> items;
  bool operator==(const AiPlaced&) const = default;
};

constexpr auto json_form(JsonFormOf<AiPlaced>) {
  return json_record("AiPlaced", json_field("change", &AiPlaced::change), json_field("version", &AiPlaced::version),
                     json_field("items", &AiPlaced::items));
}

// One version covers the whole write, however many documents are in changes. All fields keep their
// defaults when no document held a note.
struct AiUnmarked {
  std::vector<DocChange> changes;
  std::uint32_t removed = 0;  // the assistant's comments taken out
  std::optional<Version> version;
  bool operator==(const AiUnmarked&) const = default;
};

constexpr auto json_form(JsonFormOf<AiUnmarked>) {
  return json_record("AiUnmarked", json_field("changes", &AiUnmarked::changes),
                     json_field("removed", &AiUnmarked::removed), json_field("version", &AiUnmarked::version));
}

// A plain save that was not accepted as the assistant's fills change and leaves version empty.
struct AiResolved {
  std::optional<DocChange> change;
  std::optional<Version> version;
  bool operator==(const AiResolved&) const = default;
};

constexpr auto json_form(JsonFormOf<AiResolved>) {
  return json_record("AiResolved", json_field("change", &AiResolved::change),
                     json_field("version", &AiResolved::version));
}

}  // namespace vorin
