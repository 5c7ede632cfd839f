/*
 * Cuts one flat array of lessons per language into titled chapters and hands them out with the
 * guide's title. The chapters are views into the arrays of guide_lessons.hpp, so no lesson text is
 * copied.
 */
#include "core/guide/guide_texts.hpp"

#include <span>

#include "core/guide/guide_lessons.hpp"

namespace vorin {
namespace {

// Three lessons in each chapter, four in the last.
std::span<const std::string_view> lessons(const std::string_view (&all)[kGuideLessonCount], std::size_t first,
                                          std::size_t count) {
  // subspan checks no bounds: first + count must stay within kGuideLessonCount.
  return std::span<const std::string_view>(all).subspan(first, count);
}

// The slices start at 0, 3, 6 and 9 and cover lessons 0 to 12 without a gap, so inserting a lesson
// shifts what the later chapters show.
const GuideChapter kChaptersEn[] = {
    {"Writing", lessons(kGuideLessonsEn, 0, 3)},
    {"Seeing your book", lessons(kGuideLessonsEn, 3, 3)},
    {"Going back and planning", lessons(kGuideLessonsEn, 6, 3)},
    {"Gathering and sharing", lessons(kGuideLessonsEn, 9, 4)},
};

const GuideChapter kChaptersId[] = {
    {"Menulis", lessons(kGuideLessonsId, 0, 3)},
    {"Melihat bukumu", lessons(kGuideLessonsId, 3, 3)},
    {"Kembali dan merencanakan", lessons(kGuideLessonsId, 6, 3)},
    {"Mengumpulkan dan membagikan", lessons(kGuideLessonsId, 9, 4)},
};

}  // namespace

std::string_view guide_title(GuideLanguage language) {
  return language == GuideLanguage::Indonesian ? "Belajar Vorin" : "Learn Vorin";
}

std::span<const GuideChapter> guide_chapters(GuideLanguage language) {
  if (language == GuideLanguage::Indonesian) return kChaptersId;
  return kChaptersEn;
}

}  // namespace vorin
