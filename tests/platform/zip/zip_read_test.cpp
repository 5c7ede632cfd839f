/*
 * Builds small archives in memory with zip_write and reads single members back by name, checking
 * the bytes or the kind of failure.
 */
#include <gtest/gtest.h>

#include "platform/zip/zip_read.hpp"
#include "platform/zip/zip_write.hpp"

namespace vorin {
namespace {

TEST(ZipRead, MembersByExactName) {
  // Two names differ only in case and two only in folder, so a loose match would return the wrong
  // bytes.
  const std::string archive =
      zip_write({{"data.json", "top"}, {"sub/data.json", "inner"}, {"Data.JSON", "upper", false}}).value();
  EXPECT_EQ(zip_read_member(archive, "data.json", 100).value().bytes, "top");
  EXPECT_EQ(zip_read_member(archive, "sub/data.json", 100).value().bytes, "inner");
  EXPECT_EQ(zip_read_member(archive, "Data.JSON", 100).value().bytes, "upper");
  EXPECT_EQ(zip_read_member(archive, "DATA.json", 100).error(), ZipReadFailure::missing);
  // A folder that is only part of a member's name is not a member.
  EXPECT_EQ(zip_read_member(archive, "sub", 100).error(), ZipReadFailure::missing);
  EXPECT_EQ(zip_read_member("not an archive", "data.json", 100).error(), ZipReadFailure::not_an_archive);
}

// The cap includes its own value and counts unpacked bytes: 1000 passes and 999 fails, although
// the packed data is far smaller.
TEST(ZipRead, CapOnDeclaredSize) {
  const std::string archive = zip_write({{"a", std::string(1000, 'x')}}).value();
  EXPECT_EQ(zip_read_member(archive, "a", 1000).value().bytes.size(), 1000u);
  EXPECT_EQ(zip_read_member(archive, "a", 999).error(), ZipReadFailure::too_large);
}

}  // namespace
}  // namespace vorin
