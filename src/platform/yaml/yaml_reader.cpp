/*
 * Reads one YAML document into a node tree by letting the yaml-cpp parser drive an event handler.
 * The reader checks size and encoding first, then TreeBuilder assembles nodes on a stack and looks
 * back into the source text for what the events leave out, such as quoting style and the spelling
 * of a null. Limits on depth and node count stop the parser by an exception, which read_yaml turns
 * into an ordinary error like those of the library.
 */
#include "platform/yaml/yaml_reader.hpp"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <map>
#include <new>
#include <sstream>
#include <utility>

#include "base/utf8.hpp"

namespace vorin {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Thrown by the event handler to stop the parser; caught in read_yaml.
struct StopReading {
  YamlError error;
};

YamlMark mark_of(const YAML::Mark& mark) {
  // A null mark carries no position, so the start of the text stands in for it.
  if (mark.is_null()) return {};
  return {mark.line, mark.column};
}

YamlError error_at(std::string message, const YAML::Mark& mark) {
  const YamlMark at = mark_of(mark);
  return {std::move(message), at.line, at.column};
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The offset of the node's own content: anchors and tags before it skipped.
std::size_t content_offset(std::string_view src, int pos) {
  // Without a position the end of the text is returned, where style_at finds a plain style and
  // null_text_at an empty text.
  if (pos < 0) return src.size();
  std::size_t at = static_cast<std::size_t>(pos);
  // An anchor and a tag may stand in either order, hence the loop: for "&a !!str 'x'" from 0 it
  // stops at offset 9, the quote.
  while (at < src.size() && (src[at] == '&' || src[at] == '!')) {
    while (at < src.size() && !is_blank(src[at])) ++at;
    while (at < src.size() && is_blank(src[at])) ++at;
  }
  return at;
}

YamlScalarStyle style_at(std::string_view src, std::size_t at) {
  if (at >= src.size()) return YamlScalarStyle::Plain;
  switch (src[at]) {
    case '"': return YamlScalarStyle::DoubleQuoted;
    case '\'': return YamlScalarStyle::SingleQuoted;
    case '|': return YamlScalarStyle::Literal;
    case '>': return YamlScalarStyle::Folded;
    default: return YamlScalarStyle::Plain;
  }
}

// The reader reports "~", the null words and an empty value alike as null;
// the source tells which one was written.
std::string null_text_at(std::string_view src, std::size_t at) {
  for (std::string_view word : {"~", "null", "Null", "NULL"}) {
    if (src.substr(at, word.size()) != word) continue;
    const std::size_t end = at + word.size();
    // The word must end here: "~" in "[~]" is followed by a bracket and counts, while the start of
    // "nullable" does not.
    if (end == src.size() || is_blank(src[end]) || src[end] == ',' || src[end] == ']' || src[end] == '}' ||
        src[end] == '#' || src[end] == ':') {
      return std::string(word);
    }
  }
  return {};
}

// The reader turns the escapes "\\N" and "\\_" into the single bytes 0x85 and
// 0xA0 rather than their UTF-8 form; since the text was UTF-8, every byte
// that is not valid UTF-8 in a quoted scalar came from such an escape.
std::string repair_escaped_bytes(const std::string& value) {
  if (is_valid_utf8(value)) return value;
  std::string out;
  std::size_t pos = 0;
  while (pos < value.size()) {
    char32_t cp = 0;
    const std::size_t len = decode_utf8(value, pos, cp);
    if (len == 0) {
      // The cast keeps the byte's value from being sign-extended: 0x85 becomes code point U+0085,
      // written as the two bytes C2 85.
      append_utf8(out, static_cast<unsigned char>(value[pos]));
      ++pos;
    } else {
      out.append(value, pos, len);
      pos += len;
    }
  }
  return out;
}

// Keys count as nodes too, so "{a: 1}" makes three: the mapping, the key and the value.
std::size_t count_nodes(const YamlNode& node) {
  std::size_t n = 1;
  for (const auto& item : node.items) n += count_nodes(item);
  for (const auto& entry : node.entries) n += count_nodes(entry.key) + count_nodes(entry.value);
  return n;
}

// Open collections wait on stack_, the innermost last. Every complete node, scalar or collection,
// goes through finish, which hands it to the collection now on top or makes it the root. One
// builder serves one document.
class TreeBuilder final : public YAML::EventHandler {
 public:
  TreeBuilder(std::string_view src, const YamlReadLimits& limits)
      : src_(src),
        max_depth_(limits.max_depth),
        max_nodes_(std::max(limits.min_nodes, src.size() * limits.nodes_per_byte)) {}

  bool has_root() const { return has_root_; }
  YamlNode take_root() { return std::move(root_); }
  const YAML::Mark& document_mark() const { return document_mark_; }

  void OnDocumentStart(const YAML::Mark& mark) override { document_mark_ = mark; }
  void OnDocumentEnd() override {}

  // Flow mappings are exempt from the check below, since "{a}" may leave out the colon.
  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    YamlNode node;
    node.mark = mark_of(mark);
    // A line of a block mapping without ":" reads as a key with an empty
    // value placed on the key itself; other YAML readers refuse such a line.
    if (!stack_.empty() && stack_.back().node.is_mapping() && !stack_.back().node.flow && stack_.back().has_key &&
        stack_.back().key.mark == node.mark) {
      throw StopReading{error_at("a line of a mapping without \":\"", mark)};
    }
    node.text = null_text_at(src_, content_offset(src_, mark.pos));
    count(1, mark);
    finish(std::move(node), anchor, mark);
  }

  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    // An anchor is stored only when its node is complete, so an alias inside its own node, as in
    // "&a [*a]", is not found.
    const auto found = anchors_.find(anchor);
    if (found == anchors_.end()) throw StopReading{error_at("alias to a node that is not complete", mark)};
    // An alias is charged with the size of the whole subtree it copies, and before the copy is
    // made, because aliases to nodes that hold aliases multiply quickly.
    count(found->second.second, mark);
    finish(found->second.first, 0, mark);
  }

