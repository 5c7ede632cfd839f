#pragma once
// ProjectConfig: the project file "vorin.yaml" as read into memory.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/counts/targets.hpp"
#include "core/values/plain_value.hpp"

namespace vorin {

// One entry of `labels` or `statuses`: a bare id, or a full entry.
struct LenientTag {
  bool full = false;  // false: a plain tag, written back as the bare text
  std::string id;
  std::optional<std::string> name;
  std::optional<std::string> color;
  PlainMap kept;  // other keys of a full entry

  bool operator==(const LenientTag&) const = default;
};

// Custom field definitions: field key and stored definition, in file order.
using FieldsMap = std::vector<std::pair<std::string, PlainValue>>;

struct ProjectConfig {
  std::uint32_t format = 1;
  std::string id;
  std::string title;
  std::string lang = "en";
  Targets targets;
  std::vector<LenientTag> labels;
  std::vector<LenientTag> statuses;
  PlainMap kept;  // every other key: blocks of other features live here
  std::optional<FieldsMap> fields;

  bool operator==(const ProjectConfig&) const = default;
};

// The configuration of a new project.
ProjectConfig new_project_config(std::string id, std::string title);

}  // namespace vorin
