/*
 * Finds mentions of codex patterns in a text in two stages. Building turns each pattern into flags
 * and feeds its text to one automaton; searching scans with that automaton, filters each raw hit
 * by the flags, then sorts and removes overlaps. A hit carries only a pattern index, so patterns,
 * flags and automaton texts must stay in the same order.
 */
#include "core/codex/codex_matcher.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/utf8.hpp"
#include "core/codex/mention_chars.hpp"
#include "core/text/word_char.hpp"

namespace vorin {
namespace {

char32_t first_char(std::string_view text) { return utf8_char_at(text, 0).value_or(U' '); }

// The character that ends just before `end`; U+FFFD for a broken sequence.
char32_t char_before(std::string_view text, std::size_t end) { return utf8_char_before(text, end).value_or(U' '); }

char32_t last_char(std::string_view text) { return text.empty() ? U' ' : char_before(text, text.size()); }

// Folds ASCII capitals only; other bytes must be equal.
bool ascii_equal_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x |= 0x20;
    if (y >= 'A' && y <= 'Z') y |= 0x20;
    if (x != y) return false;
  }
  return true;
}

bool ends_word_at(std::string_view rest, std::size_t pos) {
  return pos >= rest.size() || !is_word_char(first_char(rest.substr(pos)));
}

constexpr std::array<std::string_view, 6> kEnclitics = {"nya", "lah", "kah", "pun", "ku", "mu"};

}  // namespace

PatternFlags pattern_flags(const CodexPattern& pattern) {
  const char32_t first = first_char(pattern.text);
  const char32_t last = last_char(pattern.text);
  PatternFlags flags;
  // An auto pattern that begins without a capital sets neither case check. For "Rose", "ROSE"
  // passes the check and "rose" does not.
  if (pattern.case_ == AliasCase::Auto && is_uppercase_char(first)) flags.first_capital = first;
  flags.case_sensitive = pattern.case_ == AliasCase::Sensitive;
  flags.boundary_before = needs_word_boundary(first);
  flags.boundary_after = needs_word_boundary(last);
  flags.enclitics = is_latin_letter(last);
  return flags;
}

CodexMatcher build_codex_matcher(std::vector<CodexPattern> patterns) {
  CodexMatcher matcher;
  matcher.flags.reserve(patterns.size());
  std::vector<std::string> texts;
  texts.reserve(patterns.size());
  for (const CodexPattern& pattern : patterns) {
    matcher.flags.push_back(pattern_flags(pattern));
    texts.push_back(pattern.text);
  }
  if (!patterns.empty()) matcher.automaton = build_byte_automaton(texts);
  matcher.patterns = std::move(patterns);
  return matcher;
}

bool accept_match(const CodexMatcher& matcher, std::string_view text, const ByteMatch& match) {
  const PatternFlags& flags = matcher.flags.at(match.pattern);
  const std::string_view matched = text.substr(match.start, match.end - match.start);
  if (flags.case_sensitive && matched != matcher.patterns.at(match.pattern).text) return false;
  if (flags.first_capital && first_char(matched) != *flags.first_capital) return false;
  if (flags.boundary_before && match.start > 0 && is_word_char(char_before(text, match.start))) return false;
  if (!flags.boundary_after) return true;
  const std::string_view rest = text.substr(match.end);
  if (flags.enclitics) {
    for (const std::string_view suffix : kEnclitics) {
      // With "Budi" before "nya,", the suffix fits and the comma ends the word, so the hit counts,
      // its end still after "Budi". Before "nyata" the "t" continues the word, and the last test
      // refuses it too.
      if (rest.size() >= suffix.size() && ascii_equal_folded(rest.substr(0, suffix.size()), suffix) &&
          ends_word_at(rest, suffix.size()))
        return true;
    }
  }
  return ends_word_at(rest, 0);
}

std::vector<ByteMatch> find_mentions(const CodexMatcher& matcher, std::string_view text) {
  std::vector<ByteMatch> kept;
  if (!matcher.automaton) return kept;
  byte_automaton_scan_unordered(*matcher.automaton, text, [&](const ByteMatch& match) {
    if (accept_match(matcher, text, match)) kept.push_back(match);
  });
  // The sweep below needs ascending starts, and the scan promises no order.
  std::sort(kept.begin(), kept.end(), [](const ByteMatch& a, const ByteMatch& b) {
    return a.start != b.start ? a.start < b.start : a.pattern < b.pattern;
  });
  std::size_t last_end = 0;
  std::size_t out = 0;
  for (const ByteMatch& match : kept) {
    // Ends are exclusive: of 0-4, 2-6 and 4-8, the second is dropped and the third kept. A dropped
    // match leaves last_end alone, so it blocks nothing after it.
    if (match.start < last_end) continue;
    last_end = match.end;
    // Compacts in place; out never passes the element being read.
    kept[out++] = match;
  }
  kept.resize(out);
  return kept;
}

}  // namespace vorin
