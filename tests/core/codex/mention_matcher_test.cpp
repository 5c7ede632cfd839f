// The mention matcher: patterns made from entries (normalising, macron
// spellings, owners), and what a search over a text finds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/codex/codex_matcher.hpp"
#include "core/codex/doc_mentions.hpp"
#include "core/codex/pattern_map.hpp"
#include "core/codex/pattern_text.hpp"
#include "platform/json/json_io.hpp"
#include "support/shared_case_table.hpp"

namespace vorin {

// Lets googletest print a readable pattern when a comparison fails; the case is shown as its enum
// number. It stands outside the unnamed namespace because googletest finds it by
// argument-dependent lookup, which does not look in there.
void PrintTo(const CodexPattern& p, std::ostream* out) {
  *out << "{" << p.entry_id << ", " << p.text << ", " << static_cast<int>(p.case_) << "}";
}

namespace {

// Builds an entry with just the fields that patterns are made from; the others keep their
// defaults, so link stays on unless a test turns it off.
CodexEntry entry(std::string id, std::string title, std::vector<Alias> aliases = {}) {
  CodexEntry e;
  e.id = std::move(id);
  e.title = std::move(title);
  e.aliases = std::move(aliases);
  return e;
}

Alias alias(std::string text, AliasCase case_ = AliasCase::Auto, bool disabled = false) {
  return Alias{std::move(text), case_, disabled};
}

// The matched texts of a search.
std::vector<std::string> found_texts(const CodexMatcher& matcher, std::string_view text) {
  std::vector<std::string> texts;
  // Match offsets are bytes with an exclusive end, so the length is end minus start.
  for (const ByteMatch& m : find_mentions(matcher, text)) texts.emplace_back(text.substr(m.start, m.end - m.start));
  return texts;
}

TEST(PatternText, Normalising) {
  // Tabs and the no-break space count as white space: runs shrink to one space and both ends are
  // trimmed.
  EXPECT_EQ(normalize_pattern_text(" \tAnna\t Maria\u00A0 "), "Anna Maria");
  // An e followed by a combining acute accent becomes the single code point U+00E9, so both ways
  // of typing the name give one pattern.
  EXPECT_EQ(normalize_pattern_text("Jose\u0301"), "Jos\u00E9");
  EXPECT_EQ(normalize_pattern_text("Ann\u3000\u2003Lee"), "Ann Lee");
  EXPECT_EQ(normalize_pattern_text("   "), "");
}

TEST(PatternText, MacronSpellingsInOrder) {
  // The written spelling comes first, then the one with plain vowels, then the one with long
  // vowels written out, where a long o becomes "ou" and not "oo". The other vowels are doubled, as
  // the third check shows.
  EXPECT_EQ(macron_variants("\u014Csaka"), (std::vector<std::string>{"\u014Csaka", "Osaka", "Ousaka"}));
  EXPECT_EQ(macron_variants("T\u014Dky\u014D"), (std::vector<std::string>{"T\u014Dky\u014D", "Tokyo", "Toukyou"}));
  EXPECT_EQ(macron_variants("R\u0101m\u0113\u012B\u016B"),
            (std::vector<std::string>{"R\u0101m\u0113\u012B\u016B", "Rameiu", "Raameeiiuu"}));
  // Without a macron the three spellings would be equal, so a single one is returned and no
  // duplicates reach the pattern map.
  EXPECT_EQ(macron_variants("Anna"), (std::vector<std::string>{"Anna"}));
}

TEST(PatternText, OwnerOrderIsUtf16) {
  // U+1F600 is written D83D DE00 in UTF-16, so it comes before U+FF21; UTF-8 bytes put it after.
  EXPECT_TRUE(compare_pattern_owner("\U0001F600", "\uFF21") < 0);
  // Shows that plain string comparison gives the opposite answer: the UTF-8 lead bytes are F0 and
  // EF, while the first UTF-16 units are D83D and FF21.
  EXPECT_TRUE(std::string("\U0001F600") > std::string("\uFF21"));
  EXPECT_TRUE(compare_pattern_owner("a", "ab") < 0);
  EXPECT_TRUE(compare_pattern_owner("b", "ab") > 0);
  EXPECT_TRUE(compare_pattern_owner("ab", "ab") == 0);
}

// Compares the whole pattern list, so both the owner of each text and the order are fixed. Longer
// texts come first, and length is not counted in bytes: "Osaka" and "Ōsaka" tie at five units
// although the second takes six bytes in UTF-8. The tie is then settled by the first unit, 004F
// before 014C.
TEST(PatternMap, SourcesRanksAndOwners) {
  struct Case {
    const char* name;
    std::vector<CodexEntry> entries;
    std::vector<CodexPattern> expected;
  };
  CodexEntry unlinked = entry("u", "Hidden");
  unlinked.link = false;
  const Case cases[] = {
      {"an unlinked entry and disabled, one-letter or blank aliases give nothing",
       {unlinked, entry("a", "Anna", {alias("X"), alias("   "), alias("Annie", AliasCase::Auto, true)})},
       {{"a", "Anna", AliasCase::Auto}}},
      {"macron title: all three spellings, longest first, then by UTF-16 units",
       {entry("o", "\u014Csaka")},
       {{"o", "Ousaka", AliasCase::Auto}, {"o", "Osaka", AliasCase::Auto}, {"o", "\u014Csaka", AliasCase::Auto}}},
      {"a shared alias goes to the id first in UTF-16 order",
       {entry("b", "Bob", {alias("Doc")}), entry("a", "Al", {alias("Doc")})},
       {{"b", "Bob", AliasCase::Auto}, {"a", "Doc", AliasCase::Auto}, {"a", "Al", AliasCase::Auto}}},
      {"a title beats an alias whatever the ids",
       {entry("a", "Al", {alias("Doc")}), entry("z", "Doc")},
       {{"z", "Doc", AliasCase::Auto}, {"a", "Al", AliasCase::Auto}}},
      {"the same alias twice in one entry: the stricter case stays",
       {entry("a", "Bo", {alias("Ann", AliasCase::Insensitive), alias("Ann", AliasCase::Sensitive)})},
       {{"a", "Ann", AliasCase::Sensitive}, {"a", "Bo", AliasCase::Auto}}},
      {"an alias written as the title of another entry's macron spelling loses to the written one",
       {entry("a", "Osaka"), entry("b", "\u014Csaka")},
       {{"b", "Ousaka", AliasCase::Auto}, {"a", "Osaka", AliasCase::Auto}, {"b", "\u014Csaka", AliasCase::Auto}}},
      {"decomposed alias becomes composed",
       {entry("j", "Jo", {alias("Jose\u0301")})},
       {{"j", "Jos\u00E9", AliasCase::Auto}, {"j", "Jo", AliasCase::Auto}}},
  };
  for (const Case& c : cases) EXPECT_EQ(build_pattern_map(c.entries), c.expected) << c.name;
}

// Each case goes the whole way from entries through the pattern map and the matcher to the search,
// so normalising, case rules, word boundaries and the choice among overlaps act together.
TEST(MentionMatcher, WhatASearchFinds) {
  struct Case {
    const char* name;
    std::vector<CodexEntry> entries;
    std::string text;
    std::vector<std::string> found;
  };
  // Some results need a closer look. In the boundary case the two finds are the "Anna" before the
  // underscore and the last one, so an underscore ends a word. The enclitic case accepts "nya",
  // "NYA" and "mu" after the name but not "man" or "kulah". In "Ann Lee Park" the matches are
  // bytes 0 to 7 and 4 to 12; the earlier start wins although the later match is longer.
  const Case cases[] = {
      {"auto with a capital: as written and all capitals, not lower case",
       {entry("a", "Anna")}, "Anna, ANNA and anna.", {"Anna", "ANNA"}},
      {"auto in lower case matches every case", {entry("a", "x", {alias("anna")})}, "Anna ANNA anna", {"Anna", "ANNA", "anna"}},
      {"sensitive: exact bytes only", {entry("p", "x", {alias("iPhone", AliasCase::Sensitive)})}, "iPhone IPHONE iphone", {"iPhone"}},
      {"insensitive folds ASCII", {entry("p", "x", {alias("mOOn", AliasCase::Insensitive)})}, "moon MOON", {"moon", "MOON"}},
      {"only ASCII letters fold", {entry("r", "Ren\u00E9e")}, "RENÉE Renée", {"Ren\u00E9e"}},
      {"the longest at one start", {entry("a", "Anna"), entry("m", "Anna Maria")}, "Anna Maria came.", {"Anna Maria"}},
      {"two spaces are not the pattern's one", {entry("m", "Anna  Maria")}, "Anna  Maria", {}},
      {"word boundaries", {entry("a", "Anna")}, "Annabel xAnna Anna_ Anna", {"Anna", "Anna"}},
      {"enclitics after a Latin name", {entry("b", "Budi")}, "Budinya BUDINYA Budimu. Budiman Budikulah", {"Budi", "BUDI", "Budi"}},
      {"CJK inside a run of ideographs", {entry("t", "\u6771\u4EAC")}, "\u6211\u5728\u6771\u4EAC\u4F4F", {"\u6771\u4EAC"}},
      {"Hangul needs boundaries", {entry("k", "\uC11C\uC6B8")}, "\uC11C\uC6B8\uC5D0 \uC11C\uC6B8 ", {"\uC11C\uC6B8"}},
      {"a digit at the end: boundary, no enclitics", {entry("r", "R2")}, "R2nya R2x R2.", {"R2"}},
      {"a final non-word character needs no boundary", {entry("d", "Dr.")}, "Dr.Who", {"Dr."}},
      {"macron spellings count for the entry", {entry("o", "\u014Csaka")}, "Osaka, Ousaka, \u014Csaka", {"Osaka", "Ousaka", "\u014Csaka"}},
      {"a later longer match overlapping a kept one is dropped",
       {entry("a", "Ann Lee"), entry("b", "Lee Park")}, "Ann Lee Park", {"Ann Lee"}},
      {"an empty project finds nothing", {}, "Anna", {}},
  };
  for (const Case& c : cases) {
    const CodexMatcher matcher = build_codex_matcher(build_pattern_map(c.entries));
    EXPECT_EQ(found_texts(matcher, c.text), c.found) << c.name;
  }
}

// The cases live in tests/data/mentions/mention_cases.json, which the front end's tests read too
// (frontend/tests/codex/mention-find.test.ts): the names the editor marks are the mentions counted here.
TEST(MentionMatcher, TheCaseTableSharedWithTheEditor) {
  nlohmann::json cases;
  ASSERT_TRUE(test::read_shared_case_table("mentions/mention_cases.json", "cases", cases));
  for (const nlohmann::json& c : cases) {
    const std::string name = c.value("name", c.dump());
    auto patterns = read_json_value<std::vector<CodexPattern>>(c.value("patterns", nlohmann::json()));
    // The shape is checked before the conversions below, which would throw on a value of the wrong
    // type and end the test without naming the case.
    ASSERT_TRUE(patterns.ok() && c["text"].is_string() && c["found"].is_array()) << "bad case: " << name;
    const std::string text = c["text"];
    const std::vector<std::pair<std::string, std::string>> expected = c["found"];
    const CodexMatcher matcher = build_codex_matcher(std::move(patterns).value());
    // The owner is compared along with the text, so a right word credited to the wrong entry fails
    // too. A match holds the index of its pattern, which leads back to the entry id.
    std::vector<std::pair<std::string, std::string>> found;
    for (const ByteMatch& m : find_mentions(matcher, text))
      found.emplace_back(text.substr(m.start, m.end - m.start), matcher.patterns.at(m.pattern).entry_id);
    EXPECT_EQ(found, expected) << name;
  }
}

TEST(MentionMatcher, EveryOverlappingOccurrenceIsReportedBeforeFiltering) {
  // "HIS" has to be found in "his": the automaton itself ignores ASCII case, and the stricter case
  // rules are left to the later filtering.
  const ByteAutomaton automaton = build_byte_automaton({"he", "she", "hers", "HIS"});
  std::vector<ByteMatch> all;
  byte_automaton_scan(automaton, "ushers his", [&](const ByteMatch& m) { all.push_back(m); });
  // A match is start, end, pattern index. Matches come in order of their end, and at the same end
  // the longer one first: "she" at 1 to 4 before "he" at 2 to 4.
  EXPECT_EQ(all, (std::vector<ByteMatch>{{1, 4, 1}, {2, 4, 0}, {2, 6, 2}, {7, 10, 3}}));
}

// Every occurrence of every pattern, found by trying each pattern at each place.
std::vector<ByteMatch> occurrences_by_hand(const std::vector<std::string>& patterns, std::string_view text) {
  // Setting bit 0x20 turns A (0x41) into a (0x61). Bytes outside A to Z stay as they are, so the
  // two bytes of an accented letter compare exactly.
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; };
  std::vector<ByteMatch> found;
  for (std::size_t end = 1; end <= text.size(); ++end) {
    for (std::uint32_t p = 0; p < patterns.size(); ++p) {
      const std::string& pattern = patterns[p];
      // The length check must come before the subtraction below: the sizes are unsigned, so a
      // pattern of 3 bytes at end 2 would wrap around to a huge start.
      if (pattern.empty() || pattern.size() > end) continue;
      bool same = true;
      for (std::size_t k = 0; k < pattern.size() && same; ++k) same = fold(pattern[k]) == fold(text[end - pattern.size() + k]);
      if (same) found.push_back({end - pattern.size(), end, p});
    }
  }
  return found;
}

// Both scans, on short texts and on texts long enough to be scanned in stretches
// side by side (with occurrences across the stretches' borders).
TEST(MentionMatcher, TheAutomatonFindsWhatTryingEveryPlaceFinds) {
  // A fixed seed gives the same patterns and texts in each run, so a failing round can be
  // repeated.
  std::uint32_t seed = 7;
  const auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    // The upper 16 bits are used because the low bits of such a generator repeat after short
    // periods. The result lies from 0 to bound - 1, and bounds must stay below 65536 for all
    // values to be reachable.
    return (seed >> 16) % bound;
  };
  // Seven bytes, few enough that matches are frequent. They are drawn one by one, so the two bytes
  // of the accented letter may be split: the automaton must cope with text that is not valid
  // UTF-8.
  const std::string alphabet = "abAB \xC3\xA9";
  for (int round = 0; round < 400; ++round) {
    // One to six patterns, with duplicates possible; a duplicate must be reported under its own
    // index. Lengths are 1 to 4 bytes, or 1 to 40 when the round leaves remainder 3 by four.
    std::vector<std::string> patterns(1 + next(6));
    for (auto& pattern : patterns)
      for (std::uint32_t n = 1 + next(round % 4 == 3 ? 40 : 4); n > 0; --n)
        pattern.push_back(alphabet[next(alphabet.size())]);
    std::string text;
    // Even rounds take 0 to 39 bytes, odd ones 0 to 2999. The rounds with long patterns are odd,
    // so those patterns meet the long texts.
    for (std::uint32_t n = next(round % 2 == 0 ? 40 : 3000); n > 0; --n) text.push_back(alphabet[next(alphabet.size())]);
    const ByteAutomaton automaton = build_byte_automaton(patterns);
    std::vector<ByteMatch> scanned, unordered;
    byte_automaton_scan(automaton, text, [&](const ByteMatch& m) { scanned.push_back(m); });
    byte_automaton_scan_unordered(automaton, text, [&](const ByteMatch& m) { unordered.push_back(m); });
    std::vector<ByteMatch> expected = occurrences_by_hand(patterns, text);
    // The three sources report in different orders, so all are sorted alike before comparing. All
    // three fields take part, which leaves no ties between different matches.
    const auto order = [](const ByteMatch& a, const ByteMatch& b) {
      return std::tie(a.end, a.start, a.pattern) < std::tie(b.end, b.start, b.pattern);
    };
    std::sort(scanned.begin(), scanned.end(), order);
    std::sort(unordered.begin(), unordered.end(), order);
    std::sort(expected.begin(), expected.end(), order);
    ASSERT_EQ(scanned, expected) << "round " << round << ": " << text;
    ASSERT_EQ(unordered, expected) << "round " << round << ": " << text;
  }
}

