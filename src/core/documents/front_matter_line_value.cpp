/*
 * Reads YAML values that stand on one line, giving up with none as soon as the text leaves the
 * simple forms. A flow collection is read in one forward pass by a small recursive reader, which
 * sends quoted items to quoted_at and checks plain ones with is_simple_plain_scalar before
 * plain_scalar_value gives them a type. Text left over after a quoted scalar or a collection makes
 * the whole reading fail.
 */
#include "core/documents/front_matter_line_value.hpp"

#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {
namespace {

// Deeper collections are left to the full reader.
constexpr int kMaxFlowDepth = 16;

// A byte that may not stand in a one-line scalar read here: a control character,
// or the start of a next-line, line or paragraph separator or byte order mark.
bool is_unsafe_at(std::string_view t, std::size_t i) {
  const auto c = static_cast<unsigned char>(t[i]);
  if (c < 0x20 || c == 0x7f) return true;
  // Only the full sequence counts: C2 85 is refused while C2 A0, a no-break space, passes. The
  // bounds check keeps a C2 at the very end from reading past the text.
  if (c == 0xC2) return i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x85;
  if (c == 0xE2) return t.substr(i, 3) == "\xE2\x80\xA8" || t.substr(i, 3) == "\xE2\x80\xA9";
  if (c == 0xEF) return t.substr(i, 3) == "\xEF\xBB\xBF";
  return false;
}

void skip_spaces(std::string_view text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
}

// The quoted scalar starting at `at` (a quote), `at` left after its closing quote.
std::optional<std::string> quoted_at(std::string_view text, std::size_t& at) {
  const char quote = text[at];
  std::string out;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (is_unsafe_at(text, i)) return std::nullopt;
    // An escape would need decoding, so a backslash in double quotes gives up; in single quotes it
    // is ordinary text.
    if (quote == '"' && c == '\\') return std::nullopt;
    if (c != quote) {
      out += c;
      continue;
    }
    // A doubled quote stands for one only in single quotes: 'it''s' gives it's. In double quotes
    // the first inner quote closes the scalar.
    if (quote == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
      out += '\'';
      ++i;
      continue;
    }
    at = i + 1;
    return out;
  }
  return std::nullopt;
}

// A recursive descent reader around one cursor, at_, which only moves forward. Each reading method
// starts on the first character of its value and, on success, leaves the cursor just behind it.
// After none the cursor's place means nothing, so callers pass the none on instead of trying
// another form.
class FlowLineReader {
 public:
  explicit FlowLineReader(std::string_view text) : text_(text) {}

