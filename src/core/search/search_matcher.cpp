/*
 * Turns a search request into a compiled expression. Plain text is escaped before compiling,
 * pattern text goes to the engine as it stands, and the mode and whole-word flags travel in the
 * matcher for the field scan to apply.
 */
#include "core/search/search_matcher.hpp"

namespace vorin {

std::string escape_pattern_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == ' ';
    // Bytes from 0x80 up count as plain, so a multi-byte UTF-8 character is never split by a
    // backslash.
    if (!plain) {
      if (byte < 0x20 || byte == 0x7f) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\x{";
        // High digit first: a tab (0x09) comes out as \x{09}.
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
        out += '}';
        continue;
      }
      out += '\\';
    }
    out += c;
  }
  return out;
}

Result<std::optional<SearchMatcher>> build_search_matcher(const SearchQuery& query) {
  // Empty text must stop here, since an empty pattern would match at every position.
  if (query.text.empty()) return std::optional<SearchMatcher>();
  const std::string pattern = query.regex ? query.text : escape_pattern_text(query.text);
  RegexOptions options;
  options.case_insensitive = !query.case_;
  options.dollar_end_only = true;
  Regex regex = TRY(Regex::compile(pattern, options));
  return std::optional<SearchMatcher>(SearchMatcher{std::move(regex), query.regex, query.whole_word});
}

std::optional<std::string> regex_check(std::string_view pattern) {
  auto compiled = Regex::compile(pattern);
  if (compiled.ok()) return std::nullopt;
  return compiled.error().message();
}

}  // namespace vorin
