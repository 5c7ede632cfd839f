#pragma once
// The free-text reader of story dates: what a writer types (5 March 1850;
// Sept 3, 44 BC; c. 1200; Shōwa 20; Day 12 14:30), in English or
// Indonesian, read in a calendar after the stored form has been tried.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/calendars/calendar.hpp"
#include "core/calendars/story_instant.hpp"

namespace vorin {

// Lower case, "ō" as "o", "ʻ" and "'" dropped.
std::string fold_era_text(std::string_view text);

// Errors carry the reader's own message ("could not read that date", ...).
Result<StoryInstant> parse_story_date(const Calendar& calendar, std::string_view text, bool lenient);
Result<StoryInstant> parse_story_date_plain(const Calendar& calendar, std::string_view text);
Result<StoryInstant> calendar_parse_default(const Calendar& calendar, std::string_view text);

// Stored form first, then the strict reader; the error is "date: " + the reader's message.
Result<StoryInstant> parse_when_text(const Calendar& calendar, std::string_view text);
// Stored form first, then the lenient reader; nothing on failure.
std::optional<StoryInstant> parse_when_lenient(const Calendar& calendar, std::string_view text);
// The date of a scene without `when`, from its older keys.
std::optional<StoryInstant> read_scene_when(const std::optional<std::string>& story_sort,
                                            const std::optional<std::string>& story_date);

}  // namespace vorin
