// The crash log as bug reports read it: the recent lines of the record form, nothing else.

#include "core/app/crash_log_reader.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_folder.hpp"

namespace vorin {
namespace {

using CrashLogFolder = testing_support::TempFolderTest;

TEST(CrashLogReader, KeepsValidRecentLines) {
  const std::string good = "ts=1 version=0.1.0 at=src/a.cpp:1:2 kind=other";
  EXPECT_EQ(parse_crash_lines(good + "\n"), good);
  EXPECT_EQ(parse_crash_lines("  " + good + "\r\n"), good);
  EXPECT_EQ(parse_crash_lines("noise\n" + good + "\nts=2 version=1 at=src/with space.cpp:1:2 kind=other\n"), good);
  EXPECT_EQ(parse_crash_lines(good + good + "\n"), std::nullopt);  // glued lines
  EXPECT_EQ(parse_crash_lines("ts=1 version=1 at=lib/a.cpp:1:2 kind=other\n"), std::nullopt);
  EXPECT_EQ(parse_crash_lines("ts=1 version=1 at=<unknown>:0:0 kind=weird\n"), std::nullopt);
  EXPECT_EQ(parse_crash_lines(""), std::nullopt);

  std::string many;
  std::vector<std::string> all;
  for (int i = 0; i < 200; ++i) {
    const std::string line = "ts=" + std::to_string(100000 + i) + " version=0.1.0-beta.1 at=src/x.cpp:1:2 kind=other";
    all.push_back(line);
    many += line + std::string(59 - line.size(), ' ') + "\n";
  }
  const auto recent = parse_crash_lines(many);
  ASSERT_TRUE(recent.has_value());
  EXPECT_LE(recent->size(), kCrashLinesMaxBytes);
  EXPECT_TRUE(recent->ends_with(all.back()));
  EXPECT_GT(recent->size() + all.back().size() + 1, kCrashLinesMaxBytes);
}

TEST_F(CrashLogFolder, ReadsOnlyAWholeTextFile) {
  const std::string good = "ts=7 version=0.1.0 at=src/a.cpp:1:2 kind=other";
  const auto read_with = [&](const std::string& text) {
    std::ofstream(root_ / "crash.log", std::ios::binary) << text;
    return read_crash_log(root_);
  };
  EXPECT_EQ(read_with(good + "\n"), good);
  EXPECT_EQ(read_with("\xff\n" + good), std::nullopt);
  EXPECT_EQ(read_crash_log(root_ / "missing"), std::nullopt);
}

}  // namespace
}  // namespace vorin
