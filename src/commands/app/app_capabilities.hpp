#pragma once
// What this program offers beside the project commands, as `app_capabilities` answers it.

#include "base/json_form.hpp"

namespace vorin {

// This program offers no sync service.
struct AppCapabilities {
  bool sync = false;
};

constexpr auto json_form(JsonFormOf<AppCapabilities>) {
  return json_record("AppCapabilities", json_field("sync", &AppCapabilities::sync));
}

}  // namespace vorin