  std::optional<PlainValue> whole() {
    auto value = collection(0);
    if (!value) return std::nullopt;
    skip_spaces(text_, at_);
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  bool at_end() const { return at_ >= text_.size(); }
  char peek() const { return text_[at_]; }

  std::optional<PlainValue> collection(int depth) {
    // The outermost collection has depth 0 and each nested one adds 1, so 16 levels are read and a
    // 17th is refused, which bounds the recursion.
    if (at_end() || depth >= kMaxFlowDepth) return std::nullopt;
    if (peek() == '[') return sequence(depth);
    if (peek() == '{') return mapping(depth);
    return std::nullopt;
  }

  // An item or a mapping's value: a collection, a quoted scalar or a plain one.
  std::optional<PlainValue> node(int depth) {
    if (at_end()) return std::nullopt;
    const char c = peek();
    if (c == '[' || c == '{') return collection(depth + 1);
    if (c == '\'' || c == '"') {
      auto text = quoted_at(text_, at_);
      if (!text) return std::nullopt;
      return PlainValue(std::move(*text));
    }
    std::size_t end = at_;
    while (end < text_.size() && text_[end] != ',' && text_[end] != ']' && text_[end] != '}') ++end;
    std::string_view plain = text_.substr(at_, end - at_);
    while (!plain.empty() && plain.back() == ' ') plain.remove_suffix(1);
    // An empty item, as between the commas of `[a, , b]`, must be refused here because
    // is_simple_plain_scalar accepts empty text.
    if (plain.empty() || !is_simple_plain_scalar(plain, true)) return std::nullopt;
    at_ = end;
    return plain_scalar_value(plain);
  }

  // After an item: a comma and the next item (never the closing bracket), or the close.
  std::optional<bool> more_items(char close) {
    skip_spaces(text_, at_);
    if (at_end()) return std::nullopt;
    if (peek() == close) {
      ++at_;
      return false;
    }
    if (peek() != ',') return std::nullopt;
    ++at_;
    skip_spaces(text_, at_);
    if (at_end() || peek() == close) return std::nullopt;
    return true;
  }

  std::optional<PlainValue> sequence(int depth) {
    ++at_;
    PlainValue list = PlainValue::array();
    skip_spaces(text_, at_);
    if (!at_end() && peek() == ']') {
      ++at_;
      return list;
    }
    for (;;) {
      auto item = node(depth);
      if (!item) return std::nullopt;
      list.push_back(std::move(*item));
      auto more = more_items(']');
      if (!more) return std::nullopt;
      if (!*more) return list;
    }
  }

  std::optional<PlainValue> mapping(int depth) {
    ++at_;
    PlainValue map = PlainValue::object();
    skip_spaces(text_, at_);
    if (!at_end() && peek() == '}') {
      ++at_;
      return map;
    }
    for (;;) {
      const std::size_t start = at_;
      while (!at_end() && is_simple_key_char(peek())) ++at_;
      const std::string key(text_.substr(start, at_ - start));
      // A repeated key gives up rather than letting the later value overwrite the earlier one. A
      // leading '-' needs its own test since it counts as a key character.
      if (key.empty() || key.front() == '-' || map.contains(key)) return std::nullopt;
      // The space after the colon is required, so `{a:1}` is refused.
      if (at_ + 1 >= text_.size() || text_[at_] != ':' || text_[at_ + 1] != ' ') return std::nullopt;
      at_ += 2;
      skip_spaces(text_, at_);
      auto value = node(depth);
      if (!value) return std::nullopt;
      map[key] = std::move(*value);
      auto more = more_items('}');
      if (!more) return std::nullopt;
      if (!*more) return map;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

// ASCII ranges only, so a byte of a multi-byte character ends the key.
bool is_simple_key_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool is_simple_plain_scalar(std::string_view t, bool in_flow) {
  if (t.empty()) return true;
  static constexpr std::string_view kIndicators = "-?:,[]{}#&*!|>'\"%@`";
  if (kIndicators.find(t.front()) != std::string_view::npos || t.back() == ':') return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (is_unsafe_at(t, i)) return false;
    if (c == ':' && i + 1 < t.size() && t[i + 1] == ' ') return false;
    // Reading t[i - 1] is in range: a '#' at index 0 was already refused as a leading indicator.
    if (c == '#' && t[i - 1] == ' ') return false;
    // The YAML library reads no '?' inside a plain scalar of a flow collection.
    if (in_flow && (c == ',' || c == '[' || c == ']' || c == '{' || c == '}' || c == ':' || c == '?')) return false;
  }
  return true;
}

// Does not check the text itself; node makes sure it is a simple scalar before calling.
PlainValue plain_scalar_value(std::string_view t) {
  YamlScalarValue v = resolve_plain_scalar(t);
  switch (v.type) {
    case YamlScalarType::Null: return PlainValue(nullptr);
    case YamlScalarType::Bool: return PlainValue(v.boolean);
    case YamlScalarType::Int: return v.is_unsigned ? PlainValue(v.unsigned_integer) : PlainValue(v.integer);
    case YamlScalarType::Float: return PlainValue(v.number);
    case YamlScalarType::Text: break;
  }
  return PlainValue(std::string(t));
}

std::optional<std::string> read_quoted_line_scalar(std::string_view text) {
  if (text.empty() || (text.front() != '\'' && text.front() != '"')) return std::nullopt;
  std::size_t at = 0;
  auto quoted = quoted_at(text, at);
  // Anything after the closing quote, even a space, gives none.
  if (!quoted || at != text.size()) return std::nullopt;
  return quoted;
}

std::optional<PlainValue> read_flow_line_value(std::string_view text) { return FlowLineReader(text).whole(); }

}  // namespace vorin
