/*
 * Turns an HTML tree into Markdown by walking it in two ways. Writer::blocks() renders block
 * children as separate strings and gathers the inline children between them in one InlineText,
 * which it flushes as a paragraph whenever a block begins. Text is escaped in two steps: single
 * characters as a text node is added, line starts once the paragraph is complete. Quotes and lists
 * are built from the inside out, content first and line prefixes after, so nesting needs no depth
 * counter.
 */
#include "platform/html/html_markdown.hpp"

#include <algorithm>
#include <vector>

namespace vorin {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Decides which children end the running paragraph. An element not listed counts as inline, and a
// block inside it is then flattened: the "div" in a "span" adds its text to the surrounding
// paragraph.
bool is_block(const HtmlNode& node) {
  return node.is_element() &&
         is_one_of(node.name, {"p", "div", "section", "article", "main", "header", "footer", "aside", "nav",
                               "figure", "figcaption", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li",
                               "blockquote", "pre", "hr", "table", "thead", "tbody", "tfoot", "tr", "dl", "dt",
                               "dd", "address", "details", "summary", "center", "body", "html", "form", "fieldset"});
}

// Covers the characters that are syntax anywhere in a line, so "a*b" becomes "a\*b". Markers that
// count only at a line start are left to escape_line_starts.
std::string escape_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '`' || c == '*' || c == '_' || c == '[' || c == ']' || c == '<' || c == '~') out += '\\';
    out += c;
  }
  return out;
}

// Text joined from pieces with white-space runs made one space.
class InlineText {
 public:
  void add_text(std::string_view text) {
    std::string piece;
    for (char c : text) {
      if (is_space(c)) {
        if (!piece.empty() && piece.back() == ' ') continue;
        piece += ' ';
      } else {
        piece += c;
      }
    }
    // White space also collapses across calls: "one " followed by " two" gives "one two". At the
    // start of the text or after a break the space is dropped too, so no line begins with one.
    if (!piece.empty() && piece.front() == ' ' && (out_.empty() || out_.back() == ' ' || out_.back() == '\n')) {
      piece.erase(0, 1);
    }
    out_ += escape_text(piece);
  }
  // Takes Markdown that is already finished, such as marks or the result of inline_of. Escaping it
  // again would double its backslashes.
  void add_raw(std::string_view text) { out_ += text; }
  // Two spaces before the newline make a Markdown hard break, so spaces already waiting are
  // removed first. A break before any text writes nothing.
  void add_break() {
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
    if (!out_.empty()) out_ += "  \n";
  }
  std::string take() {
    std::string done = std::move(out_);
    // A moved-from string has no guaranteed content; clearing it lets the same object gather the
    // next paragraph.
    out_.clear();
    return done;
  }
  bool empty() const { return out_.empty(); }

 private:
  std::string out_;
};

