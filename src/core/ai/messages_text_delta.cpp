/*
 * Cuts an event from the front piece by piece: a fixed opening, the index digits, a second fixed
 * piece, then the text with its escapes undone. Every mismatch ends in nullopt, so key order and
 * spacing must be exactly those of the literals.
 */
#include "core/ai/messages_text_delta.hpp"

namespace vorin {
namespace {

// On a mismatch the view stays as it was.
bool take(std::string_view& data, std::string_view part) {
  if (!data.starts_with(part)) return false;
  data.remove_prefix(part.size());
  return true;
}

// A JSON string's inside up to its closing quote, with the short escapes.
bool take_string(std::string_view& data, std::string& out) {
  // Each round copies the plain run up to the next quote or backslash, then handles that
  // character. A false return can leave a partial text in `out`, which the caller drops.
  for (;;) {
    const std::size_t stop = data.find_first_of("\"\\");
    if (stop == std::string_view::npos) return false;
    for (std::size_t i = 0; i < stop; ++i) {
      if (static_cast<unsigned char>(data[i]) < 0x20) return false;  // strict JSON has no raw control bytes
    }
    out.append(data.data(), stop);
    const char found = data[stop];
    data.remove_prefix(stop + 1);
    if (found == '"') return true;
    if (data.empty()) return false;
    switch (data.front()) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default: return false;  // "\u" and anything else: the full reading decides
    }
    data.remove_prefix(1);
  }
}

}  // namespace

std::optional<std::string> messages_text_delta(std::string_view data) {
  if (!take(data, R"({"type":"content_block_delta","index":)")) return std::nullopt;
  std::size_t digits = 0;
  while (digits < data.size() && data[digits] >= '0' && data[digits] <= '9') ++digits;
  // As in JSON numbers, "0" and "10" pass while "01" does not.
  if (digits == 0 || (digits > 1 && data[0] == '0')) return std::nullopt;
  data.remove_prefix(digits);
  if (!take(data, R"(,"delta":{"type":"text_delta","text":")")) return std::nullopt;
  std::string text;
  if (!take_string(data, text) || data != "}}") return std::nullopt;
  return text;
}

}  // namespace vorin
