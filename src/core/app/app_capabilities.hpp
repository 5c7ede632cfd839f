/*
 * Plain records for the front end, nested from the capabilities through an optional preview down
 * to its texts. Each `json_form` ties JSON field names to members, so a new member needs an entry
 * there to be part of the form.
 */
#pragma once
// What the running program offers the front end.

#include <optional>
#include <string>

#include "platform/json/json_form.hpp"

namespace vorin {

struct SyncPreviewCopy {
  std::string pill;
  std::string off;
  std::string account;
};

constexpr auto json_form(JsonFormOf<SyncPreviewCopy>) {
  return json_record("SyncPreviewCopy", json_field("pill", &SyncPreviewCopy::pill),
                     json_field("off", &SyncPreviewCopy::off), json_field("account", &SyncPreviewCopy::account));
}

// `en` and `id` are two sets of the same texts; `id` is no identifier here.
struct SyncPreview {
  bool ready = false;
  SyncPreviewCopy en;
  SyncPreviewCopy id;
};

constexpr auto json_form(JsonFormOf<SyncPreview>) {
  return json_record("SyncPreview", json_field("ready", &SyncPreview::ready), json_field("en", &SyncPreview::en),
                     json_field("id", &SyncPreview::id));
}

struct AppCapabilities {
  bool sync = false;
  std::optional<SyncPreview> preview;
};

// An absent `preview` is left out of the object, so the default value carries `sync` alone.
constexpr auto json_form(JsonFormOf<AppCapabilities>) {
  return json_record("AppCapabilities", json_field("sync", &AppCapabilities::sync),
                     json_field("preview", &AppCapabilities::preview).omit_when_absent());
}

// This program offers no synced-folder service: `sync` false, no preview.
inline AppCapabilities app_capabilities() { return {}; }

}  // namespace vorin
