#include "core/editing/safety_copy_names.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "core/binder/file_names.hpp"
#include "core/conflicts/conflict_store_names.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {
namespace {

constexpr std::size_t kMaxFileNameBytes = 255;

// The longest names made from the longest stem: a numbered document, its
// conflict and recovery copies with their own numbers, a sync-conflict copy
// of it in the store with its sidecar, each with the suffix of an atomic
// write under way; and the stem of a longer file name is cut the same way.
TEST(SafetyCopyNames, LongestDerivedNamesFit) {
  std::string emoji;
  for (int i = 0; i < 100; ++i) emoji += "\xF0\x9F\x98\x80";
  for (const std::string& title : {std::string(300, 'x'), emoji, "Aux" + emoji}) {
    const std::string stem = file_stem_from_title(title);
    ASSERT_LE(stem.size(), kMaxStemBytes + 1);
    const std::string doc = stem + "-999999.md";
    const std::string id(32, 'k');
    const std::int64_t seconds = std::numeric_limits<std::int64_t>::max();
    const std::string number = "-999999";
    const std::string tmp(kTmpSuffix);
    const std::vector<std::string> names = {
        doc + tmp,
        conflict_copy_base("manuscript/" + doc, id, seconds) + number + ".md" + tmp,
        recovery_copy_base(title, id, seconds) + number + ".md" + tmp,
        stored_copy_name({}, doc, ConflictSource::Syncthing, seconds) + ".json" + tmp,
    };
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      EXPECT_LE(name.size(), kMaxFileNameBytes);
    }
  }
  const std::string long_file = "manuscript/" + std::string(250, 'y') + ".md";
  EXPECT_EQ(conflict_copy_base(long_file, "abcd2345", 1700000000),
            std::string(80, 'y') + ".abcd2345.1700000000.theirs");
}

}  // namespace
}  // namespace vorin
