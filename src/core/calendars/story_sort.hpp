#pragma once
// The sort key of a story instant, kept as `story_sort` beside a scene's
// date: the stored form for years after 0, and "0000." with the day count
// shifted by 10^12 (and the minute) for earlier ones.

#include <optional>
#include <string>
#include <string_view>

#include "core/calendars/story_instant.hpp"

namespace vorin {

std::string format_story_sort(const StoryInstant& instant);
// Nothing when the key does not read, or names a day outside the supported range.
std::optional<StoryInstant> parse_story_sort(std::string_view text);
// Orders two sort keys by the instants they name (a plain string order puts
// 12000 before 2024); an unreadable key sorts after every readable one, and
// two unreadable keys by their text.
int compare_story_sort_keys(std::string_view a, std::string_view b);

}  // namespace vorin
