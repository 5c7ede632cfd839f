/*
 * Scans one field from left to right and turns each accepted match into a SearchHit. A single
 * PositionTracker serves all hits of the field, so offsets and lines are counted in one pass; it
 * only moves forward, which obliges the scan to handle hits in text order. When utf8_for_matching
 * supplies a repaired copy, matches, context and offsets all refer to that copy.
 */
#include "core/search/search_text_field.hpp"

#include "core/search/replacement_expansion.hpp"
#include "core/text/word_char.hpp"

namespace vorin {
namespace {

constexpr std::size_t kContextChars = 40;

// UTF-8 continuation bytes have the form 10xxxxxx; other bytes start a character.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The last `count` characters of `text`.
std::string_view last_chars(std::string_view text, std::size_t count) {
  std::size_t pos = text.size();
  std::size_t seen = 0;
  while (pos > 0 && seen < count) {
    --pos;
    while (pos > 0 && is_continuation(text[pos])) --pos;
    ++seen;
  }
  return text.substr(pos);
}

// The first `count` characters of `text`.
std::string_view first_chars(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  std::size_t seen = 0;
  while (pos < text.size() && seen < count) {
    ++pos;
    while (pos < text.size() && is_continuation(text[pos])) ++pos;
    ++seen;
  }
  return text.substr(0, pos);
}

// `pos` must lie inside the text, otherwise the result points past its end; the caller checks this
// first.
std::size_t next_char_boundary(std::string_view text, std::size_t pos) {
  ++pos;
  while (pos < text.size() && is_continuation(text[pos])) ++pos;
  return pos;
}

}  // namespace

std::uint32_t advance_position(PositionTracker& tracker, std::string_view text, std::size_t offset) {
  std::uint32_t units = 0;
  std::uint32_t lines = 0;
  for (std::size_t i = tracker.byte; i < offset; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++units;
      lines += byte == '\n';
    } else if ((byte & 0xC0) != 0x80) {
      // Characters of four bytes need a surrogate pair in UTF-16. Moving over "a", one such
      // character and a line feed (6 bytes) adds 1 + 2 + 1 = 4 units and one line.
      units += byte >= 0xF0 ? 2 : 1;
    }
  }
  tracker.byte = offset;
  tracker.utf16 += units;
  tracker.line += lines;
  return tracker.utf16;
}

void make_search_hit(std::string_view text, TextScope field, const RegexMatch& match,
                     std::optional<std::string> replacement, PositionTracker& tracker, std::vector<SearchHit>& hits) {
  SearchHit hit;
  hit.field = field;
  hit.byte_start = match.start();
  hit.byte_end = match.end();
  hit.start = advance_position(tracker, text, match.start());
  // Must be read before the tracker moves on to the end of the match, or a hit spanning lines
  // would report its last line.
  hit.line = tracker.line;
  // The search begins one byte before the match, so a match that itself starts with a line feed is
  // not taken for its own line start. At 0 the subtraction would wrap round and search the whole
  // text.
  const std::size_t line_break = match.start() == 0 ? std::string_view::npos : text.rfind('\n', match.start() - 1);
  const std::size_t line_start = line_break == std::string_view::npos ? 0 : line_break + 1;
  hit.before = std::string(last_chars(text.substr(line_start, match.start() - line_start), kContextChars));
  hit.text = std::string(text.substr(match.start(), match.end() - match.start()));
  std::size_t line_end = text.find('\n', match.end());
  if (line_end == std::string_view::npos) line_end = text.size();
  std::string_view after = text.substr(match.end(), line_end - match.end());
  // Drops the carriage return of a CRLF line end, which would otherwise show up in the context.
  if (!after.empty() && after.back() == '\r') after.remove_suffix(1);
  hit.after = std::string(first_chars(after, kContextChars));
  hit.end = advance_position(tracker, text, match.end());
  hit.replacement = std::move(replacement);
  hits.push_back(std::move(hit));
}

Result<std::vector<SearchHit>> search_text_field(const SearchMatcher& matcher, std::string_view text, TextScope field,
                                                 const std::optional<std::string>& replacement,
                                                 std::optional<std::size_t> limit) {
  std::vector<SearchHit> hits;
  if (limit && *limit == 0) return hits;
  const std::optional<std::string> repaired = utf8_for_matching(text);
  const std::string_view subject = repaired ? std::string_view(*repaired) : text;
  PositionTracker tracker;
  std::size_t pos = 0;
  while (pos <= subject.size()) {
    const std::optional<RegexMatch> found = TRY(matcher.regex.search_valid_checked(subject, pos));
    if (!found) break;
    const RegexMatch& match = *found;
    if (match.end() == match.start()) {
      // An empty match at the very end has no further character to step to, so the scan is over.
      if (match.start() >= subject.size()) break;
      // Stepping over one whole character keeps the scan from finding the same empty match
      // forever: "x*" on "ab" is tried at 0, 1 and 2, then stops.
      pos = next_char_boundary(subject, match.start());
      continue;
    }
    // Set before the checks below, so a rejected match is passed over in full and not retried from
    // its second character.
    pos = match.end();
    if (match.start() < tracker.byte) continue;  // a match reaching back before the last hit
    if (matcher.whole_word && !is_whole_word_match(subject, match.start(), match.end())) continue;
    std::optional<std::string> expanded;
    if (replacement) {
      // Plain-text mode inserts the replacement literally, "$1" included; in regex mode the result
      // can differ from match to match.
      expanded = matcher.regex_mode ? expand_replacement(*replacement, matcher.regex, subject, match) : *replacement;
    }
    make_search_hit(subject, field, match, std::move(expanded), tracker, hits);
    if (limit && hits.size() >= *limit) break;
  }
  return hits;
}

}  // namespace vorin
