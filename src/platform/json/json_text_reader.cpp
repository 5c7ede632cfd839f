/*
 * Decodes a JSON text in place through one read point, `pos_`, which moves forward except when
 * find_tag goes back to read an object again. Callers drive containers: begin, then a key, its
 * colon and its value, or just an element, until none follows, then end. `depth_left_` limits
 * nesting and `first_` remembers whether a comma is due. A failure is stored in `error_` and
 * travels up as false; syntax errors get their position at once, while fail leaves it open for
 * fix_position or a settle call.
 */
#include "platform/json/json_text_reader.hpp"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "base/utf8.hpp"

namespace vorin {
namespace {

bool is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Gives -1 for a byte that is no hex digit, which parse_hex4 turns into an error.
int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal text to double independent of the process locale (the desktop
// program sets LC_NUMERIC from the environment).
double c_locale_strtod(const std::string& text) {
  // Made on the first call and kept. Under a locale with a decimal comma, plain strtod would stop
  // at the point and read 1.5 as 1.
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(text.c_str(), nullptr, c_locale);
}

}  // namespace

// ---- positions and errors ----

void JsonTextReader::set_position(std::size_t index) {
  // `index` is the number of bytes up to and including the one to report. syntax_peek asks for one
  // too many at the end of the text, hence the cut.
  index = std::min(index, in_.size());
  const std::string_view before = in_.substr(0, index);
  const std::size_t newline = before.rfind('\n');
  const std::size_t line_start = newline == std::string_view::npos ? 0 : newline + 1;
  error_.has_position = true;
  error_.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.begin() + line_start, '\n'));
  error_.column = index - line_start;
}

// For a byte that was looked at but not taken: the extra 1 makes the column include it.
bool JsonTextReader::syntax_peek(const char* message) {
  failed_ = true;
  error_ = JsonReadError{message};
  set_position(pos_ + 1);
  return false;
}

// For errors found after the offending byte was taken, so `pos_` already counts it.
bool JsonTextReader::syntax_here(const char* message) {
  failed_ = true;
  error_ = JsonReadError{message};
  set_position(pos_);
  return false;
}

// Leaves the error without a position, since the caller may still want to move the read point
// before fix_position or a settle call sets it.
bool JsonTextReader::fail(std::string message) {
  failed_ = true;
  error_ = JsonReadError{std::move(message)};
  return false;
}

// A position set earlier is kept, so an inner error still points at its own place.
void JsonTextReader::fix_position() {
  if (!error_.has_position) set_position(pos_);
}

// Moves `pos_` past white space but not past the byte returned; -1 means the end of the text.
// Calling it again is harmless.
int JsonTextReader::peek_byte() {
  while (pos_ < in_.size() && is_space(static_cast<unsigned char>(in_[pos_]))) ++pos_;
  return pos_ < in_.size() ? static_cast<unsigned char>(in_[pos_]) : -1;
}

// Judges by the first byte alone, so "nope" counts as null here and fails only when it is read.
JsonPeek JsonTextReader::peek() {
  switch (peek_byte()) {
    case -1: return JsonPeek::end;
    case 'n': return JsonPeek::null;
    case 't':
    case 'f': return JsonPeek::boolean;
    case '"': return JsonPeek::string;
    case '[': return JsonPeek::array;
    case '{': return JsonPeek::object;
    case '-':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': return JsonPeek::number;
    default: return JsonPeek::other;
  }
}

// To be called after the outermost value; white space may follow it, but nothing else.
bool JsonTextReader::finish() {
  if (peek_byte() != -1) return syntax_peek("trailing characters");
  return true;
}

// ---- scalars ----

bool JsonTextReader::parse_ident(std::string_view rest) {
  // The caller has taken the first letter. Each byte is taken before it is compared, so for "nulx"
  // the error points at the "x", column 4.
  for (char expected : rest) {
    if (pos_ >= in_.size()) return syntax_here("EOF while parsing a value");
    if (in_[pos_++] != expected) return syntax_here("expected ident");
  }
  return true;
}

bool JsonTextReader::read_null() {
  if (peek_byte() != 'n') return fail_type("unit");
  ++pos_;
  return parse_ident("ull");
}

bool JsonTextReader::read_bool(bool& out, std::string_view expecting) {
  const int b = peek_byte();
  if (b == 't') {
    ++pos_;
    out = true;
    return parse_ident("rue");
  }
  if (b == 'f') {
    ++pos_;
    out = false;
    return parse_ident("alse");
  }
  return fail_type(expecting);
}

