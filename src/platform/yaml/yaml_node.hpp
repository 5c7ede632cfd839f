#pragma once
// The value tree that YAML text reads into: mappings keep their entries in
// file order (repeated keys included), sequences their items, and scalars
// their text exactly as the YAML reader gave it, with its style and place.
// Meaning (null, boolean, number, text) is decided later by the scalar
// resolver, never by the reader.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

enum class YamlKind { Scalar, Sequence, Mapping };

enum class YamlScalarStyle { Plain, SingleQuoted, DoubleQuoted, Literal, Folded };

// Where a node starts: zero-based line and column, as the reader reports them.
struct YamlMark {
  int line = 0;
  int column = 0;
  bool operator==(const YamlMark&) const = default;
};

struct YamlEntry;

struct YamlNode {
  YamlKind kind = YamlKind::Scalar;
  // Scalars: the text after unquoting and folding. An empty value, "~" and
  // the null words keep the text they were written with.
  std::string text;
  YamlScalarStyle style = YamlScalarStyle::Plain;
  // The explicit tag as resolved by the reader ("tag:yaml.org,2002:str",
  // "!local"); empty when the node has none.
  std::string tag;
  YamlMark mark;
  // Collections: written in flow style ("[a, b]", "{a: b}").
  bool flow = false;
  std::vector<YamlNode> items;     // Sequence
  std::vector<YamlEntry> entries;  // Mapping, in file order

  bool is_scalar() const { return kind == YamlKind::Scalar; }
  bool is_sequence() const { return kind == YamlKind::Sequence; }
  bool is_mapping() const { return kind == YamlKind::Mapping; }
  bool quoted() const { return kind == YamlKind::Scalar && style != YamlScalarStyle::Plain; }

  bool operator==(const YamlNode&) const;
};

struct YamlEntry {
  YamlNode key;
  YamlNode value;
  bool operator==(const YamlEntry&) const = default;
};

// A plain scalar node (for building trees in code and tests).
YamlNode yaml_plain_scalar(std::string text);

}  // namespace vorin
