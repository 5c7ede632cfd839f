#pragma once
// A calendar setting as the lines of its `vorin.yaml` block, and the edit
// step that puts them under `calendar` or `secondary_calendar`.

#include <string>
#include <utility>
#include <vector>

#include "core/calendars/calendar_config.hpp"
#include "core/yaml_edit/yaml_block_edit.hpp"

namespace vorin {

// "{ key: value, ... }" on one line.
std::string format_flow_mapping(const std::vector<std::pair<std::string, std::string>>& items);
// The block's lines joined with "\n", without indentation.
std::string write_calendar_block(const CalendarConfig& config);
// The key line with its comment, then the block's lines indented by two
// spaces, merged into the lines the block already has.
YamlBlockStep replace_calendar_block(std::string key, std::string block);

}  // namespace vorin
