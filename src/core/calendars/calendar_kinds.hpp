#pragma once
// What each world calendar is called by the platform and which era codes it
// lists, in table order.

#include <string_view>
#include <vector>

#include "core/calendars/calendar_config.hpp"

namespace vorin {

bool is_world_calendar(CalendarSystem system);
bool is_cycle_calendar(CalendarSystem system);
std::string_view cldr_calendar_id(CalendarSystem system);
const std::vector<std::string_view>& world_era_codes(CalendarSystem system);

}  // namespace vorin
