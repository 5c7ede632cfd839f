#pragma once
// Payloads of project events that only this layer defines: a file changed
// outside the program (the rescan's records), and the codex entries whose
// mentions changed.

#include <string>
#include <variant>
#include <vector>

#include "core/values/external_change.hpp"
#include "base/json_form.hpp"

namespace vorin {

// "vorin://mentions-updated": entry ids, ascending, each once.
struct MentionsUpdated {
  std::vector<std::string> entries;
};

constexpr auto json_form(JsonFormOf<MentionsUpdated>) {
  return json_record("MentionsUpdated", json_field("entries", &MentionsUpdated::entries));
}

}  // namespace vorin
