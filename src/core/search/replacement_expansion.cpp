/*
 * Builds the replacement text for one match in a single pass. Literal stretches are copied up to
 * each dollar sign, the character after it decides which form follows, and a name found there is
 * looked up as a group whose slice of the subject is appended. Appended group text is not scanned
 * again, so a dollar sign inside matched text stays as it is.
 */
#include "core/search/replacement_expansion.hpp"

#include <algorithm>
#include <optional>

namespace vorin {
namespace {

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::optional<std::size_t> group_of(const Regex& regex, std::string_view name) {
  // An empty name would pass as all digits and mean group 0, so both callers in the expansion hand
  // over at least one character.
  if (std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    std::size_t number = 0;
    for (const char c : name) {
      number = number * 10 + static_cast<std::size_t>(c - '0');
      // Checked after each digit, so a long run of digits stops before the number can overflow.
      if (number > regex.group_count()) return std::nullopt;
    }
    return number;
  }
  return regex.group_number(name);
}

void append_group(std::string& out, const Regex& regex, std::string_view subject, const RegexMatch& match,
                  std::string_view name) {
  const auto group = group_of(regex, name);
  if (!group || !match.group_matched(*group)) return;
  const RegexGroup& g = match.groups[*group];
  out.append(subject.substr(g.start, g.end - g.start));
}

}  // namespace

std::string expand_replacement(std::string_view replacement, const Regex& regex, std::string_view subject,
                               const RegexMatch& match) {
  std::string out;
  out.reserve(replacement.size());
  std::size_t pos = 0;
  while (pos < replacement.size()) {
    const std::size_t dollar = replacement.find('$', pos);
    if (dollar == std::string_view::npos) {
      out.append(replacement.substr(pos));
      break;
    }
    out.append(replacement.substr(pos, dollar - pos));
    const std::size_t next = dollar + 1;
    if (next < replacement.size() && replacement[next] == '$') {
      out += '$';
      pos = next + 1;
      continue;
    }
    if (next < replacement.size() && replacement[next] == '{') {
      const std::size_t close = replacement.find('}', next + 1);
      if (close != std::string_view::npos && close > next + 1) {
        append_group(out, regex, subject, match, replacement.substr(next + 1, close - next - 1));
        pos = close + 1;
        continue;
      }
      // Reached for an unclosed brace or for empty braces: scanning resumes at the brace, which is
      // then copied as ordinary text.
      out += '$';
      pos = next;
      continue;
    }
    std::size_t end = next;
    while (end < replacement.size() && is_name_char(replacement[end])) ++end;
    if (end == next) {
      out += '$';
      pos = next;
      continue;
    }
    append_group(out, regex, subject, match, replacement.substr(next, end - next));
    pos = end;
  }
  return out;
}

}  // namespace vorin
