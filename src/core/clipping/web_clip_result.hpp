/*
 * Describes the answer of a web clip as one of two records, together with the JSON form of each.
 * The forms are found by overload on the type, so the variant's form builds on those of its
 * records and of the reason.
 */
#pragma once
// What the web-clip commands answer: the page saved (the new research item,
// the listing, the pictures saved and left out), or why it was not.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "base/json_form.hpp"
#include "core/clipping/web_clip_error.hpp"
#include "core/research/research_records.hpp"

namespace vorin {

// The names carry no enumerators beside them, so they must stand in the order of WebClipReason,
// ten for ten.
constexpr auto json_form(JsonFormOf<WebClipReason>) {
  return json_enum<WebClipReason>("bad_url", "offline", "timeout", "tls", "http", "too_large", "unsupported",
                                  "redirect", "no_article", "cancelled");
}

// Both counts stay 0 for a clip without pictures.
struct WebClipSaved {
  ResearchItem item;
  ResearchListing listing;
  std::uint32_t images = 0;
  std::uint32_t images_skipped = 0;
  bool operator==(const WebClipSaved&) const = default;
};

constexpr auto json_form(JsonFormOf<WebClipSaved>) {
  return json_record("WebClipResult::Saved", json_field("item", &WebClipSaved::item),
                     json_field("listing", &WebClipSaved::listing), json_field("images", &WebClipSaved::images),
                     json_field("images_skipped", &WebClipSaved::images_skipped));
}

struct WebClipFailed {
  WebClipReason reason = WebClipReason::bad_url;
  std::optional<std::string> detail;
  bool operator==(const WebClipFailed&) const = default;
};

constexpr auto json_form(JsonFormOf<WebClipFailed>) {
  return json_record("WebClipResult::Failed", json_field("reason", &WebClipFailed::reason),
                     json_field("detail", &WebClipFailed::detail));
}

using WebClipResult = std::variant<WebClipSaved, WebClipFailed>;

// The tags follow the order of the variant's alternatives: "saved" for WebClipSaved, "failed" for
// WebClipFailed.
constexpr auto json_form(JsonFormOf<WebClipResult>) {
  return json_tagged<WebClipResult>("WebClipResult", "saved", "failed");
}

// Turns the internal error into the answer, keeping reason and detail.
inline WebClipResult web_clip_failed(WebClipError error) {
  return WebClipFailed{error.reason, std::move(error.detail)};
}

}  // namespace vorin