bool JsonTextReader::read_number(JsonNumber& out, std::string_view expecting) {
  const int b = peek_byte();
  if (b == '-' || is_digit(b)) return parse_number(out);
  return fail_type(expecting);
}

// Needs `pos_` on "-" or a digit. Checks the grammar by hand while summing the integer digits, and
// turns to strtod only for a fraction, an exponent or an integer that does not fit.
bool JsonTextReader::parse_number(JsonNumber& out) {
  const std::size_t start = pos_;
  const bool negative = in_[pos_] == '-';
  if (negative) ++pos_;
  auto peek_raw = [&]() -> int {
    return pos_ < in_.size() ? static_cast<unsigned char>(in_[pos_]) : -1;
  };
  if (pos_ >= in_.size()) return syntax_here("EOF while parsing a value");
  const int first = static_cast<unsigned char>(in_[pos_++]);
  bool integer_overflow = false;
  std::uint64_t magnitude = 0;
  if (first == '0') {
    // A leading zero must stand alone: "0" and "0.5" pass, "01" does not.
    if (is_digit(peek_raw())) return syntax_peek("invalid number");
  } else if (is_digit(first)) {
    magnitude = static_cast<std::uint64_t>(first - '0');
    while (is_digit(peek_raw())) {
      const auto digit = static_cast<std::uint64_t>(in_[pos_++] - '0');
      // Tests before multiplying, as unsigned arithmetic wraps silently. After 1844674407370955161
      // a 5 still fits (UINT64_MAX), while a 6 sets the flag; `magnitude` is then meaningless and
      // the number is read as a double.
      if (magnitude > (UINT64_MAX - digit) / 10) integer_overflow = true;
      magnitude = magnitude * 10 + digit;
    }
  } else {
    return syntax_here("invalid number");
  }
  bool fractional = false;
  if (peek_raw() == '.') {
    ++pos_;
    // The spelling decides the kind, not the value: 1.0 and 1e3 are floating although both are
    // whole.
    fractional = true;
    if (!is_digit(peek_raw())) {
      return syntax_peek(pos_ < in_.size() ? "invalid number" : "EOF while parsing a value");
    }
    while (is_digit(peek_raw())) ++pos_;
  }
  if (peek_raw() == 'e' || peek_raw() == 'E') {
    ++pos_;
    fractional = true;
    if (peek_raw() == '+' || peek_raw() == '-') ++pos_;
    if (pos_ >= in_.size()) return syntax_here("EOF while parsing a value");
    if (!is_digit(static_cast<unsigned char>(in_[pos_++]))) return syntax_here("invalid number");
    while (is_digit(peek_raw())) ++pos_;
  }
  if (!fractional && !integer_overflow) {
    if (!negative) {
      out = JsonNumber{JsonNumber::Kind::unsigned_integer, magnitude, 0, 0};
      return true;
    }
    // -0 and magnitudes below INT64_MIN read as floats.
    if (magnitude != 0 && magnitude <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
      // Negates in unsigned arithmetic, so that 9223372036854775808 reaches INT64_MIN without
      // signed overflow.
      out = JsonNumber{JsonNumber::Kind::signed_integer, 0,
                       static_cast<std::int64_t>(0 - magnitude), 0};
      return true;
    }
  }
  // strtod needs a terminated string, which a view into the text is not, so the number is copied.
  const double value = c_locale_strtod(std::string(in_.substr(start, pos_ - start)));
  // Only values too large are refused, such as 1e400; one too small to represent comes out as zero
  // or nearly so.
  if (std::isinf(value)) return syntax_here("number out of range");
  out = JsonNumber{JsonNumber::Kind::floating, 0, 0, value};
  return true;
}

bool JsonTextReader::read_string(std::string& out, std::string_view expecting) {
  if (peek_byte() != '"') return fail_type(expecting);
  ++pos_;
  return parse_string(out, true);
}

// All four digits are taken before a bad one is reported, so the position is behind the whole
// group. With fewer than four bytes left the error is end of text, whatever those bytes are.
bool JsonTextReader::parse_hex4(unsigned& value) {
  if (in_.size() - pos_ < 4) {
    pos_ = in_.size();
    return syntax_here("EOF while parsing a string");
  }
  value = 0;
  bool ok = true;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_value(static_cast<unsigned char>(in_[pos_ + i]));
    if (digit < 0) ok = false;
    value = value * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
  }
  pos_ += 4;
  return ok ? true : syntax_here("invalid escape");
}

