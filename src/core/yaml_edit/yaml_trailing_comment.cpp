/*
 * Scans a line once from left to right, tracking the open quote, the bracket depth and the
 * previous character, until a "#" qualifies as the start of a comment.
 */
#include "core/yaml_edit/yaml_trailing_comment.hpp"

namespace vorin {

std::string_view yaml_trailing_comment(std::string_view text) {
  enum class Quote { None, Double, Single } quote = Quote::None;
  int depth = 0;
  char prev = ' ';
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (quote) {
      case Quote::Double:
        if (c == '\\') {
          ++i;  // the escaped character is ordinary
          prev = 'x';
          continue;
        }
        if (c == '"') quote = Quote::None;
        break;
      case Quote::Single:
        if (c == '\'') {
          // A doubled quote inside single quotes stands for one quote character, so both are
          // skipped and the text stays quoted.
          if (i + 1 < text.size() && text[i + 1] == '\'') {
            ++i;
            prev = 'x';
            continue;
          }
          quote = Quote::None;
        }
        break;
      case Quote::None:
        // A quote opens only where a value can begin; the apostrophe in "don't # x" therefore
        // stays plain text and the comment is still found.
        if ((c == '"' || c == '\'') &&
            (prev == ' ' || prev == '\t' || prev == ',' || prev == '-' || prev == ':' ||
             prev == '[' || prev == '{')) {
          quote = c == '"' ? Quote::Double : Quote::Single;
        } else if (c == '[' || c == '{') {
          ++depth;
        } else if (c == ']' || c == '}') {
          --depth;
        } else if (c == '#' && depth == 0 && (prev == ' ' || prev == '\t')) {
          // Steps back over the blanks: for "a: 1  # x" the start moves from 6 to 4.
          std::size_t start = i;
          while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t')) --start;
          return text.substr(start);
        }
        break;
    }
    prev = c;
  }
  return {};
}

}  // namespace vorin
