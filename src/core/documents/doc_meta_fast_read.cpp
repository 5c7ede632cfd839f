/*
 * Reads front matter line by line into a DocMeta without building a YAML tree, and gives none as
 * soon as a line leaves the simple shape it handles. read_doc_meta_fast cuts the lines,
 * split_entry parts key from value, and the value goes to the quoted, flow or plain scalar helper
 * that fits it. A half-filled record is dropped with the none, so helpers may write into it before
 * they fail. Refusing a doubtful line costs a slower read; accepting it wrongly would change what
 * a document means.
 */
#include "core/documents/doc_meta_fast_read.hpp"

#include <limits>

#include "base/utf8.hpp"
#include "core/documents/front_matter_line_value.hpp"
#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {
namespace {

std::string_view trim_spaces(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// Splits "key: value" (or "key:"); false when the key is not that simple.
bool split_entry(std::string_view line, std::string_view& key, std::string_view& value) {
  std::size_t i = 0;
  while (i < line.size() && is_simple_key_char(line[i])) ++i;
  // The scan must stop on the colon and not before it: "target: 1500" stops at 6 and gives
  // "target" and "1500", while ": x" stops at 0 and is refused.
  if (i == 0 || i >= line.size() || line[i] != ':') return false;
  if (line[0] == '-') return false;
  key = line.substr(0, i);
  std::string_view rest = line.substr(i + 1);
  // In YAML a colon ends a plain key only before a blank or the line end, so "a:b" is one scalar
  // and no entry.
  if (!rest.empty() && rest.front() != ' ') return false;
  value = trim_spaces(rest);
  return true;
}

bool is_quoted(std::string_view value) { return !value.empty() && (value.front() == '\'' || value.front() == '"'); }

bool is_flow(std::string_view value) { return !value.empty() && (value.front() == '[' || value.front() == '{'); }

// The value of a key the record keeps as it is, or of a custom field.
std::optional<PlainValue> kept_line_value(std::string_view value) {
  if (is_flow(value)) return read_flow_line_value(value);
  if (is_quoted(value)) {
    auto text = read_quoted_line_scalar(value);
    if (!text) return std::nullopt;
    return PlainValue(std::move(*text));
  }
  if (!is_simple_plain_scalar(value, false)) return std::nullopt;
  return plain_scalar_value(value);
}

// "keywords: [a, b]": plain items only, none of them null.
bool read_keyword_list(std::string_view flow, std::vector<std::string>& keywords) {
  if (!flow.ends_with(']')) return false;
  std::string_view inner = trim_spaces(flow.substr(1, flow.size() - 2));
  while (!inner.empty()) {
    std::size_t comma = inner.find(',');
    std::string_view item = trim_spaces(inner.substr(0, comma));
    if (item.empty() || !is_simple_plain_scalar(item, true)) return false;
    if (resolve_plain_scalar(item).type == YamlScalarType::Null) return false;
    keywords.emplace_back(item);
    if (comma == std::string_view::npos) break;
    inner = inner.substr(comma + 1);
    // A comma needs an item after it: "[a, ]" is refused here, while "[]" skips the loop and gives
    // an empty list.
    if (trim_spaces(inner).empty()) return false;
  }
  return true;
}

}  // namespace

std::optional<DocMeta> read_doc_meta_fast(std::string_view yaml) {
  // The YAML library guesses UTF-16 or UTF-32 from NUL bytes near the start.
  if (!is_valid_utf8(yaml) || yaml.find('\0') != std::string_view::npos) return std::nullopt;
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
    // One "\n" and one "\r" were taken off above, so a "\r" found now stands inside the line,
    // where YAML would see a line break.
    if (line.find('\r') != std::string_view::npos || line.find('\t') != std::string_view::npos)
      return std::nullopt;
    if (trim_spaces(line).empty()) continue;
    if (line.front() == '#') continue;
    if (line.front() == ' ') {
      if (!in_meta) return std::nullopt;
      std::size_t indent = line.find_first_not_of(' ');
      if (line[indent] == '#') return std::nullopt;
      // Zero means not yet set. The first field fixes the block's indent and later ones must match
      // it: after "  a: 1", a line "    b: 2" gives none.
      if (meta_indent == 0) meta_indent = indent;
      if (indent != meta_indent) return std::nullopt;
      std::string_view key, value;
      if (!split_entry(line.substr(indent), key, value)) return std::nullopt;
      auto read = kept_line_value(value);
      if (!read) return std::nullopt;
      auto [it, fresh] = meta.meta.try_emplace(std::string(key), std::move(*read));
      if (!fresh) return std::nullopt;
      continue;
    }
    // An unindented key closes the meta block; blank lines and unindented comments were passed
    // over above and leave it open.
    in_meta = false;
    std::string_view key, value;
    if (!split_entry(line, key, value)) return std::nullopt;
    int index = -1;
    // The index is the key's place in kDocMetaKeys, and the tests, the switch and the bits in
    // `seen` rely on it: 5 is keywords, 6 target, 7 meta, 8 trashed_from. Reordering that array or
    // adding a key means changing them together.
    for (int k = 0; k < 9; ++k)
      if (kDocMetaKeys[k] == key) index = k;
    if (index < 0) {
      auto read = kept_line_value(value);
      if (!read) return std::nullopt;
      auto [it, fresh] = meta.kept.try_emplace(std::string(key), std::move(*read));
      if (!fresh) return std::nullopt;
      continue;
    }
    if (seen & (1u << index)) return std::nullopt;
    seen |= 1u << index;
    // "keywords: [a, b]" is the one flow value of a declared key read here, and
    // a quoted value is read for the text keys only.
    if (index == 5 && value.starts_with('[')) {
      if (!read_keyword_list(value, meta.keywords)) return std::nullopt;
      continue;
    }
    const bool text_key = index <= 4 || index == 8;
    if (text_key && is_quoted(value)) {
      auto text = read_quoted_line_scalar(value);
      if (!text) return std::nullopt;
      (index == 0   ? meta.id
       : index == 1 ? meta.title
       : index == 2 ? meta.label
       : index == 3 ? meta.status
       : index == 4 ? meta.synopsis
                    : meta.trashed_from) = std::move(*text);
      continue;
    }
    if (!is_simple_plain_scalar(value, false)) return std::nullopt;
    bool null = resolve_plain_scalar(value).type == YamlScalarType::Null;
    switch (index) {
      case 5:  // keywords written as a block list or null
        // An empty "keywords:" passes as null. If a block list follows, its first "- item" line
        // fails in split_entry, or as an indented line outside meta.
        if (!null) return std::nullopt;
        break;
      case 6: {  // target
        if (null) break;
        YamlScalarValue v = resolve_plain_scalar(value);
        // Negative numbers, other types and values above 4294967295 are left to the full reader,
        // which reports them as errors.
        if (v.type != YamlScalarType::Int || v.is_unsigned || v.integer < 0 ||
            v.integer > std::numeric_limits<std::uint32_t>::max())
          return std::nullopt;
        meta.target = static_cast<std::uint32_t>(v.integer);
        break;
      }
      case 7:  // meta: a block below, or null
        if (!null) return std::nullopt;
        // A written null such as "meta: null" leaves the block closed, so an indented entry after
        // it gives none; a bare "meta:" opens it.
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