// Starts after the backslash and appends the decoded character to `out`. `check_utf8` also decides
// whether a surrogate without its partner is an error or becomes U+FFFD.
bool JsonTextReader::parse_escape(std::string& out, bool check_utf8) {
  if (pos_ >= in_.size()) return syntax_here("EOF while parsing a string");
  const char c = in_[pos_++];
  switch (c) {
    case '"': out += '"'; return true;
    case '\\': out += '\\'; return true;
    case '/': out += '/'; return true;
    case 'b': out += '\b'; return true;
    case 'f': out += '\f'; return true;
    case 'n': out += '\n'; return true;
    case 'r': out += '\r'; return true;
    case 't': out += '\t'; return true;
    case 'u': break;
    default: return syntax_here("invalid escape");
  }
  unsigned first = 0;
  if (!parse_hex4(first)) return false;
  if (first >= 0xDC00 && first <= 0xDFFF) {
    if (check_utf8) return syntax_here("lone leading surrogate in hex escape");
    append_utf8(out, U'\uFFFD');
    return true;
  }
  if (first < 0xD800 || first > 0xDBFF) {
    append_utf8(out, static_cast<char32_t>(first));
    return true;
  }
  for (char expected : {'\\', 'u'}) {
    if (pos_ >= in_.size()) return syntax_here("EOF while parsing a string");
    if (in_[pos_] != expected) {
      if (!check_utf8) {
        append_utf8(out, U'\uFFFD');
        return true;
      }
      ++pos_;
      return syntax_here("unexpected end of hex escape");
    }
    ++pos_;
  }
  unsigned second = 0;
  if (!parse_hex4(second)) return false;
  if (second < 0xDC00 || second > 0xDFFF) {
    if (check_utf8) return syntax_here("lone leading surrogate in hex escape");
    append_utf8(out, U'\uFFFD');
    return true;
  }
  // Each half of the pair carries ten bits. For D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 =
  // 0x1F600.
  append_utf8(out, static_cast<char32_t>(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00)));
  return true;
}

// After the opening quote. Without `check_utf8` (skipped values) only the
// syntax is checked.
bool JsonTextReader::parse_string(std::string& out, bool check_utf8) {
  out.clear();
  // Start of the plain bytes not yet copied; they are appended in one go at the closing quote or
  // at an escape, after which the run starts anew.
  std::size_t run = pos_;
  for (;;) {
    while (pos_ < in_.size()) {
      const auto c = static_cast<unsigned char>(in_[pos_]);
      if (c == '"' || c == '\\' || c < 0x20) break;
      ++pos_;
    }
    if (pos_ >= in_.size()) return syntax_here("EOF while parsing a string");
    const auto c = static_cast<unsigned char>(in_[pos_]);
    if (c == '"') {
      out.append(in_.data() + run, pos_ - run);
      ++pos_;
      // The check waits for the closing quote, so the error points there and not at the bad byte.
      if (check_utf8 && !is_valid_utf8(out)) return syntax_here("invalid unicode code point");
      return true;
    }
    if (c == '\\') {
      out.append(in_.data() + run, pos_ - run);
      ++pos_;
      if (!parse_escape(out, check_utf8)) return false;
      run = pos_;
      continue;
    }
    ++pos_;
    return syntax_here("control character (\\u0000-\\u001F) found while parsing a string");
  }
}

// Reads the scalar found in order to name it, which puts the position behind it: a number wanted
// in "[true]" fails at column 5. If the scalar is itself malformed, its syntax error is reported
// instead of the type error.
bool JsonTextReader::fail_type(std::string_view expecting) {
  std::string found;
  switch (peek_byte()) {
    case -1: return syntax_peek("EOF while parsing a value");
    case 'n':
      ++pos_;
      if (!parse_ident("ull")) return false;
      found = "null";
      break;
    case 't':
    case 'f': {
      bool value = false;
      if (!read_bool(value, expecting)) return false;
      found = describe_json_bool(value);
      break;
    }
    case '-':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': {
      JsonNumber number;
      if (!parse_number(number)) return false;
      found = describe_json_number(number);
      break;
    }
    case '"':
      ++pos_;
      if (!parse_string(scratch_, true)) return false;
      found = describe_json_string(scratch_);
      break;
    // Arrays and objects are named by their bracket alone and not read, so the position is just
    // before it.
    case '[': found = "sequence"; break;
    case '{': found = "map"; break;
    default: return syntax_peek("expected value");
  }
  fail(invalid_type_message(found, expecting));
  fix_position();
  return false;
}

