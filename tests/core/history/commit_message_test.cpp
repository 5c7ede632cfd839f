// The commit message of a version: its summary and trailers, and reading the
// trailers back from the last paragraph only.

#include <gtest/gtest.h>

#include "core/history/commit_message.hpp"
#include "platform/unicode/collapse_white_space.hpp"

namespace vorin::test {
namespace {

// Each message is compared byte for byte, so the order of the trailers is part of the format:
// kind, reason, device, words, chars, title, origin. An absent option leaves its trailer out,
// while words and chars are written even when both are 0.
TEST(CommitMessage, SummaryAndTrailersByKind) {
  struct Case {
    std::string name;
    // The cases fill it in the order kind, reason, title, device, origin, counts, which is not the
    // order of the trailers.
    CommitText text;
    std::string message;
  };
  // White space is collapsed before it is written, because a line break inside a value would end
  // its trailer line: the device "my\nlaptop" becomes "my laptop". A title of spaces or an empty
  // origin collapses to nothing and counts as absent.
  const std::vector<Case> cases = {
      {"bare version: three trailers", {VersionKind::Restore, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {3, 14}},
       "Restore\n\nVorin-Kind: restore\nVorin-Words: 3\nVorin-Chars: 14\n"},
      {"checkpoint with a title keeps it only in the trailer",
       {VersionKind::Checkpoint, CheckpointReason::Idle, "Late", "desk", std::nullopt, {1, 2}},
       "Checkpoint (idle)\n\nVorin-Kind: checkpoint\nVorin-Reason: idle\nVorin-Device: desk\nVorin-Words: 1\n"
       "Vorin-Chars: 2\nVorin-Title: Late\n"},
      {"snapshot title collapsed", {VersionKind::Snapshot, std::nullopt, "  Draft   two \t", std::nullopt, std::nullopt, {}},
       "Snapshot: Draft two\n\nVorin-Kind: snapshot\nVorin-Words: 0\nVorin-Chars: 0\nVorin-Title: Draft two\n"},
      {"snapshot of spaces only", {VersionKind::Snapshot, std::nullopt, "   ", std::nullopt, std::nullopt, {}},
       "Snapshot\n\nVorin-Kind: snapshot\nVorin-Words: 0\nVorin-Chars: 0\n"},
      {"resolve ignores its title", {VersionKind::Resolve, std::nullopt, "x", std::nullopt, std::nullopt, {}},
       "Resolve a sync conflict\n\nVorin-Kind: resolve\nVorin-Words: 0\nVorin-Chars: 0\nVorin-Title: x\n"},
      {"apply with origin and a device with a line break",
       {VersionKind::Apply, std::nullopt, "Fix", "my\nlaptop", " assistant\u00a0run ", {5, 6}},
       "Apply: Fix\n\nVorin-Kind: apply\nVorin-Device: my laptop\nVorin-Words: 5\nVorin-Chars: 6\nVorin-Title: Fix\n"
       "Vorin-Origin: assistant run\n"},
      {"replace", {VersionKind::Replace, std::nullopt, std::nullopt, std::nullopt, "", {}},
       "Replace\n\nVorin-Kind: replace\nVorin-Words: 0\nVorin-Chars: 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(write_commit_message(c.text), c.message);
  }
}

// A value starts after the first colon and space, so "Vorin-Title: A: b" gives "A: b". A carriage
// return at the line's end is dropped, and a key with nothing after it stays in the map with an
// empty value.
TEST(CommitMessage, TrailersComeFromTheLastParagraph) {
  struct Case {
    std::string name;
    std::string message;
    std::map<std::string, std::string> trailers;
  };
  const std::vector<Case> cases = {
      {"last paragraph", "Snapshot\n\nVorin-Kind: snapshot\nVorin-Title: A: b\n",
       {{"Vorin-Kind", "snapshot"}, {"Vorin-Title", "A: b"}}},
      {"an earlier paragraph is not read", "Summary\n\nVorin-Kind: snapshot\n\nplain words\n", {}},
      {"trailing blank lines and carriage returns", "S\n\nVorin-Device: \r\nVorin-Kind: apply\r\n\n\n",
       {{"Vorin-Kind", "apply"}, {"Vorin-Device", ""}}},
      {"a later key wins", "S\n\nK: 1\nK: 2\n", {{"K", "2"}}},
      {"a line without colon and space", "S\n\nVorin-Kind:snapshot\n", {}},
      {"not UTF-8", "S\n\nVorin-Kind: apply\xff\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_trailers(c.message), c.trailers);
  }
}

TEST(CommitMessage, CountsAndNames) {
  // A leading plus is accepted. 4294967295 is the largest 32-bit count, and one more is refused
  // instead of wrapping to 0.
  EXPECT_EQ(read_trailer_count("+12"), 12u);
  EXPECT_EQ(read_trailer_count("4294967295"), 4294967295u);
  EXPECT_FALSE(read_trailer_count("4294967296"));
  EXPECT_FALSE(read_trailer_count("-1"));
  EXPECT_FALSE(read_trailer_count("12 "));
  EXPECT_FALSE(read_trailer_count(""));
  // Names are matched with their case: the summary's "Snapshot" is not the trailer's "snapshot".
  EXPECT_EQ(version_kind_named("snapshot"), VersionKind::Snapshot);
  EXPECT_FALSE(version_kind_named("Snapshot"));
  EXPECT_EQ(checkpoint_reason_named("before_research_remove"), CheckpointReason::BeforeResearchRemove);
  // The em space U+2003 counts as white space too, and both ends are trimmed.
  EXPECT_EQ(collapse_white_space(" a \u2003 b\n"), "a b");
}

}  // namespace
}  // namespace vorin::test
