#pragma once
// Sidecar: the record kept beside one stored conflict copy (its name followed
// by ".json"), written pretty-printed without a final line break.

#include <optional>
#include <string>
#include <string_view>

#include "core/conflicts/conflict_info.hpp"
#include "base/result.hpp"
#include "base/json_form.hpp"
#include "platform/json/json_read_error.hpp"

namespace vorin {

struct Sidecar {
  std::string path;  // the original's project-relative path
  ConflictSource source = ConflictSource::Vorin;
  std::string found_at;  // RFC 3339
  std::optional<std::string> id;
  std::optional<std::string> sync_hash;
  std::optional<ConflictOwner> owner;
  std::optional<ConflictCause> cause;
  std::optional<std::string> parent_id;
  std::optional<std::string> identity;
  bool operator==(const Sidecar&) const = default;
};

constexpr auto json_form(JsonFormOf<Sidecar>) {
  return json_record("Sidecar", json_field("path", &Sidecar::path), json_field("source", &Sidecar::source),
                     json_field("found_at", &Sidecar::found_at), json_field("id", &Sidecar::id).omit_when_absent(),
                     json_field("sync_hash", &Sidecar::sync_hash).omit_when_absent(),
                     json_field("owner", &Sidecar::owner).omit_when_absent(),
                     json_field("cause", &Sidecar::cause).omit_when_absent(),
                     json_field("parent_id", &Sidecar::parent_id).omit_when_absent(),
                     json_field("identity", &Sidecar::identity).omit_when_absent());
}

std::string sidecar_text(const Sidecar& sidecar);
// Errors carry " at line {} column {}".
Result<Sidecar, JsonReadError> read_sidecar(std::string_view text);

}  // namespace vorin