  void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                const std::string& value) override {
    YamlNode node;
    node.mark = mark_of(mark);
    node.style = style_at(src_, content_offset(src_, mark.pos));
    node.text = repair_escaped_bytes(value);
    if (tag == "!") {
      // Non-specific tag of a quoted or block scalar, or an explicit "!": text.
      if (node.style == YamlScalarStyle::Plain) node.tag = "!";
    } else if (tag != "?") {
      // The parser passes "?" for a plain scalar without a tag; the node's tag then stays empty.
      node.tag = tag;
    }
    count(1, mark);
    finish(std::move(node), anchor, mark);
  }

  void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value style) override {
    open(YamlKind::Sequence, mark, tag, anchor, style);
  }
  void OnSequenceEnd() override { close(); }

  void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  YAML::EmitterStyle::value style) override {
    open(YamlKind::Mapping, mark, tag, anchor, style);
  }
  void OnMapEnd() override { close(); }

 private:
  struct Frame {
    YamlNode node;
    YAML::anchor_t anchor = 0;
    YAML::Mark mark;
    bool has_key = false;
    // The key waiting for its value, meaningful only while has_key is set.
    YamlNode key;
  };

  void count(std::size_t n, const YAML::Mark& mark) {
    nodes_ += n;
    if (nodes_ > max_nodes_) throw StopReading{error_at("too many nodes (aliases expand too far)", mark)};
  }

  void open(YamlKind kind, const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
            YAML::EmitterStyle::value style) {
    // Tested before the push, so max_depth_ collections may be open at once: with a limit of 2,
    // "[[1]]" reads and "[[[1]]]" does not.
    if (static_cast<int>(stack_.size()) >= max_depth_) {
      throw StopReading{error_at("nesting deeper than " + std::to_string(max_depth_) + " levels", mark)};
    }
    count(1, mark);
    Frame frame;
    frame.node.kind = kind;
    frame.node.mark = mark_of(mark);
    frame.node.flow = style == YAML::EmitterStyle::Flow;
    if (tag != "?" && tag != "!") frame.node.tag = tag;
    frame.anchor = anchor;
    frame.mark = mark;
    stack_.push_back(std::move(frame));
  }

  void close() {
    // Taken off the stack before finish runs, so that finish sees the parent on top and not the
    // collection itself.
    Frame frame = std::move(stack_.back());
    stack_.pop_back();
    if (frame.has_key) {
      // A key without its value cannot come from the reader; keep it readable anyway.
      frame.node.entries.push_back({std::move(frame.key), YamlNode{}});
    }
    finish(std::move(frame.node), frame.anchor, frame.mark);
  }

  void finish(YamlNode node, YAML::anchor_t anchor, const YAML::Mark& mark) {
    // Copied before the node is moved into the tree; anchor 0 means the node has none. The size is
    // kept so that each alias can be charged without counting again.
    if (anchor != 0) anchors_[anchor] = {node, count_nodes(node)};
    if (stack_.empty()) {
      root_ = std::move(node);
      has_root_ = true;
      return;
    }
    Frame& top = stack_.back();
    if (top.node.kind == YamlKind::Sequence) {
      top.node.items.push_back(std::move(node));
    } else if (!top.has_key) {
      // Nodes in a mapping arrive as key, value, key, value: the first is held in the frame, the
      // next completes the entry. A key may itself be a collection.
      top.key = std::move(node);
      top.has_key = true;
    } else {
      top.node.entries.push_back({std::move(top.key), std::move(node)});
      top.key = YamlNode{};
      top.has_key = false;
    }
  }

  std::string_view src_;
  int max_depth_;
  std::size_t max_nodes_;
  std::size_t nodes_ = 0;
  std::vector<Frame> stack_;
  std::map<YAML::anchor_t, std::pair<YamlNode, std::size_t>> anchors_;
  YamlNode root_;
  bool has_root_ = false;
  YAML::Mark document_mark_;
};

