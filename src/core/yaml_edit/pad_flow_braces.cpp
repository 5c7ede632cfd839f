#include "core/yaml_edit/pad_flow_braces.hpp"

namespace vorin {
namespace {

// A quote opens a quoted text only where a flow scalar may begin: at the
// start, or after "{", "[", ",", ":" or the "?" of a long key (white space
// between ignored).
bool quote_may_open(const std::string& written) {
  std::size_t end = written.size();
  while (end > 0 && (written[end - 1] == ' ' || written[end - 1] == '\t')) --end;
  if (end == 0) return true;
  const char last = written[end - 1];
  return last == '{' || last == '[' || last == ',' || last == ':' || last == '?';
}

}  // namespace

std::string pad_flow_braces(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote == '"') {
      out += c;
      if (c == '\\' && i + 1 < text.size()) {
        out += text[++i];
      } else if (c == '"') {
        quote = 0;
      }
      continue;
    }
    if (quote == '\'') {
      out += c;
      if (c == '\'') {
        // Two single quotes are one quote inside the text, not its end.
        if (i + 1 < text.size() && text[i + 1] == '\'') {
          out += text[++i];
        } else {
          quote = 0;
        }
      }
      continue;
    }
    if ((c == '"' || c == '\'') && quote_may_open(out)) {
      quote = c;
      out += c;
    } else if (c == '{') {
      out += (i + 1 < text.size() && text[i + 1] == '}') ? "{" : "{ ";
    } else if (c == '}') {
      if (!out.empty() && out.back() != '{') out += ' ';
      out += '}';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace vorin
