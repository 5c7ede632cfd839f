/*
 * Checks text comparison at three levels: how a text is cut into tokens, the shortest edit script
 * over sequences of numbers, and the runs of equal, deleted and inserted text made for a reader.
 * Tables of cases pin exact results, while loops with fixed seeds test properties that must hold
 * for any input. The tests of runs rely on joined, which rebuilds either text by leaving out one
 * kind of run. The edit script is measured against a plain table computation of the longest common
 * subsequence.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/counts/count_text.hpp"
#include "core/history/diff_tokens.hpp"
#include "core/history/myers_diff.hpp"
#include "core/history/text_diff.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

constexpr auto W = DiffGranularity::Word;
constexpr auto C = DiffGranularity::Char;
constexpr auto E = DiffOpKind::Equal;
constexpr auto I = DiffOpKind::Insert;
constexpr auto D = DiffOpKind::Delete;

// Leaving out the insertions gives the old text, leaving out the deletions the new one. For "the
// ", -"cat", +"dog", " sat", skipping Insert yields "the cat sat" and skipping Delete "the dog
// sat".
std::string joined(const std::vector<DiffOp>& ops, DiffOpKind skip) {
  std::string text;
  for (const DiffOp& op : ops) {
    if (op.kind != skip) text += op.text;
  }
  return text;
}

TEST(TextDiff, EdgeCases) {
  struct Case {
    const char* name;
    std::string old_text;
    std::string new_text;
    DiffGranularity granularity;
    std::vector<DiffOp> ops;
  };
  // In a changed stretch the deletion comes before the insertion. White space caught between two
  // changes joins both runs, so "big cat" becomes "small dog" in one step, while the equal ", "
  // between two changes keeps them apart. Where a repeated token could be removed at either place,
  // as in "a a b" to "a b", the later one is expected.
  const Case cases[] = {
      {"equal texts", "the same text", "the same text", W, {{E, "the same text"}}},
      {"two empty texts", "", "", W, {}},
      {"empty old text", "", "new words here", W, {{I, "new words here"}}},
      {"empty new text", "old words here", "", C, {{D, "old words here"}}},
      {"one word changed", "the cat sat", "the dog sat", W, {{E, "the "}, {D, "cat"}, {I, "dog"}, {E, " sat"}}},
      {"white space between changes is bridged",
       "the big cat sat",
       "the small dog sat",
       W,
       {{E, "the "}, {D, "big cat"}, {I, "small dog"}, {E, " sat"}}},
      {"deletion at the later place", "a a b", "a b", W, {{E, "a "}, {D, "a "}, {E, "b"}}},
      {"insertion at the later place", "a b", "a a b", W, {{E, "a "}, {I, "a "}, {E, "b"}}},
      {"one ideograph changed", "日本語の本", "日本人の本", W, {{E, "日本"}, {D, "語"}, {I, "人"}, {E, "の本"}}},
      {"contraction is one word", "I don't know", "I do not know", W,
       {{E, "I "}, {D, "don't"}, {I, "do not"}, {E, " know"}}},
      {"line ending is one character", "a\r\nb", "a\nb", C, {{E, "a"}, {D, "\r\n"}, {I, "\n"}, {E, "b"}}},
      {"base letter and mark are one character", "cafe\u0301s", "cafes", C,
       {{E, "caf"}, {D, "e\u0301"}, {I, "e"}, {E, "s"}}},
      {"white space at either end stays equal", " a ", " b ", W, {{E, " "}, {D, "a"}, {I, "b"}, {E, " "}}},
      {"equal text that is not white space stays", "x, y", "z, w", W,
       {{D, "x"}, {I, "z"}, {E, ", "}, {D, "y"}, {I, "w"}}},
  };
  for (const Case& c : cases) {
    const std::vector<DiffOp> ops = diff_texts(c.old_text, c.new_text, c.granularity);
    EXPECT_EQ(ops, c.ops) << c.name;
    // These two also check the table itself: expected runs that didn't add up to the case's own
    // texts would fail here even if diff_texts returned exactly them.
    EXPECT_EQ(joined(ops, I), c.old_text) << c.name;
    EXPECT_EQ(joined(ops, D), c.new_text) << c.name;
  }
}

TEST(TextDiff, WordTokens) {
  struct Case {
    std::string text;
    // The views point into string literals, which live as long as the program, so the table may
    // hold them without owning the text.
    std::vector<std::string_view> tokens;
  };
  // An apostrophe or a single hyphen belongs to a word only with word characters on both sides:
  // "don't" is one token, "don'" is two, and the double hyphen in "roll--fun" splits. A stretch of
  // ordinary white space is one token, but punctuation marks, ideographs and bytes that aren't
  // valid UTF-8 each stand alone.
  const Case cases[] = {
      {"don't well-known", {"don't", " ", "well-known"}},
      {"don' x", {"don", "'", " ", "x"}},
      {"rock\u2019n-roll--fun", {"rock\u2019n-roll", "-", "-", "fun"}},
      {"a  \t\nb", {"a", "  \t\n", "b"}},
      {"end-", {"end", "-"}},
      {"日本x語", {"日", "本", "x", "語"}},
      {"naïve résumé", {"naïve", " ", "résumé"}},
      {"a\u00a0b", {"a", "\u00a0", "b"}},
      {"x\xff\xfey", {"x", "\xff", "\xfe", "y"}},
      {"...!", {".", ".", ".", "!"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(diff_tokens(c.text, W), c.tokens) << c.text;
  }
}

TEST(TextDiff, CharTokens) {
  // Only a carriage return directly followed by a line feed is paired; the lone one after it stays
  // a token of its own.
  EXPECT_EQ(diff_tokens("a\r\n\rb", C), (std::vector<std::string_view>{"a", "\r\n", "\r", "b"}));
  // A combining mark stays with its base letter and a skin tone with its emoji, so an edit can't
  // split what a reader sees as one character. The line ending isn't drawn into the character
  // before it.
  EXPECT_EQ(diff_tokens("e\u0301\r\n\U0001F44D\U0001F3FD", C),
            (std::vector<std::string_view>{"e\u0301", "\r\n", "\U0001F44D\U0001F3FD"}));
}

TEST(TextDiff, CountsComeFromTheRuns) {
  const Diff diff = diff_for_history("the big cat sat", "the small dog sat", W);
  // The space between "big" and "cat" is in both texts but was bridged into the changed runs, so
  // it counts among the characters of both the deleted and the inserted side.
  EXPECT_EQ(diff.deleted, count_text("big cat"));
  EXPECT_EQ(diff.deleted.words, 2u);
  EXPECT_EQ(diff.inserted, count_text("small dog"));

  const Diff same = diff_for_history("words", "words", C);
  EXPECT_EQ(same.inserted, Counts{});
  EXPECT_EQ(same.deleted, Counts{});

  // Pins the exact JSON, including the order of the keys: "inserted" comes before "deleted" in the
  // totals, although the deleting run precedes the inserting one in "ops".
  EXPECT_EQ(to_json_string(diff_for_history("a b", "a c", W)),
            R"({"ops":[{"kind":"equal","text":"a "},{"kind":"delete","text":"b"},{"kind":"insert","text":"c"}],)"
            R"("inserted":{"words":1,"chars":1},"deleted":{"words":1,"chars":1}})");
}

// The length of a longest common subsequence, the slow way.
std::size_t common_length(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  // Row 0 and column 0 stand for an empty prefix and stay zero, so the lookups at i - 1 and j - 1
  // need no special case, even for empty sequences.
  std::vector<std::vector<std::size_t>> table(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // For a = {0, 1} and b = {1, 0}, cells [1][2] and [2][1] each find one match, and [2][2]
      // takes the larger of them, 1.
      table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
    }
  }
  return table[a.size()][b.size()];
}

// Random sequences over small alphabets: the script walks both sequences in
// order, pairs only equal tokens, and is as short as any edit can be.
TEST(TextDiff, EditScriptIsShortestAndValid) {
  // The seed is fixed, so a failing round number names the same sequences on the next run.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    // One to four distinct tokens and lengths from 0 to 29: an alphabet of one makes all tokens
    // equal, and empty sequences come up too.
    const std::uint32_t alphabet = 1 + random() % 4;
    std::vector<std::uint32_t> a(random() % 30);
    std::vector<std::uint32_t> b(random() % 30);
    for (auto& t : a) t = random() % alphabet;
    for (auto& t : b) t = random() % alphabet;
    const std::vector<EditEntry> script = myers_edit_script(a, b);
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t edits = 0;
    // i and j are the next unread positions in a and b. Each entry must name exactly that
    // position, which rules out skipped, repeated and reordered tokens.
    for (const EditEntry& e : script) {
      if (e.kind == EditKind::Equal) {
        ASSERT_EQ(e.old_index, i);
        ASSERT_EQ(e.new_index, j);
        ASSERT_EQ(a[i], b[j]);
        ++i, ++j;
      } else if (e.kind == EditKind::Delete) {
        // The macro evaluates its arguments once, so i is compared first and then moves on by
        // exactly one.
        ASSERT_EQ(e.old_index, i++);
        ++edits;
      } else {
        ASSERT_EQ(e.new_index, j++);
        ++edits;
      }
    }
    // Without these two checks a script that stopped early would pass the walk above.
    ASSERT_EQ(i, a.size());
    ASSERT_EQ(j, b.size());
    // Tokens outside the common subsequence cost one edit each. Lengths 5 and 4 with 3 in common
    // need 5 + 4 - 6 = 3 edits.
    ASSERT_EQ(edits, a.size() + b.size() - 2 * common_length(a, b)) << "round " << round;
  }
}

// Whatever the texts, the runs give back both of them and no run is empty.
TEST(TextDiff, RunsGiveBackBothTexts) {
  // Neighbouring pieces can merge into new tokens: "a", "'", "b" become the single word "a'b", and
  // " " followed by "  " one stretch of white space.
  const char* pieces[] = {"a", "b", " ", "  ", "x-y", "'", "\r\n", "é", "e\u0301", "日", "\n", "don't"};
  std::mt19937 random(11);
  for (int round = 0; round < 500; ++round) {
    std::string old_text;
    std::string new_text;
    for (int k = random() % 12; k > 0; --k) old_text += pieces[random() % std::size(pieces)];
    for (int k = random() % 12; k > 0; --k) new_text += pieces[random() % std::size(pieces)];
    for (const DiffGranularity g : {W, C}) {
      const std::vector<DiffOp> ops = diff_texts(old_text, new_text, g);
      EXPECT_EQ(joined(ops, I), old_text);
      EXPECT_EQ(joined(ops, D), new_text);
      for (const DiffOp& op : ops) EXPECT_FALSE(op.text.empty());
    }
  }
}

// A run that only deletes (or only inserts) never stops before an equal
// token that its own first token equals: it always sits at the later place.
TEST(TextDiff, PureRunsSitAtTheLaterPlace) {
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    std::string old_text;
    std::string new_text;
    // Three letters in texts of at most nine make repeats frequent, and only repeats give a run
    // more than one place to sit.
    for (int k = random() % 10; k > 0; --k) old_text += static_cast<char>('a' + random() % 3);
    for (int k = random() % 10; k > 0; --k) new_text += static_cast<char>('a' + random() % 3);
    const std::vector<DiffOp> ops = diff_texts(old_text, new_text, C);
    // Written as i + 1 < size because size - 1 would wrap around when both texts are empty and
    // there are no runs. A run at the very end has nothing after it to slide past.
    for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
      const bool pure_delete = ops[i].kind == D && ops[i + 1].kind == E;
      // An insertion right after a deletion is half of a replacement and not bound by this rule.
      // The test of i == 0 comes first so that ops[i - 1] is never read before the start.
      const bool pure_insert = ops[i].kind == I && ops[i + 1].kind == E && (i == 0 || ops[i - 1].kind != D);
      if (pure_delete || pure_insert) {
        // Each token is a single byte here, so text[0] is the whole first token. If it equalled
        // the next equal token the run could move one place on: "aab" to "ab" must give =a -a =b,
        // not -a =ab. The lambda spells out the runs only when the check fails.
        EXPECT_NE(ops[i].text[0], ops[i + 1].text[0]) << old_text << " -> " << new_text << [&] {
          std::string all;
          for (const DiffOp& op : ops) all += std::string(op.kind == E ? "=" : op.kind == I ? "+" : "-") + op.text + " ";
          return all;
        }();
      }
    }
  }
}

}  // namespace
}  // namespace vorin
