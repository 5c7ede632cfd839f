#pragma once
// TagDef: a label or status as the rest of the program sees it.

#include <optional>
#include <string>

#include "core/values/ink.hpp"
#include "core/project/project_config.hpp"

#include "base/json_form.hpp"

namespace vorin {

struct TagDef {
  std::string id;
  std::optional<std::string> name;  // none when blank
  Ink color = Ink::Nezumi;
  bool operator==(const TagDef&) const = default;
};

enum class TagList { Labels, Statuses };

// The entry with its ink: its own `color` when that names an ink, else
// nezumi; without a `color`, the default of its list for its id.
TagDef tag_def_from_raw(const LenientTag& raw, TagList list);

constexpr auto json_form(JsonFormOf<TagDef>) {
  return json_record("TagDef", json_field("id", &TagDef::id), json_field("name", &TagDef::name),
                     json_field("color", &TagDef::color));
}


}  // namespace vorin