std::string trim_spaces(std::string text) {
  std::size_t start = 0;
  while (start < text.size() && is_space(text[start])) ++start;
  std::size_t end = text.size();
  while (end > start && is_space(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// A line of prose that Markdown would read as a block marker gets its first character escaped.
std::string escape_line_starts(const std::string& text) {
  std::string out;
  std::size_t line_start = 0;
  // The "<=" lets empty text, or the empty line after a final newline, pass through once; the
  // break below ends the loop at the last line.
  while (line_start <= text.size()) {
    std::size_t line_end = text.find('\n', line_start);
    if (line_end == std::string::npos) line_end = text.size();
    std::string_view line(text.data() + line_start, line_end - line_start);
    std::size_t lead = 0;
    while (lead < line.size() && line[lead] == ' ') ++lead;
    std::string_view rest = line.substr(lead);
    std::string fixed(line.substr(0, lead));
    // "=" and "-" are here because a line of them under text makes that text a heading. "*" is
    // not: escape_text has already dealt with it in prose, and one still bare is emphasis written
    // by wrapped().
    if (!rest.empty() && is_one_of(rest.substr(0, 1), {"#", "+", "-", ">", "=", "|"})) {
      fixed += '\\';
      fixed += rest;
    } else {
      std::size_t digits = 0;
      while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
      // The backslash goes before the punctuation, since Markdown does not treat one before a
      // digit as an escape. "1. May" becomes "1\. May", while "2024 was" stays as it is.
      if (digits > 0 && digits < rest.size() && (rest[digits] == '.' || rest[digits] == ')')) {
        fixed += rest.substr(0, digits);
        fixed += '\\';
        fixed += rest.substr(digits);
      } else {
        fixed += rest;
      }
    }
    out += fixed;
    if (line_end == text.size()) break;
    out += '\n';
    line_start = line_end + 1;
  }
  return out;
}

// Puts `first` before the first line and `rest` before the others. A prefix is written only when a
// further character arrives, so a final newline is not followed by a lone prefix. Empty lines get
// the prefix without its trailing spaces: "a\n\nb" with "- " and two spaces gives "- a\n\n  b".
std::string prefix_lines(const std::string& text, std::string_view first, std::string_view rest) {
  std::string out;
  bool at_start = true;
  bool first_line = true;
  for (char c : text) {
    if (at_start) {
      std::string_view prefix = first_line ? first : rest;
      if (c == '\n') {
        std::string_view bare = prefix;
        while (!bare.empty() && bare.back() == ' ') bare.remove_suffix(1);
        out += bare;
      } else {
        out += prefix;
      }
      at_start = false;
      first_line = false;
    }
    out += c;
    if (c == '\n') at_start = true;
  }
  return out;
}

// A code fence must be longer than any run of the same character inside it, or the code would
// close it early. A longest run of 3 gives 4 characters; with no run at all, `at_least` decides.
std::string longest_run_fence(std::string_view text, char fence_char, std::size_t at_least) {
  std::size_t longest = 0, run = 0;
  for (char c : text) {
    run = c == fence_char ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return std::string(std::max(at_least, longest + 1), fence_char);
}

class Writer {
 public:
  explicit Writer(const HtmlLinkResolver& resolve) : resolve_(resolve) {}

  // The blocks of a container, separated by empty lines.
  std::string blocks(const HtmlNode& node) {
    std::vector<std::string> out;
    InlineText pending;
    // Ends the paragraph gathered so far. White space between block tags trims to nothing and so
    // makes no paragraph.
    auto flush = [&] {
      std::string paragraph = trim_spaces(pending.take());
      if (!paragraph.empty()) out.push_back(escape_line_starts(paragraph));
    };
    for (const auto& child : node.children) {
      if (is_block(*child)) {
        // The inline content before this block has to be written first to keep document order.
        flush();
        std::string block = this->block(*child);
        if (!block.empty()) out.push_back(std::move(block));
      } else {
        inline_node(*child, pending);
      }
    }
    flush();
    std::string joined;
    for (const std::string& block : out) {
      if (!joined.empty()) joined += "\n\n";
      joined += block;
    }
    return joined;
  }

 private:
  // Renders one block element by its tag; containers without a form of their own go back to
  // blocks(). An empty result means there is nothing to write, and both callers skip it.
  std::string block(const HtmlNode& node) {
    const std::string& tag = node.name;
    if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6') {
      std::string text = inline_of(node);
      // A "#" heading is a single line, so a newline left by "br" would push the rest of the text
      // out of it.
      for (char& c : text) {
        if (c == '\n') c = ' ';
      }
      text = trim_spaces(text);
      if (text.empty()) return {};
      return std::string(static_cast<std::size_t>(tag[1] - '0'), '#') + " " + text;
    }
    if (tag == "ul" || tag == "ol") return list(node, tag == "ol");
    if (tag == "blockquote") {
      const std::string inner = blocks(node);
      return inner.empty() ? std::string() : prefix_lines(inner, "> ", "> ");
    }
    if (tag == "pre") {
      // The plain text is taken without escaping, since Markdown reads fenced code literally; tags
      // inside the "pre" leave only their text.
      std::string code = html_text_content(node);
      if (code.starts_with('\n')) code.erase(0, 1);
      while (!code.empty() && (code.back() == '\n' || code.back() == ' ')) code.pop_back();
      const std::string fence = longest_run_fence(code, '`', 3);
      return fence + "\n" + code + "\n" + fence;
    }
    if (tag == "hr") return "---";
    if (tag == "table") return table(node);
    return blocks(node);
  }

  std::string list(const HtmlNode& node, bool ordered) {
    std::string out;
    std::size_t number = 1;
    for (const auto& child : node.children) {
      if (!child->is_element()) continue;
      // An item is rendered as blocks, so it can hold paragraphs and further lists. An element
      // other than "li" becomes an item of its own.
      std::string item = child->is_element("li") ? blocks(*child) : block(*child);
      if (item.empty()) continue;
      // The number moves on only for items that are written, so skipped empty ones leave no gap.
      const std::string marker = ordered ? std::to_string(number++) + ". " : std::string("- ");
      if (!out.empty()) out += '\n';
      // Later lines are indented by the marker's width, which keeps them inside the item: three
      // spaces after "1. ", four after "10. ".
      out += prefix_lines(item, marker, std::string(marker.size(), ' '));
    }
    return out;
  }

  // Descends only into table sections, so the rows of a table nested in a cell are not mixed with
  // the outer ones; that table's text ends up inline in its cell.
  void collect_rows(const HtmlNode& node, std::vector<const HtmlNode*>& rows) {
    for (const auto& child : node.children) {
      if (child->is_element("tr")) rows.push_back(child.get());
      else if (child->is_element() && is_one_of(child->name, {"thead", "tbody", "tfoot"})) collect_rows(*child, rows);
    }
  }

  // Works in two passes, because the width is known only after all rows are read. The first row
  // with cells becomes the header, whether it holds "th" or "td", as a Markdown table needs one.
  std::string table(const HtmlNode& node) {
    std::vector<const HtmlNode*> rows;
    collect_rows(node, rows);
    std::vector<std::vector<std::string>> cells;
    std::size_t width = 0;
    for (const HtmlNode* row : rows) {
      std::vector<std::string> line;
      for (const auto& cell : row->children) {
        if (!cell->is_element("td") && !cell->is_element("th")) continue;
        std::string text = inline_of(*cell);
        std::string flat;
        // A cell has to stay on one line, and a bare "|" would end it.
        for (char c : text) {
          if (c == '\n') flat += ' ';
          else if (c == '|') flat += "\\|";
          else flat += c;
        }
        line.push_back(trim_spaces(flat));
      }
      width = std::max(width, line.size());
      if (!line.empty()) cells.push_back(std::move(line));
    }
    if (cells.empty()) return {};
    std::string out;
    for (std::size_t r = 0; r < cells.size(); ++r) {
      // Shorter rows are filled with empty cells: with rows of 2 and 3 cells, the first gets a
      // third.
      cells[r].resize(width);
      out += "|";
      for (const std::string& cell : cells[r]) out += " " + cell + " |";
      out += "\n";
      if (r == 0) {
        out += "|";
        for (std::size_t c = 0; c < width; ++c) out += " --- |";
        out += "\n";
      }
    }
    out.pop_back();
    return out;
  }

  // Renders the children into a buffer of their own and trims the result, so callers can set marks
  // directly against the text.
  std::string inline_of(const HtmlNode& node) {
    InlineText text;
    for (const auto& child : node.children) inline_node(*child, text);
    return trim_spaces(text.take());
  }

  // Markdown does not read marks with spaces just inside them as emphasis, hence the trimmed
  // content. Empty content writes nothing, as bare marks would show up as text.
  void wrapped(const HtmlNode& node, InlineText& out, std::string_view mark) {
    const std::string inner = inline_of(node);
    if (inner.empty()) return;
    out.add_raw(mark);
    out.add_raw(inner);
    out.add_raw(mark);
  }

  void inline_node(const HtmlNode& node, InlineText& out) {
    if (!node.is_element()) {
      out.add_text(node.text);
      return;
    }
    const std::string& tag = node.name;
    if (tag == "br") return out.add_break();
    if (tag == "em" || tag == "i" || tag == "cite" || tag == "var") return wrapped(node, out, "*");
    if (tag == "strong" || tag == "b") return wrapped(node, out, "**");
    if (tag == "del" || tag == "s" || tag == "strike") return wrapped(node, out, "~~");
    if (tag == "code" || tag == "kbd" || tag == "samp" || tag == "tt") {
      std::string code;
      for (char c : html_text_content(node)) code += is_space(c) ? ' ' : c;
      if (trim_spaces(code).empty()) return;
      const std::string fence = longest_run_fence(code, '`', 1);
      // A backtick at either edge would merge with the fence, so a space goes on both sides, which
      // Markdown strips again. The code "`a" has a longest run of 1 and becomes "`` `a ``".
      const bool pad = code.front() == '`' || code.back() == '`';
      out.add_raw(fence + (pad ? " " : "") + code + (pad ? " " : "") + fence);
      return;
    }
    if (tag == "img") return picture(node, out);
    if (tag == "a") return link(node, out);
    // Any other element loses its tag and keeps its content.
    for (const auto& child : node.children) inline_node(*child, out);
  }

  // A missing attribute and an address the resolver turns down give the same empty answer, so
  // callers need one fallback only.
  std::optional<std::string> destination_of(const HtmlNode& node, std::string_view attribute) {
    const auto value = html_attribute(node, attribute);
    if (!value) return std::nullopt;
    auto resolved = resolve_(*value);
    if (!resolved) return std::nullopt;
    return markdown_destination(*resolved);
  }

  void picture(const HtmlNode& node, InlineText& out) {
    std::string alt;
    if (auto value = html_attribute(node, "alt")) {
      // The alternative text passes through InlineText to get the same space joining and escaping
      // as prose.
      InlineText text;
      text.add_text(*value);
      alt = trim_spaces(text.take());
    }
    const auto destination = destination_of(node, "src");
    if (!destination) {
      out.add_raw(alt);
      return;
    }
    out.add_raw("![" + alt + "](" + *destination + ")");
  }

  void link(const HtmlNode& node, InlineText& out) {
    const std::string text = inline_of(node);
    const auto destination = destination_of(node, "href");
    // A link without text writes nothing, even when its address is good.
    if (!destination || text.empty()) {
      out.add_raw(text);
      return;
    }
    out.add_raw("[" + text + "](" + *destination + ")");
  }

  // Held by reference: the resolver must outlive the Writer.
  const HtmlLinkResolver& resolve_;
};

}  // namespace

std::string markdown_destination(std::string_view address) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(address.size());
  for (char ch : address) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed, pass the "<=
    // 0x20" test and be encoded. "%" is left alone, so existing escapes survive: "a%20b" is
    // unchanged, while "a b(1)" becomes "a%20b%281%29".
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f || ch == '(' || ch == ')' || ch == '<' || ch == '>' || ch == '\\') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

// Only the children of `fragment` are rendered, never its own tag: an "h1" passed here comes out
// as a plain paragraph.
std::string html_to_markdown(const HtmlNode& fragment, const HtmlLinkResolver& resolve) {
  Writer writer(resolve);
  return writer.blocks(fragment);
}

}  // namespace vorin
