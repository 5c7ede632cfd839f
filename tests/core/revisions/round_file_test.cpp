// The names and the round file of revision rounds: which folder names are
// rounds, which files are baselines, and how round files read and write.

#include <gtest/gtest.h>

#include "core/revisions/round_file.hpp"

namespace vorin {
namespace {

// Checks the pure text rules beneath revision rounds, with no disk involved: folder name to round
// number, file name to document id, and round file text to its values and back. The parsers answer
// with an empty optional for input they refuse, so each table pairs an input with a value or
// nullopt. The last test feeds the writer's output to the reader, so the two must stay in step.
TEST(RoundFile, FolderNames) {
  // Each number has one spelling: zero, leading zeros, signs and a capital R are refused.
  // 4294967295 is the largest 32-bit value; one more must be refused, not wrapped round to 0.
  const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
      {"r1", 1u},          {"r12", 12u},          {"r4294967295", 4294967295u}, {"r", std::nullopt},
      {"r0", std::nullopt}, {"r01", std::nullopt}, {"r1a", std::nullopt},        {"R1", std::nullopt},
      {"r4294967296", std::nullopt}, {"r-1", std::nullopt}, {"r+1", std::nullopt},
  };
  for (const auto& [name, round] : cases) EXPECT_EQ(round_folder_number(name), round) << name;
  EXPECT_EQ(revision_round_dir(3), ".vorin/revisions/r3");
}

TEST(RoundFile, BaselineNames) {
  // The part before .md must be a valid id: not empty, without spaces or dots, and 65 letters are
  // too many.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"abc.md", "abc"},
      {"a-b_9.md", "a-b_9"},
      {"a b.md", std::nullopt},
      {"notes.txt", std::nullopt},
      {".md", std::nullopt},
      {"abc.sync-conflict-20240501-101500-ABCD123.md", std::nullopt},
      {std::string(65, 'a') + ".md", std::nullopt},
  };
  for (const auto& [name, id] : cases) EXPECT_EQ(revision_file_id(name), id) << name;
}

TEST(RoundFile, Reading) {
  // Unknown keys are ignored, but a missing or repeated one spoils the whole file. Quoted spaces
  // around the start are kept as they are.
  const std::vector<std::pair<std::string, std::optional<StoredRevisionRound>>> cases = {
      {"round: 1\nstarted: 2025-03-04T10:20:30+07:00\ndocs: 2\n",
       StoredRevisionRound{1, "2025-03-04T10:20:30+07:00", 2}},
      {"round: 1\nstarted: 2025-03-04T10:20:30+07:00\ndocs: 2\nextra: yes\n",
       StoredRevisionRound{1, "2025-03-04T10:20:30+07:00", 2}},
      {"round: 1\nstarted: \"  now  \"\ndocs: 0\n", StoredRevisionRound{1, "  now  ", 0}},
      {"round: 1\nstarted: now\n", std::nullopt},
      {"round: 1\nround: 1\nstarted: now\ndocs: 0\n", std::nullopt},
      {"round: one\nstarted: now\ndocs: 0\n", std::nullopt},
      {"round: -1\nstarted: now\ndocs: 0\n", std::nullopt},
      {"round: 4294967296\nstarted: now\ndocs: 0\n", std::nullopt},
      {"round: 1\nstarted: [a]\ndocs: 0\n", std::nullopt},
      {"round: 1\nstarted: \xFF\ndocs: 0\n", std::nullopt},
      {"- round\n", std::nullopt},
      {"round: [\n", std::nullopt},
  };
  for (const auto& [text, stored] : cases) EXPECT_EQ(read_revision_round(text), stored) << text;
}

TEST(RoundFile, WritingWithANumericOffset) {
  EXPECT_EQ(write_revision_round(3, DateTime{1741058430, 500, 7 * 3600}, 2),
            "round: 3\nstarted: 2025-03-04T10:20:30+07:00\ndocs: 2\n");
  // A zero offset is written as +00:00, not as Z.
  EXPECT_EQ(write_revision_round(1, DateTime{1741058430, 0, 0}, 0), "round: 1\nstarted: 2025-03-04T03:20:30+00:00\ndocs: 0\n");
  const auto back = read_revision_round(write_revision_round(7, DateTime{1741058430, 0, -3600}, 9));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->round, 7u);
  EXPECT_EQ(back->docs, 9u);
}

}  // namespace
}  // namespace vorin