// Line and column of the first byte that is not UTF-8.
YamlError invalid_utf8_error(std::string_view text) {
  YamlError error{"the text is not valid UTF-8", 0, 0};
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = 0;
    const std::size_t len = decode_utf8(text, pos, cp);
    if (len == 0) break;
    if (cp == U'\n') {
      ++error.line;
      error.column = 0;
    } else {
      ++error.column;
    }
    pos += len;
  }
  return error;
}

}  // namespace

Result<YamlNode, YamlError> read_yaml(std::string_view text, const YamlReadLimits& limits) {
  if (text.size() > limits.max_bytes) {
    return YamlError{"the text is larger than " + std::to_string(limits.max_bytes) + " bytes", 0, 0};
  }
  if (!is_valid_utf8(text)) return invalid_utf8_error(text);
  // Removed before parser and builder receive the text, because the builder uses the parser's
  // positions as offsets into the same bytes.
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

  try {
    std::istringstream in{std::string(text)};
    YAML::Parser parser(in);
    TreeBuilder builder(text, limits);
    // A text without a document is no error: it reads as a plain scalar with empty text.
    if (!parser.HandleNextDocument(builder) || !builder.has_root()) return YamlNode{};
    YamlNode root = builder.take_root();
    TreeBuilder second(text, limits);
    // Asking for another document is how trailing ones are noticed. It gets its own builder, so
    // the finished root is untouched, and a fault inside that document is reported as its own
    // error.
    if (parser.HandleNextDocument(second)) {
      return error_at("more than one YAML document", second.document_mark());
    }
    return root;
  } catch (const StopReading& stop) {
    return stop.error;
  } catch (const YAML::Exception& e) {
    return error_at(e.msg, e.mark);
  } catch (const std::bad_alloc&) {
    return YamlError{"the text is too large to read", 0, 0};
  } catch (const std::exception& e) {
    return YamlError{e.what(), 0, 0};
  }
}

}  // namespace vorin
