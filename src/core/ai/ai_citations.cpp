/*
 * Rewrites the scene labels in a model's answer into short reader-facing numbers and collects one
 * record for each distinct cite. A single pass finds the labels from left to right, copies the
 * text between them, and either drops a label or replaces it with the number of its record. The
 * number is the record's position in the list plus one, so the records must keep the order in
 * which they were added.
 */
#include "core/ai/ai_citations.hpp"

#include <algorithm>

#include "platform/regex/regex.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// "[S" and 1 to 6 digits, optionally with quoted words in one of the six
// quotation marks: ", “, ”, «, », „.
const Regex& cite_pattern() {
  // The separator before the words may be a colon, a comma or just space, and the opening and
  // closing marks need not be a pair. The words cannot hold a quotation mark, a closing bracket or
  // a line break, which keeps a match from running into later text.
  static const Regex pattern = fixed_regex(
      "\\[S(\\d{1,6})(?:\\s*[:,]?\\s*[\"\u201C\u201D\u00AB\u00BB\u201E]([^\"\u201C\u201D\u00AB\u00BB\u201E\\]\\n]*)"
      "[\"\u201C\u201D\u00AB\u00BB\u201E])?\\]");
  return pattern;
}

// The label number read as ASCII decimal; digits of another script give 0.
std::size_t label_number(std::string_view digits) {
  // Zero doubles as the sign of an unusable label, since labels count from 1. The pattern allows
  // six digits at most, so the sum cannot overflow.
  std::size_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

bool starts_with_space_or_stop(std::string_view text) {
  return !text.empty() && (text[0] == ' ' || text[0] == '.' || text[0] == ',' || text[0] == ';' || text[0] == ':');
}

}  // namespace

CheckedAnswer check_citations(std::string_view answer, const std::vector<std::string>& labels,
                              const CiteQuoteFinder& find_quote) {
  // Matches are found in the subject, but their offsets cut the answer itself, so both must have
  // the same byte positions.
  const auto matchable = utf8_for_matching(answer);
  const std::string_view subject = matchable ? std::string_view(*matchable) : answer;
  CheckedAnswer checked;
  std::string out;
  std::size_t copied = 0;
  std::size_t from = 0;
  while (const auto match = cite_pattern().search_valid(subject, from)) {
    out.append(answer.substr(copied, match->start() - copied));
    copied = match->end();
    from = match->end() > match->start() ? match->end() : match->end() + 1;
    const RegexGroup& digits = match->groups[1];
    const std::size_t n = label_number(answer.substr(digits.start, digits.end - digits.start));
    if (n == 0 || n > labels.size()) {
      // A dropped label would leave its leading space before the next space or stop: with two
      // labels, "He left [S9]." becomes "He left."
      if (out.ends_with(' ') && starts_with_space_or_stop(answer.substr(match->end()))) out.pop_back();
      continue;
    }
    AiCite cite;
    cite.doc = labels[n - 1];
    if (match->group_matched(2)) {
      const RegexGroup& words = match->groups[2];
      cite.quote = std::string(trim_white_space(answer.substr(words.start, words.end - words.start)));
    }
    // Words that are not found do not cost the cite its place: it is still recorded and numbered,
    // without a position.
    if (!cite.quote.empty()) {
      if (const auto span = find_quote(cite.doc, cite.quote)) {
        cite.start = span->first;
        cite.end = span->second;
        cite.found = true;
      }
    }
    // Scene and words must both agree, so a bare cite of a scene and one with words get separate
    // numbers. With three labels, "[S3] [S1] [S3]" becomes "[1] [2] [1]".
    const auto same = std::find_if(checked.cites.begin(), checked.cites.end(), [&](const AiCite& earlier) {
      return earlier.doc == cite.doc && earlier.quote == cite.quote;
    });
    std::size_t number = static_cast<std::size_t>(same - checked.cites.begin()) + 1;
    if (same == checked.cites.end()) {
      checked.cites.push_back(std::move(cite));
      number = checked.cites.size();
    }
    out += "[" + std::to_string(number) + "]";
  }
  out.append(answer.substr(copied));
  checked.text = std::string(trim_white_space(out));
  return checked;
}

}  // namespace vorin
