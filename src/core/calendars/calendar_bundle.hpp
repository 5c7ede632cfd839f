#pragma once
// The project's calendars as every timeline command reads them: the label
// language, the primary and secondary calendar from `vorin.yaml`, and the
// warnings about settings that could not be used.

#include <optional>
#include <string>
#include <vector>

#include "core/calendars/calendar.hpp"
#include "core/project/project_config.hpp"

namespace vorin {

struct CalendarBundle {
  Calendar primary;
  std::optional<Calendar> secondary;
  CalendarConfig primary_config;
  std::optional<CalendarConfig> secondary_config;
  std::vector<std::string> warnings;
};

// Indonesian for "id" (any case) and "id-..."; English otherwise.
LabelLang label_lang_of(std::string_view lang);
// The language last given by the timeline, else the project's own.
LabelLang timeline_label_lang(const std::optional<std::string>& timeline_lang, const ProjectConfig& config);
CalendarBundle timeline_calendars_info(const ProjectConfig& config, LabelLang lang);

}  // namespace vorin
