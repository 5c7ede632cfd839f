#include "core/documents/doc_meta_fast_read.hpp"

#include <limits>

#include "base/utf8.hpp"
#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {
namespace {

bool key_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// A plain scalar whose reading is beyond doubt: no indicator first, no ": ",
// no " #", no tab or control character, no line-break-like code point.
bool simple_plain(std::string_view t, bool flow) {
  if (t.empty()) return true;
  static constexpr std::string_view kIndicators = "-?:,[]{}#&*!|>'\"%@`";
  if (kIndicators.find(t.front()) != std::string_view::npos || t.back() == ':') return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c < 0x20 || c == 0x7f) return false;
    if (c == ':' && i + 1 < t.size() && t[i + 1] == ' ') return false;
    if (c == '#' && t[i - 1] == ' ') return false;
    if (flow && (c == ',' || c == '[' || c == ']' || c == '{' || c == '}' || c == ':')) return false;
    if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x85) return false;
    if (c == 0xE2 && (t.substr(i, 3) == "\xE2\x80\xA8" || t.substr(i, 3) == "\xE2\x80\xA9")) return false;
    if (c == 0xEF && t.substr(i, 3) == "\xEF\xBB\xBF") return false;
  }
  return true;
}

PlainValue resolved(std::string_view t) {
  YamlScalarValue v = resolve_plain_scalar(t);
  switch (v.type) {
    case YamlScalarType::Null: return PlainValue(nullptr);
    case YamlScalarType::Bool: return PlainValue(v.boolean);
    case YamlScalarType::Int:
      return v.is_unsigned ? PlainValue(v.unsigned_integer) : PlainValue(v.integer);
    case YamlScalarType::Float: return PlainValue(v.number);
    case YamlScalarType::Text: break;
  }
  return PlainValue(std::string(t));
}

std::string_view trim_spaces(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// Splits "key: value" (or "key:"); none when the line is not that simple.
bool split_entry(std::string_view line, std::string_view& key, std::string_view& value) {
  std::size_t i = 0;
  while (i < line.size() && key_char(line[i])) ++i;
  if (i == 0 || i >= line.size() || line[i] != ':') return false;
  char first = line[0];
  if (first == '-') return false;
  key = line.substr(0, i);
  std::string_view rest = line.substr(i + 1);
  if (!rest.empty() && rest.front() != ' ') return false;
  value = trim_spaces(rest);
  return simple_plain(value, false);
}

}  // namespace

std::optional<DocMeta> read_doc_meta_fast(std::string_view yaml) {
  if (!is_valid_utf8(yaml)) return std::nullopt;
  DocMeta meta;
  unsigned seen = 0;  // declared keys met, one bit each
  std::size_t pos = 0;
  bool in_meta = false;
  std::size_t meta_indent = 0;
  while (pos < yaml.size()) {
    std::size_t nl = yaml.find('\n', pos);
    std::size_t end = nl == std::string_view::npos ? yaml.size() : nl + 1;
    std::string_view line = yaml.substr(pos, end - pos);
    pos = end;
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find('\r') != std::string_view::npos || line.find('\t') != std::string_view::npos)
      return std::nullopt;
    if (trim_spaces(line).empty()) continue;
    if (line.front() == '#') continue;
    if (line.front() == ' ') {
      if (!in_meta) return std::nullopt;
      std::size_t indent = line.find_first_not_of(' ');
      if (line[indent] == '#') return std::nullopt;
      if (meta_indent == 0) meta_indent = indent;
      if (indent != meta_indent) return std::nullopt;
      std::string_view key, value;
      if (!split_entry(line.substr(indent), key, value)) return std::nullopt;
      auto [it, fresh] = meta.meta.try_emplace(std::string(key), resolved(value));
      if (!fresh) return std::nullopt;
      continue;
    }
    in_meta = false;
    std::string_view key, value;
    if (!split_entry(line, key, value)) {
      // "keywords: [a, b]" is the one flow value read here.
      if (!line.starts_with("keywords: [") && !line.starts_with("keywords:  [")) return std::nullopt;
      std::string_view flow = trim_spaces(line.substr(9));
      if (!flow.ends_with(']')) return std::nullopt;
      if (seen & (1u << 5)) return std::nullopt;
      seen |= 1u << 5;
      std::string_view inner = trim_spaces(flow.substr(1, flow.size() - 2));
      while (!inner.empty()) {
        std::size_t comma = inner.find(',');
        std::string_view item = trim_spaces(inner.substr(0, comma));
        if (item.empty() || !simple_plain(item, true)) return std::nullopt;
        if (resolve_plain_scalar(item).type == YamlScalarType::Null) return std::nullopt;
        meta.keywords.emplace_back(item);
        if (comma == std::string_view::npos) break;
        inner = inner.substr(comma + 1);
        if (trim_spaces(inner).empty()) return std::nullopt;
      }
      continue;
    }
    int index = -1;
    for (int k = 0; k < 9; ++k)
      if (kDocMetaKeys[k] == key) index = k;
    if (index < 0) {
      auto [it, fresh] = meta.kept.try_emplace(std::string(key), resolved(value));
      if (!fresh) return std::nullopt;
      continue;
    }
    if (seen & (1u << index)) return std::nullopt;
    seen |= 1u << index;
    bool null = resolve_plain_scalar(value).type == YamlScalarType::Null;
    switch (index) {
      case 5:  // keywords written as a block list or null
        if (!null) return std::nullopt;
        break;
      case 6: {  // target
        if (null) break;
        YamlScalarValue v = resolve_plain_scalar(value);
        if (v.type != YamlScalarType::Int || v.is_unsigned || v.integer < 0 ||
            v.integer > std::numeric_limits<std::uint32_t>::max())
          return std::nullopt;
        meta.target = static_cast<std::uint32_t>(v.integer);
        break;
      }
      case 7:  // meta: a block below, or null
        if (!null) return std::nullopt;
        if (!value.empty()) break;
        in_meta = true;
        meta_indent = 0;
        break;
      default: {
        std::optional<std::string>* slot = index == 0   ? &meta.id
                                           : index == 1 ? &meta.title
                                           : index == 2 ? &meta.label
                                           : index == 3 ? &meta.status
                                           : index == 4 ? &meta.synopsis
                                                        : &meta.trashed_from;
        if (!null) *slot = std::string(value);
        break;
      }
    }
  }
  return meta;
}

}  // namespace vorin
