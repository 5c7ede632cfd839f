#pragma once
// What a permanent delete from the trash answers.

#include <optional>
#include <string>
#include <vector>

#include "core/history/version_record.hpp"
#include "core/binder/binder_records.hpp"
#include "base/json_form.hpp"

namespace vorin {

struct TrashDeleted {
  std::vector<std::string> removed;        // each target, then its descendants depth first
  std::optional<Version> checkpoint;       // the version made just before, if any
  std::vector<std::string> unused_assets;  // assets only the deleted documents used
  std::vector<std::string> kept;           // copies under ".vorin/kept", in the order made
  BinderTree tree;
  bool operator==(const TrashDeleted&) const = default;
};

constexpr auto json_form(JsonFormOf<TrashDeleted>) {
  return json_record("TrashDeleted", json_field("removed", &TrashDeleted::removed),
                     json_field("checkpoint", &TrashDeleted::checkpoint),
                     json_field("unused_assets", &TrashDeleted::unused_assets),
                     json_field("kept", &TrashDeleted::kept), json_field("tree", &TrashDeleted::tree));
}

}  // namespace vorin
