#pragma once
// The guide's lesson texts in each language, in the order the chapters hold them.

#include <cstddef>
#include <string_view>

namespace vorin {

inline constexpr std::size_t kGuideLessonCount = 13;

extern const std::string_view kGuideLessonsEn[kGuideLessonCount];
extern const std::string_view kGuideLessonsId[kGuideLessonCount];

}  // namespace vorin
