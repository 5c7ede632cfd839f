#pragma once
// The stored form of a story instant: the proleptic Gregorian text that files
// and command results hold (1850, 1850-06, 1850-06-01T14:05, ~era:1850,
// 1850-06-01/year), and the sort key kept beside scene dates.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/calendars/story_instant.hpp"

namespace vorin {

// "not a canonical date: " + the text as given.
Result<StoryInstant> parse_stored_when(std::string_view text);
// The same without the error, for readers that go on to other forms.
std::optional<StoryInstant> read_stored_when(std::string_view text);
std::string format_stored_when(const StoryInstant& instant);
std::optional<std::string> opt_format_stored_when(const std::optional<StoryInstant>& instant);

// The year text of the stored form: four digits from 0 to 9999, "-" and at
// least four digits below, plain digits above.
std::string format_stored_year(std::int64_t year);

}  // namespace vorin