// ---- objects and arrays ----

bool JsonTextReader::enter_level() {
  // The counter must not reach 0: starting from N, the Nth nested bracket fails. The bracket is
  // taken only after this test, so the error points at it.
  if (--depth_left_ == 0) return syntax_peek("recursion limit exceeded");
  ++pos_;
  // One entry per container opened here, 1 until its first member; end_object and end_array take
  // it off again.
  first_.push_back(1);
  return true;
}

bool JsonTextReader::begin_object(std::string_view expecting) {
  if (peek_byte() != '{') return fail_type(expecting);
  return enter_level();
}

// Steps over the "," before the next member of the open array or object.
// `has` tells whether a member follows; `b` is then its first byte.
bool JsonTextReader::step_to_member(char close, const char* eof_message, const char* separator_message,
                                    int& b, bool& has) {
  has = false;
  b = peek_byte();
  // The closing bracket is left in place for end_object or end_array to take.
  if (b == close) return true;
  if (b == -1) return syntax_peek(eof_message);
  // No comma is due before the first member. A stray one, as in "[,1]", is not caught here but by
  // whoever reads the key or value next.
  if (first_.back()) {
    first_.back() = 0;
  } else if (b == ',') {
    ++pos_;
    b = peek_byte();
  } else {
    return syntax_peek(separator_message);
  }
  // Reached with the bracket only after a comma: "[1,]" fails at column 4.
  if (b == close) return syntax_peek("trailing comma");
  if (b == -1) return syntax_peek("EOF while parsing a value");
  has = true;
  return true;
}

// Repeated keys are handed out as they come; noticing them is up to the caller. Keys are checked
// as UTF-8 even inside a skipped value.
bool JsonTextReader::next_key(std::string& key, bool& has) {
  int b = 0;
  if (!step_to_member('}', "EOF while parsing an object", "expected `,` or `}`", b, has)) return false;
  if (!has) return true;
  if (b != '"') {
    has = false;
    return syntax_peek("key must be a string");
  }
  ++pos_;
  return parse_string(key, true);
}

bool JsonTextReader::parse_colon() {
  const int b = peek_byte();
  if (b == ':') {
    ++pos_;
    return true;
  }
  return syntax_peek(b == -1 ? "EOF while parsing an object" : "expected `:`");
}

// Must come between next_key and reading the value, as next_key stops right after the key.
bool JsonTextReader::begin_member_value() { return parse_colon(); }

bool JsonTextReader::end_object() {
  if (peek_byte() != '}') return syntax_peek("expected `,` or `}`");
  ++pos_;
  ++depth_left_;
  first_.pop_back();
  return true;
}

// Gives an error of a decoding rule its position, past the "}" if that comes next, and leaves one
// already placed alone. Always returns false, so callers can return it directly. Nesting state is
// not restored, as the read is over.
bool JsonTextReader::settle_object() {
  if (!error_.has_position) {
    if (peek_byte() == '}') ++pos_;
    set_position(pos_);
  }
  return false;
}

bool JsonTextReader::begin_array(std::string_view expecting) {
  if (peek_byte() != '[') return fail_type(expecting);
  return enter_level();
}

bool JsonTextReader::next_element(bool& has) {
  int b = 0;
  return step_to_member(']', "EOF while parsing a list", "expected `,` or `]`", b, has);
}

bool JsonTextReader::end_array() {
  if (peek_byte() != ']') return syntax_peek("expected `,` or `]`");
  ++pos_;
  ++depth_left_;
  first_.pop_back();
  return true;
}

// For arrays of known length, whose reader stops without asking next_element for more. Reading
// "[1,2,3]" as a pair fails at the 3, column 6, with "trailing characters"; "[1,2,]" gives
// "trailing comma".
bool JsonTextReader::end_fixed_array() {
  const int b = peek_byte();
  if (b == ']') return end_array();
  if (b == -1) return syntax_peek("EOF while parsing a list");
  if (b == ',') {
    ++pos_;
    return syntax_peek(peek_byte() == ']' ? "trailing comma" : "trailing characters");
  }
  return syntax_peek("trailing characters");
}

bool JsonTextReader::settle_array() {
  if (!error_.has_position) {
    if (peek_byte() == ']') ++pos_;
    set_position(pos_);
  }
  return false;
}

// ---- enums ----