TEST(MentionMatcher, FlagWords) {
  // The entry id plays no part in these checks, so a fixed "e" fills it.
  const auto flags = [](std::string text, AliasCase case_) { return pattern_flags({"e", std::move(text), case_}); };
  // The first value is the opening capital of an Auto pattern, kept as a whole code point: U+00C9
  // is one value, not its first byte. It is empty for a sensitive pattern, whose second value is
  // true instead, and for ideographs, which have no capitals.
  EXPECT_EQ(flags("Anna", AliasCase::Auto), (PatternFlags{U'A', false, true, true, true}));
  EXPECT_EQ(flags("\u00C9mile", AliasCase::Auto), (PatternFlags{U'\u00C9', false, true, true, true}));
  EXPECT_EQ(flags("Anna", AliasCase::Sensitive), (PatternFlags{std::nullopt, true, true, true, true}));
  EXPECT_EQ(flags("\u6771\u4EAC", AliasCase::Auto), (PatternFlags{std::nullopt, false, false, false, false}));
  // The third and fourth values agree with the search cases: "Dr." needs a word boundary before
  // the D but none after the full stop.
  EXPECT_EQ(flags("Dr.", AliasCase::Auto), (PatternFlags{U'D', false, true, false, false}));
}

// The expected triple is the count, then the start and exclusive end of the first mention in
// UTF-16 units. In "Anna met Bo. Anna left." Anna counts 2 at 0 to 4 and Bo counts 1 at 9 to 11.
TEST(DocMentions, CountsAndUtf16Offsets) {
  const CodexMatcher matcher = build_codex_matcher(build_pattern_map({entry("a", "Anna"), entry("b", "Bo")}));
  struct Case {
    const char* name;
    std::string body;
    MentionMap expected;
  };
  // In the deletion case "{--Bo--} " takes units 0 to 8, so Anna starts at 9. The deleted and the
  // commented Bo are not counted, leaving the one at 23. Blanking must keep the UTF-16 length: an
  // emoji inside a deletion takes two units, so 3 + 2 + 3 puts Anna at 8.
  const Case cases[] = {
      {"plain", "Anna met Bo. Anna left.", {{"a", {2, 0, 4}}, {"b", {1, 9, 11}}}},
      {"an emoji before a mention shifts it by two", "\U0001F600 Anna", {{"a", {1, 3, 7}}}},
      {"accented letters count one unit", "\u00E9\u00E9 Anna", {{"a", {1, 3, 7}}}},
      {"deleted text is not searched; offsets after it still match the body",
       "{--Bo--} Anna {>>Bo<<} Bo", {{"a", {1, 9, 13}}, {"b", {1, 23, 25}}}},
      {"an emoji inside a deletion is blanked with two units", "{--\U0001F600--}Anna", {{"a", {1, 8, 12}}}},
      {"inserted text is searched", "{++Anna++}", {{"a", {1, 3, 7}}}},
      {"nothing", "No names.", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(doc_mentions(matcher, c.body), c.expected) << c.name;
}

}  // namespace
}  // namespace vorin
