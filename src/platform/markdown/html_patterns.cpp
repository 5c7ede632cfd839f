/*
 * Measures HTML and angle-link constructs by running anchored regular expressions on the text that
 * follows a "<". Each public function builds its pattern once, in a function-local static, and
 * passes it to one shared helper that turns the match into a length. The tag and address fragments
 * are spliced into two patterns each, so a change to one fragment alters two functions.
 */
#include "platform/markdown/html_patterns.hpp"

#include "platform/regex/regex.hpp"

namespace vorin {

namespace {

constexpr std::string_view kOpenTag =
    R"([a-zA-Z][\w-]*(?:\s+[a-zA-Z:_][\w\-.:]*(?:\s*=\s*(?:[^\s"'=<>`]+|'[^']*'|"[^"]*"))?)*\s*/?>)";
constexpr std::string_view kCloseTag = R"(/[a-zA-Z][\w-]*\s*>)";
constexpr std::string_view kEmailAddress =
    R"([a-z\d.!#$%&'*+/=?^_`{|}~-]+@[a-z\d](?:[a-z\d-]{0,61}[a-z\d])?(?:\.[a-z\d](?:[a-z\d-]{0,61}[a-z\d])?)*)";

// The match end equals the length only because the patterns passed in start with "^"; without it,
// text skipped before the match would be counted too.
std::size_t length_of(const Regex& regex, std::string_view subject) {
  const auto match = regex.search_valid(subject);
  return match ? match->end() : 0;
}

}  // namespace

std::size_t html_comment_length(std::string_view after_lt) {
  // The short forms are tried first, so "!-->" ends there with length 4 instead of running on to a
  // later "-->".
  static const Regex regex = fixed_regex(R"(^!--(?:-?>|(?s:.)*?-->))");
  return length_of(regex, after_lt);
}

std::size_t angle_link_length(std::string_view after_lt) {
  static const Regex regex =
      fixed_regex(std::string(R"((?i)^(?:[a-z][-\w+.]+:[^\s>]+|)") + std::string(kEmailAddress) + ")>");
  return length_of(regex, after_lt);
}

std::size_t autolink_length(std::string_view after_lt) {
  static const Regex regex = fixed_regex(std::string(R"((?i)^(?:[a-z][a-z\d+.-]{1,31}:[^\x00-\x20<>]*|)") +
                                         std::string(kEmailAddress) + ")>");
  return length_of(regex, after_lt);
}

std::size_t processing_instruction_length(std::string_view after_lt) {
  static const Regex regex = fixed_regex(R"(^\?(?s:.)*?\?>)");
  return length_of(regex, after_lt);
}

std::size_t html_markup_length(std::string_view after_lt) {
  static const Regex regex =
      fixed_regex(std::string(R"(^(?:![A-Z](?s:.)*?>|!\[CDATA\[(?s:.)*?\]\]>|)") + std::string(kCloseTag) +
            "|" + std::string(kOpenTag) + ")");
  return length_of(regex, after_lt);
}

std::size_t html_tag_length(std::string_view after_lt) {
  static const Regex regex =
      fixed_regex("^(?:" + std::string(kCloseTag) + "|" + std::string(kOpenTag) + ")");
  return length_of(regex, after_lt);
}

}  // namespace vorin
