/*
 * Checks how raw font faces are folded into a sorted list of families, and how the result of a
 * scan is cached. The scans are lambdas with fixed answers, so the installed fonts play no part.
 */
#include "shell/logic/system_fonts.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(SystemFonts, FoldsFacesIntoSortedFamilies) {
  struct Case {
    const char* name;
    std::vector<FontFace> faces;
    std::vector<SystemFont> expected;
  };
  // In the mixed case one of two faces is not monospace, which makes the family false, while both
  // "Mono" faces are and keep it true.
  const std::vector<Case> cases = {
      {"none", {}, {}},
      {"case folded, first spelling kept",
       {{"Noto Sans", false}, {"noto sans", false}},
       {{"Noto Sans", false}}},
      {"monospace only when every face is",
       {{"Mixed", true}, {"Mixed", false}, {"Mono", true}, {"Mono", true}},
       {{"Mixed", false}, {"Mono", true}}},
      {"trimmed; empty, blank and dotted names left out",
       {{"  .Hidden  ", false}, {"   ", false}, {std::nullopt, false}, {" Serif\t", false}},
       {{"Serif", false}}},
      {"sorted by lower-cased name",
       {{"gamma", false}, {"Beta", false}, {"alpha", false}},
       {{"alpha", false}, {"Beta", false}, {"gamma", false}}},
      {"non-ASCII letters fold too",
       {{"\xC3\x89poque", false}, {"\xC3\xA9poque", true}},
       {{"\xC3\x89poque", false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(fold_font_faces(c.faces), c.expected) << c.name;
  EXPECT_EQ(system_fonts_to_json({{"Mono", true}}).dump(), R"([{"family":"Mono","monospace":true}])");
}

TEST(SystemFonts, CacheIsFilledOnceAndNotByAFailure) {
  // No cache object is passed, so the cached list outlives each call. The failing scan has to run
  // first, since after a successful one it would not be called.
  int scans = 0;
  const auto failing = [&]() -> Result<std::vector<FontFace>, std::string> {
    ++scans;
    return std::string("the scan did not finish");
  };
  const auto first = cached_system_fonts(failing);
  ASSERT_FALSE(first.ok());
  EXPECT_EQ(first.error().kind, ErrorKind::Io);
  EXPECT_EQ(first.error().message, "the scan did not finish");
  const auto scan = [&]() -> Result<std::vector<FontFace>, std::string> {
    ++scans;
    return std::vector<FontFace>{{"A", false}};
  };
  EXPECT_EQ(cached_system_fonts(scan).value(), std::vector<SystemFont>({{"A", false}}));
  EXPECT_EQ(cached_system_fonts(scan).value(), std::vector<SystemFont>({{"A", false}}));
  // One failed scan and one successful scan make two; the third call was answered from the cache.
  EXPECT_EQ(scans, 2);
}

}  // namespace
}  // namespace vorin
