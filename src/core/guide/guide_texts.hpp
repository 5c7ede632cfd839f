#pragma once
// The guide's texts, part of the program: its title and four chapters of lessons. Each lesson
// begins with "# " and its title on the first line; the rest is its body.

#include <span>
#include <string_view>

#include "core/guide/guide_project.hpp"

namespace vorin {

struct GuideChapter {
  std::string_view title;
  std::span<const std::string_view> lessons;
};

std::string_view guide_title(GuideLanguage language);
std::span<const GuideChapter> guide_chapters(GuideLanguage language);

}  // namespace vorin