bool JsonTextReader::read_enum(std::span<const std::string_view> names, std::size_t& index) {
  // Accepts "name" or {"name":null}; in the second form null is the only value allowed, and no
  // further member may follow.
  const int b = peek_byte();
  if (b == '"') return read_variant_name(*this, names, index);
  if (b == -1) return syntax_peek("EOF while parsing a value");
  if (b != '{') return syntax_peek("expected value");
  // Counts as a level like any object, but puts nothing on `first_`, because the single member is
  // read here without next_key or end_object.
  if (--depth_left_ == 0) return syntax_peek("recursion limit exceeded");
  ++pos_;
  const int k = peek_byte();
  if (k == -1) return syntax_peek("EOF while parsing a value");
  if (k != '"') return fail_type("variant identifier");
  if (!read_variant_name(*this, names, index) || !parse_colon()) return false;
  if (!read_null()) return false;
  const int e = peek_byte();
  if (e == '}') {
    ++pos_;
    ++depth_left_;
    return true;
  }
  return syntax_here(e == -1 ? "EOF while parsing an object" : "expected value");
}

bool JsonTextReader::find_tag(std::string_view tag, std::span<const std::string_view> names,
                              std::size_t& index) {
  // Skips white space so that `start` lies on the opening brace. The whole object is then scanned
  // once, since the tag may stand anywhere in it, so broken syntax after the tag is reported
  // before any variant field is decoded.
  peek_byte();
  const std::size_t start = pos_;
  const int depth = depth_left_;
  if (!begin_object("map")) return false;
  bool found = false;
  std::string key;
  for (;;) {
    bool has = false;
    if (!next_key(key, has)) return false;
    if (!has) break;
    if (key == tag) {
      // Only a repeated tag is refused in this scan; other repeated keys pass and meet the
      // variant's own reading.
      if (found) {
        fail(duplicate_field_message(tag));
        return settle_object();
      }
      found = true;
      if (!begin_member_value() || !read_variant_name(*this, names, index)) return false;
    } else if (!begin_member_value() || !skip_value()) {
      return false;
    }
  }
  if (!end_object()) return false;
  if (!found) {
    // The object has been closed by now, so the position falls behind its "}".
    fail(missing_field_message(tag));
    fix_position();
    return false;
  }
  // The variant's own fields are read from the object again.
  pos_ = start;
  depth_left_ = depth;
  return true;
}

// ---- free values ----

bool JsonTextReader::parse_value(nlohmann::json* out) {
  // With `out` null the value is only checked and stepped over. Recursion is bounded by
  // enter_level. On failure `*out` may hold a partly built value.
  switch (peek_byte()) {
    case -1: return syntax_peek("EOF while parsing a value");
    case 'n':
      if (!read_null()) return false;
      if (out) *out = nullptr;
      return true;
    case 't':
    case 'f': {
      bool value = false;
      if (!read_bool(value, "")) return false;
      if (out) *out = value;
      return true;
    }
    case '"': {
      ++pos_;
      // The buffer is shared with fail_type and with nested values, so the text has to be copied
      // out before anything else is parsed.
      std::string& text = scratch_;
      if (!parse_string(text, out != nullptr)) return false;
      if (out) *out = text;
      return true;
    }
    case '[': {
      if (!enter_level()) return false;
      if (out) *out = nlohmann::json::array();
      for (;;) {
        bool has = false;
        if (!next_element(has)) return false;
        if (!has) break;
        if (out) {
          nlohmann::json element;
          if (!parse_value(&element)) return false;
          out->push_back(std::move(element));
        } else if (!parse_value(nullptr)) {
          return false;
        }
      }
      return end_array();
    }
    case '{': {
      if (!enter_level()) return false;
      if (out) *out = nlohmann::json::object();
      std::string key;
      for (;;) {
        bool has = false;
        if (!next_key(key, has)) return false;
        if (!has) break;
        if (!parse_colon()) return false;
        // A repeated key keeps its last value.
        if (!parse_value(out ? &(*out)[key] : nullptr)) return false;
      }
      return end_object();
    }
    case '-':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': {
      JsonNumber number;
      if (!parse_number(number)) return false;
      // A skipped number has still been parsed in full, so 1e400 fails even where nobody wants the
      // value.
      if (!out) return true;
      switch (number.kind) {
        case JsonNumber::Kind::unsigned_integer: *out = number.u; break;
        case JsonNumber::Kind::signed_integer: *out = number.i; break;
        case JsonNumber::Kind::floating: *out = number.f; break;
      }
      return true;
    }
    default: return syntax_peek("expected value");
  }
}

}  // namespace vorin
