/*
 * Turns RTF bytes into Markdown text plus a list of import issues, or treats the bytes as plain
 * lines when they don't open with an RTF signature. A tokenizer feeds one token at a time to a
 * handler that works on a stack of group states: an opening brace copies the top state, a closing
 * brace drops it. Text lands in numbered blocks, block 0 being the document body; notes and field
 * results get blocks of their own. When such a group closes, its block is rendered and the outcome
 * is put into the enclosing block as finished Markdown. Raw bytes are held back until a token
 * other than text or a hex escape arrives, then decoded together with the current encoding. At the
 * end block 0 is rendered and the collected footnotes follow it as numbered definitions.
 */
#include "core/import/rtf_reader.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "base/utf8.hpp"
#include "platform/encoding/text_encoding.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// Counts stack entries, the base frame included, so 10,000 groups can be open at once; deeper ones
// are merely counted in overflow_.
constexpr std::size_t kMaxGroupEntries = 10'001;
// Stands for a raw piece in the plain text of a paragraph. It keeps a paragraph made up of just a
// note mark from passing for empty, and a "#" beside a note from passing for a scene break.
constexpr std::string_view kMarker = "\x01";

// Decides where a group's text goes and how its control words are read. Nested groups inherit it,
// so everything inside a skipped group stays skipped.
enum class GroupKind { normal, skipped, field_instruction, picture, attachment, style_sheet, scrivener_note };
// What pop_group does when the group closes. Unlike the kind it isn't inherited: open_group resets
// it, otherwise each inner brace would run the outer group's action again.
enum class EndAction { none, footnote, comment, field, picture, attachment };
enum class PictureFormat { none, png, jpg, unsupported };

// The state of one open group. Since open_group copies the whole frame, formatting set inside
// braces ends with them and needs no undoing.
struct Frame {
  // Index into fields_. The instruction and result groups inherit it from the field group around
  // them, which is how they find their field.
  std::optional<std::size_t> field;
  // Index into blocks_ of the block that receives this group's text.
  std::size_t block = 0;
  int skip_count = 1;
  bool bold = false;
  bool emphasis = false;
  bool strike = false;
  bool underline = false;
  // True until the group's first content. While it is set, a control word may name a destination;
  // later the same word is an ordinary one.
  bool just_opened = false;
  // Set by \* at the start of a group: if the word after it is unknown, the group is skipped.
  bool ignorable = false;
  // For scrivener_note groups: text is dropped until the word "text" has set this.
  bool note_armed = false;
  GroupKind kind = GroupKind::normal;
  // 0 for body text, otherwise the Markdown heading level 1 to 3.
  int heading = 0;
  EndAction action = EndAction::none;
  // Which list this indexes depends on the action: blocks_ for footnotes and comments, else
  // fields_, pictures_ or attachments_.
  std::size_t action_index = 0;
};

// A raw run is already Markdown, such as "[^1]", and is written without escaping or emphasis
// marks.
enum class RunType { text, raw, line_break };

struct Run {
  RunType type = RunType::text;
  std::string text;
  bool bold = false;
  bool emphasis = false;
  bool strike = false;
};

// Either a list of runs or, with raw set, finished Markdown in raw_text; then runs and heading are
// ignored.
struct Paragraph {
  bool raw = false;
  std::string raw_text;
  std::vector<Run> runs;
  int heading = 0;
};

// The paragraph still being filled is kept apart from the finished ones, so text without a closing
// \par is rendered too.
struct Block {
  std::vector<Paragraph> done;
  Paragraph current;
};

// The block holds the visible result and is made along with the field, before the result group is
// met.
struct Field {
  std::string instruction;
  std::size_t block = 0;
};

// Image data arrives as hex digits or as \bin bytes; close_picture prefers the bytes when there
// are some.
struct Picture {
  std::string hex;
  std::string binary;
  PictureFormat format = PictureFormat::none;
};

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// -1 marks a character that isn't a hex digit; callers use that as their test.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

// The text of a paragraph's pieces: text as it is, a line break as "\n", a raw piece as U+0001.
std::string rtf_pieces_text(const std::vector<Run>& runs) {
  std::string out;
  for (const Run& run : runs) {
    if (run.type == RunType::text) out += run.text;
    else if (run.type == RunType::line_break) out += '\n';
    else out += kMarker;
  }
  return out;
}

// A raw run never counts as blank, so trimming the ends of a paragraph can't lose a note mark or a
// link.
bool is_blank_run(const Run& run) {
  return run.type == RunType::line_break || (run.type == RunType::text && is_blank(run.text));
}

// Renders one paragraph; an empty result tells render_block to leave it out. Inline mode, used for
// notes and field results, keeps everything on one line and knows no headings, scene breaks or
// line-start escapes.
std::string render_paragraph(const Paragraph& paragraph, bool inline_mode) {
  if (paragraph.raw) return paragraph.raw_text;
  const std::string plain = rtf_pieces_text(paragraph.runs);
  const std::string_view trimmed = trim_white_space(plain);
  if (trimmed.empty()) return {};
  // Compared with the text before escaping, because "*" would already be "\*" afterwards. Inline,
  // a lone "*" stays ordinary text.
  if (!inline_mode && (trimmed == "#" || trimmed == "*" || trimmed == "* * *" || trimmed == "***" || trimmed == "~")) {
    return "* * *";
  }
  // Blank runs and line breaks at both ends are cut, so no hard break is left dangling at the
  // start or end of the paragraph.
  std::size_t first = 0;
  std::size_t last = paragraph.runs.size();
  while (first < last && is_blank_run(paragraph.runs[first])) ++first;
  while (last > first && is_blank_run(paragraph.runs[last - 1])) --last;
  const bool heading = !inline_mode && paragraph.heading > 0;
  std::string out;
  for (std::size_t i = first; i < last; ++i) {
    const Run& run = paragraph.runs[i];
    if (run.type == RunType::raw) {
      out += run.text;
      continue;
    }
    if (run.type == RunType::line_break) {
      // A backslash before a newline is Markdown's hard line break.
      out += inline_mode ? " " : "\\\n";
      continue;
    }
    std::string text = run.text;
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text[at] == '\t' || text[at] == '\v') text[at] = ' ';
    }
    bool starts_line = false;
    // At the start of a line leading space must go: four spaces there would make a Markdown code
    // block.
    if (!inline_mode && (out.empty() || out.back() == '\n')) {
      text = std::string(trim_white_space_start(text));
      starts_line = true;
    }
    // Blank runs get no marks, since "** **" isn't valid emphasis and would show its asterisks.
    if (is_blank(text)) {
      out += text;
      continue;
    }
    // White space is moved outside the marks, because Markdown wants them to touch the text: a
    // bold " word " becomes " **word** ".
    const std::string_view body_start = trim_white_space_start(text);
    const std::string lead = text.substr(0, text.size() - body_start.size());
    const std::string_view core = trim_white_space_end(body_start);
    const std::string trail(body_start.substr(core.size()));
    // Bold is dropped in a heading, while emphasis and strike are kept.
    const bool bold = run.bold && !heading;
    std::string open;
    if (run.strike) open += "~~";
    if (bold && run.emphasis) open += "***";
    else if (bold) open += "**";
    else if (run.emphasis) open += "*";
    // Reversing the opening marks gives properly nested closing ones: "~~**" closes with "**~~".
    std::string close(open.rbegin(), open.rend());
    out += lead;
    out += open;
    // Line-start escapes are needed only when the text itself begins the line; after an opening
    // mark a "#" can't start a heading.
    out += rtf_escape_markdown(core, starts_line && open.empty() && lead.empty());
    out += close;
    out += trail;
  }
  std::string text(trim_white_space(out));
  if (text.empty()) return {};
  if (heading) text = std::string(static_cast<std::size_t>(paragraph.heading), '#') + " " + text;
  return text;
}

// Joins the paragraphs that render to something, so a row of empty \par leaves no extra gaps. The
// unfinished paragraph comes last.
std::string render_block(const Block& block, bool inline_mode) {
  std::string out;
  const std::string_view joint = inline_mode ? " " : "\n\n";
  const auto add = [&](const Paragraph& paragraph) {
    std::string text = render_paragraph(paragraph, inline_mode);
    if (text.empty()) return;
    if (!out.empty()) out += joint;
    out += text;
  };
  for (const Paragraph& paragraph : block.done) add(paragraph);
  add(block.current);
  return out;
}

// Gives nothing for a number it doesn't know; the caller then falls back to Windows-1252 and
// reports it.
std::optional<TextEncoding> code_page_encoding(std::int64_t number) {
  switch (number) {
    case 874: return TextEncoding::windows_874;
    case 932: return TextEncoding::shift_jis;
    case 936: return TextEncoding::gbk;
    case 949: return TextEncoding::euc_kr;
    case 950: return TextEncoding::big5;
    case 1250: return TextEncoding::windows_1250;
    case 1251: return TextEncoding::windows_1251;
    case 1252: return TextEncoding::windows_1252;
    case 1253: return TextEncoding::windows_1253;
    case 1254: return TextEncoding::windows_1254;
    case 1255: return TextEncoding::windows_1255;
    case 1256: return TextEncoding::windows_1256;
    case 1257: return TextEncoding::windows_1257;
    case 1258: return TextEncoding::windows_1258;
    case 10000: return TextEncoding::macintosh;
    case 65001: return TextEncoding::utf8;
    default: return std::nullopt;
  }
}

// Groups that start with one of these words add no text to the document. The list is consulted
// only for the first word of a group, so the same word later on has no such effect.
constexpr std::string_view kSkippedDestinations[] = {
    "fonttbl",   "colortbl",   "info",        "expandedcolortbl", "listtable", "listoverridetable",
    "revtbl",    "rsidtbl",    "generator",   "xmlnstbl",         "header",    "headerl",
    "headerr",   "headerf",    "footer",      "footerl",          "footerr",   "footerf",
    "pntext",    "pntxta",     "pntxtb",      "listtext",         "nonshppict", "themedata",
    "colorschememapping", "latentstyles", "datastore", "mmathPr", "pgdsctbl", "fldtype",
    "atnid",     "atnauthor",  "atndate",     "atnicn",           "bkmkstart", "bkmkend",
    "xe",        "tc",         "objdata",     "filetbl",          "private",
};

// The text is a view, into the input for runs and binary data, so a token is valid only as long as
// the input it came from.
struct Token {
  enum Type { open, close, word, symbol, hex, binary, run, end } type = end;
  std::string_view text;  // the word, the symbol, the text run or the binary data
  bool has_number = false;
  std::int32_t number = 0;
  unsigned char byte = 0;
};

class RtfReader {
 public:
  // The base frame and block 0 exist from the start. top() relies on the stack never being empty,
  // and the base frame is never popped.
  RtfReader(const RtfComments& notes, RtfPictureSink& sink) : notes_(notes), sink_(sink) {
    stack_.push_back(Frame{});
    blocks_.emplace_back();
  }

  // Expects input that begins with "{\rtf". A reader serves one run, as its state isn't reset.
  RtfConversion run_rtf(std::string_view input) {
    input_ = input;
    while (true) {
      const Token token = next_token();
      if (token.type == Token::end) break;
      handle(token);
    }
    // Text at the very end has no later token to flush it, so it is flushed here, while the frame
    // it belongs to is still on the stack.
    flush_bytes();
    if ((stack_.size() > 1 || overflow_ > 0) && !ended_) {
      // Popping the open groups lets their notes, links and pictures still reach the output. If an
      // issue about the structure was already reported, this one is swallowed.
      structural("a group isn't closed");
      while (stack_.size() > 1) pop_group();
    }
    return finish();
  }

  // Makes each line a paragraph of block 0, so that plain text goes through the same escaping and
  // scene break rules as RTF text. "a\r\nb" gives the paragraphs "a" and "b".
  RtfConversion run_plain(std::string_view input) {
    std::string text;
    {
      // The inner scope frees the decoded copy before the paragraphs are built.
      const std::string decoded = lossy_utf8(input);
      text.reserve(decoded.size());
      for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i] == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n') continue;
        text += decoded[i];
      }
    }
    std::size_t start = 0;
    // "<=" lets the part after the last newline through even when it is empty; an empty paragraph
    // renders to nothing.
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      Paragraph paragraph;
      paragraph.runs.push_back(Run{RunType::text, std::move(line)});
      blocks_[0].done.push_back(std::move(paragraph));
      start = end + 1;
    }
    issues_.push_back(RtfIssue{ImportIssueKind::malformed, "not an RTF file: read as plain text"});
    return finish();
  }

 private:
  // Definitions are numbered by their position in footnotes_, which is the number the references
  // were given when each note was added. The issues are moved out, so this can run only once.
  RtfConversion finish() {
    std::string markdown = render_block(blocks_[0], false);
    for (std::size_t i = 0; i < footnotes_.size(); ++i) {
      if (!markdown.empty()) markdown += "\n\n";
      markdown += "[^" + std::to_string(i + 1) + "]: " + footnotes_[i];
    }
    if (!markdown.empty()) markdown += '\n';
    return RtfConversion{std::move(markdown), std::move(issues_)};
  }

  Token next_token() {
    while (pos_ < input_.size()) {
      const char c = input_[pos_];
      // Line breaks in the RTF source carry no meaning. "ab", a newline and "cd" give two runs,
      // which pending_ joins to "abcd".
      if (c == '\r' || c == '\n') {
        ++pos_;
        continue;
      }
      if (c == '{') {
        ++pos_;
        return Token{Token::open};
      }
      if (c == '}') {
        ++pos_;
        return Token{Token::close};
      }
      if (c == '\\') return backslash_token();
      const std::size_t start = pos_;
      while (pos_ < input_.size()) {
        const char d = input_[pos_];
        if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n') break;
        ++pos_;
      }
      return Token{Token::run, input_.substr(start, pos_ - start)};
    }
    return Token{Token::end};
  }

  // Reads what follows a backslash: a control word with its number, a hex byte, \bin data or a
  // one-character symbol. A backslash at the very end of the input comes out as an escaped
  // backslash.
  Token backslash_token() {
    ++pos_;  // the backslash
    if (pos_ >= input_.size()) return Token{Token::symbol, "\\"};
    const char c = input_[pos_];
    if (is_letter(c)) {
      const std::size_t start = pos_;
      while (pos_ < input_.size() && is_letter(input_[pos_])) ++pos_;
      std::string_view letters = input_.substr(start, pos_ - start);
      // RTF control words have letters only, so an underscore normally ends one. These two
      // prefixes are the exception: "\Scrv_fn" is read whole, while "\b_" is the word "b" followed
      // by the text "_".
      if ((letters == "end" || letters == "Scrv") && pos_ < input_.size() && input_[pos_] == '_') {
        while (pos_ < input_.size() && (is_letter(input_[pos_]) || input_[pos_] == '_')) ++pos_;
        letters = input_.substr(start, pos_ - start);
      }
      Token token{Token::word, letters};
      bool negative = false;
      // A minus belongs to the word only with a digit behind it; in "\b-x" it is text.
      if (pos_ + 1 < input_.size() && input_[pos_] == '-' && is_digit(input_[pos_ + 1])) {
        negative = true;
        ++pos_;
      }
      if (pos_ < input_.size() && is_digit(input_[pos_])) {
        const std::size_t digits_start = pos_;
        while (pos_ < input_.size() && is_digit(input_[pos_])) ++pos_;
        // All digits are consumed but at most ten are used, which can't overflow 64 bits.
        // 99999999999 is cut to 9999999999 and then clamped to 2147483647.
        const std::string_view digits = input_.substr(digits_start, std::min<std::size_t>(pos_ - digits_start, 10));
        std::int64_t value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (negative) value = -value;
        value = std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX);
        token.has_number = true;
        token.number = static_cast<std::int32_t>(value);
      }
      // One space after a control word is its delimiter and not text; a second space would be
      // text.
      if (pos_ < input_.size() && input_[pos_] == ' ') ++pos_;
      // The data must be stepped over by length, since its bytes may look like braces or
      // backslashes. The length is capped at what is left of the input; a missing, zero or
      // negative number means no data.
      if (letters == "bin") {
        const std::size_t length =
            token.has_number && token.number > 0
                ? std::min<std::size_t>(static_cast<std::size_t>(token.number), input_.size() - pos_)
                : 0;
        Token data{Token::binary, input_.substr(pos_, length)};
        pos_ += length;
        return data;
      }
      return token;
    }
    if (c == '\'') {
      // Two hex digits make a byte: "\'e9" is 14 * 16 + 9 = 233. Without them just the quote is
      // consumed, and control_symbol ignores it.
      if (pos_ + 2 < input_.size() && hex_value(input_[pos_ + 1]) >= 0 && hex_value(input_[pos_ + 2]) >= 0) {
        Token token{Token::hex};
        token.byte = static_cast<unsigned char>(hex_value(input_[pos_ + 1]) * 16 + hex_value(input_[pos_ + 2]));
        pos_ += 3;
        return token;
      }
      ++pos_;
      return Token{Token::symbol, "'"};
    }
    // A backslash before a line break means \par. After "\r\n" the remaining "\n" is skipped by
    // next_token.
    if (c == '\r' || c == '\n') {
      ++pos_;
      return Token{Token::word, "par"};
    }
    ++pos_;
    return Token{Token::symbol, input_.substr(pos_ - 1, 1)};
  }

  // Only the first problem with the group structure is reported, as one damaged brace tends to
  // cause more.
  void structural(std::string_view message) {
    if (structural_reported_) return;
    structural_reported_ = true;
    issues_.push_back(RtfIssue{ImportIssueKind::malformed, std::string(message)});
  }

  Frame& top() { return stack_.back(); }

  // Carries out one token. White space or NUL padding after the outermost group is ignored;
  // anything else is reported once and read on as document text.
  void handle(const Token& token) {
    if (ended_) {
      if (token.type == Token::run) {
        const bool spaces = std::all_of(token.text.begin(), token.text.end(), is_ascii_space);
        const bool nuls = std::all_of(token.text.begin(), token.text.end(), [](char c) { return c == '\0'; });
        if (spaces || nuls) return;
      }
      structural("text after the end of the document");
      // A copy of the untouched base frame makes the stack two deep, so a later balanced group
      // doesn't end the document again.
      stack_.push_back(stack_.front());
      ended_ = false;
    }
    // Must come before the token acts, because the token may change the formatting, block, kind or
    // encoding the held bytes belong to. Text and hex tokens don't flush, so a character split
    // over two bytes decodes whole: in Shift_JIS "\'82\'a0" is one character.
    if (token.type != Token::run && token.type != Token::hex) flush_bytes();
    switch (token.type) {
      case Token::open: open_group(); break;
      case Token::close: close_group(); break;
      case Token::symbol: control_symbol(token.text); break;
      case Token::run: text_run(token.text); break;
      case Token::hex: hex_byte(token.byte); break;
      case Token::binary: binary_data(token.text); break;
      case Token::word: control_word(token); break;
      case Token::end: break;
    }
  }

  void open_group() {
    fallback_ = 0;
    if (stack_.size() <= kMaxGroupEntries - 1) {
      Frame frame = top();
      // Inside a skipped group no word may open a destination, or a nested one could bring skipped
      // content back.
      frame.just_opened = top().kind != GroupKind::skipped;
      frame.ignorable = false;
      frame.action = EndAction::none;
      stack_.push_back(frame);
    } else {
      ++overflow_;
      structural("groups nested too deep");
    }
  }

  void close_group() {
    fallback_ = 0;
    // Braces of groups that were too deep are paired off here first, so the stack stays in step
    // with the input.
    if (overflow_ > 0) {
      --overflow_;
    } else if (stack_.size() > 1) {
      pop_group();
      if (stack_.size() == 1) ended_ = true;
    } else {
      structural("an extra closing brace");
    }
  }

  // The innermost group with an end action, if any.
  Frame* action_frame() {
    // The pointer reaches into stack_ and is valid only until the next push or pop.
    for (auto frame = stack_.rbegin(); frame != stack_.rend(); ++frame) {
      if (frame->action != EndAction::none) return &*frame;
    }
    return nullptr;
  }

  void text_run(std::string_view text) {
    if (top().kind == GroupKind::picture) {
      if (Picture* picture = current_picture()) {
        // Picture text is hex data; spaces and other characters between the digits are dropped.
        for (char c : text) {
          if (hex_value(c) >= 0) picture->hex += c;
        }
      }
      return;
    }
    top().just_opened = false;
    if (fallback_ > 0) {
      const std::size_t dropped = std::min<std::size_t>(fallback_, text.size());
      text.remove_prefix(dropped);
      fallback_ -= dropped;
    }
    pending_.append(text);
  }

  void hex_byte(unsigned char byte) {
    // A hex escape counts as one fallback character, not as the four it is written with.
    if (fallback_ > 0) {
      --fallback_;
      return;
    }
    top().just_opened = false;
    pending_ += static_cast<char>(byte);
  }

  void binary_data(std::string_view data) {
    // Binary data outside a picture is dropped.
    if (Picture* picture = current_picture()) picture->binary.append(data);
  }

  void flush_bytes() {
    if (pending_.empty()) return;
    const std::string text = decode_text(pending_, encoding_, true);
    pending_.clear();
    append_text(text);
  }

  void control_symbol(std::string_view symbol) {
    if (symbol == "\t") {
      append_text(" ");
    } else if (symbol == "~") {
      append_text("\xC2\xA0");
    } else if (symbol == "_") {
      // The non-breaking hyphen becomes a plain one.
      append_text("-");
    } else if (symbol == "\\" || symbol == "{" || symbol == "}") {
      top().just_opened = false;
      append_text(symbol);
    } else if (symbol == "*") {
      // just_opened stays set, so the word after \* is still taken as the first of its group.
      if (top().just_opened) top().ignorable = true;
    }
  }

  // Blocks are passed around by index, because adding one may move the others in memory.
  std::size_t new_block() {
    blocks_.emplace_back();
    return blocks_.size() - 1;
  }

  // Tries the first word of a group as a destination and sets up the frame for it. False means the
  // word is an ordinary one and is still to be handled.
  bool destination(const Token& token) {
    const std::string_view word = token.text;
    Frame& frame = top();
    if (std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
        std::end(kSkippedDestinations)) {
      frame.kind = GroupKind::skipped;
    } else if (word == "stylesheet") {
      frame.kind = GroupKind::style_sheet;
    } else if (word == "footnote" || word == "Scrv_fn" || word == "annotation" || word == "Scrv_annot") {
      const bool footnote = word == "footnote" || word == "Scrv_fn";
      const bool scrivener = word.starts_with("Scrv");
      frame.block = new_block();
      // A note starts with clean formatting instead of that of the text it hangs on.
      frame.bold = frame.emphasis = frame.strike = false;
      frame.heading = 0;
      frame.kind = scrivener ? GroupKind::scrivener_note : GroupKind::normal;
      frame.note_armed = false;
      frame.action = footnote ? EndAction::footnote : EndAction::comment;
      frame.action_index = frame.block;
    } else if (word == "field") {
      // The frame keeps its own block; only the fldrslt group inside switches to the new one.
      const std::size_t block = new_block();
      fields_.push_back(Field{{}, block});
      frame.field = fields_.size() - 1;
      frame.action = EndAction::field;
      frame.action_index = fields_.size() - 1;
    } else if (word == "fldinst") {
      frame.kind = GroupKind::field_instruction;
    } else if (word == "fldrslt") {
      // Outside a field the word changes nothing, and the text stays in the enclosing block.
      if (frame.field) {
        frame.block = fields_[*frame.field].block;
        frame.kind = GroupKind::normal;
      }
    } else if (word == "pict") {
      pictures_.emplace_back();
      frame.kind = GroupKind::picture;
      frame.action = EndAction::picture;
      frame.action_index = pictures_.size() - 1;
    } else if (word == "NeXTGraphic") {
      attachments_.emplace_back();
      frame.kind = GroupKind::attachment;
      frame.action = EndAction::attachment;
      frame.action_index = attachments_.size() - 1;
    } else if (word == "shppict") {
    } else if (frame.ignorable) {
      // Reached by an unknown word after \*. shppict is tested before this, so a "\*\shppict"
      // group isn't skipped and the picture inside it is found.
      frame.kind = GroupKind::skipped;
    } else {
      return false;
    }
    return true;
  }

  // Offers the word to destination() if it is the first in its group; otherwise the group's kind
  // decides what it means.
  void control_word(const Token& token) {
    const bool was_opened = top().just_opened;
    top().just_opened = false;
    if (was_opened && destination(token)) return;
    const std::string_view word = token.text;
    Frame& frame = top();
    switch (frame.kind) {
      case GroupKind::picture:
        if (Picture* picture = current_picture()) {
          if (word == "pngblip") {
            picture->format = PictureFormat::png;
          } else if (word == "jpegblip") {
            picture->format = PictureFormat::jpg;
          } else if (word == "emfblip" || word == "wmetafile" || word == "macpict" || word == "pmmetafile" ||
                     word == "dibitmap" || word == "wbitmap") {
            picture->format = PictureFormat::unsupported;
          }
        }
        return;
      case GroupKind::attachment:
        // The first word after the file name ends it. The name itself was already flushed while
        // the group still had the attachment kind.
        frame.kind = GroupKind::skipped;
        return;
      case GroupKind::style_sheet:
        if (word == "s" || word == "cs" || word == "ds" || word == "ts") {
          // Remembers the number for the style name that follows; without a number the name will
          // be thrown away.
          pending_style_ = token.has_number ? std::optional<std::int32_t>(token.number) : std::nullopt;
        }
        return;
      case GroupKind::scrivener_note:
        if (word == "text") frame.note_armed = true;
        return;
      default: ordinary_word(token); return;
    }
  }

  // The picture of the innermost group with an end action, when that action is a picture.
  Picture* current_picture() {
    Frame* owner = action_frame();
    return owner && owner->action == EndAction::picture ? &pictures_[owner->action_index] : nullptr;
  }

  Paragraph& current(std::size_t block) { return blocks_[block].current; }

  // The heading is taken from the group's state at the paragraph's end, so a style set after the
  // text still counts. The fresh Paragraph is needed because a moved-from one has no guaranteed
  // content.
  void end_paragraph(std::size_t block) {
    Block& target = blocks_[block];
    if (!target.current.runs.empty()) target.current.heading = top().heading;
    target.done.push_back(std::move(target.current));
    target.current = Paragraph{};
  }

  void ordinary_word(const Token& token) {
    const std::string_view word = token.text;
    Frame& frame = top();
    // Toggles: "\b" and "\b1" switch on, "\b0" switches off.
    const bool on = !token.has_number || token.number != 0;
    if (word.starts_with("end_Scrv")) {
      // Text in the rest of this group is dropped.
      frame.kind = GroupKind::skipped;
    } else if (word == "par" || word == "sect" || word == "page" || word == "cell" || word == "row") {
      // Table cells and rows end a paragraph too, so the text of neighbouring cells isn't run
      // together.
      end_paragraph(frame.block);
    } else if (word == "line") {
      if (frame.kind == GroupKind::normal) current(frame.block).runs.push_back(Run{RunType::line_break});
    } else if (word == "tab" || word == "emspace" || word == "enspace" || word == "qmspace") {
      append_text(" ");
    } else if (word == "emdash") {
      append_text("\xE2\x80\x94");
    } else if (word == "endash") {
      append_text("\xE2\x80\x93");
    } else if (word == "lquote") {
      append_text("\xE2\x80\x98");
    } else if (word == "rquote") {
      append_text("\xE2\x80\x99");
    } else if (word == "ldblquote") {
      append_text("\xE2\x80\x9C");
    } else if (word == "rdblquote") {
      append_text("\xE2\x80\x9D");
    } else if (word == "bullet") {
      append_text("\xE2\x80\xA2");
    } else if (word == "pard") {
      frame.heading = 0;
    } else if (word == "plain") {
      frame.bold = frame.emphasis = frame.strike = frame.underline = false;
    } else if (word == "b") {
      frame.bold = on;
    } else if (word == "i") {
      // Underline is shown as emphasis, so "\i0" inside underlined text has to keep it.
      frame.emphasis = on ? true : frame.underline;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulth" ||
               word == "uldash" || word == "ulwave" || word == "uldashd") {
      frame.underline = frame.emphasis = on;
    } else if (word == "ulnone") {
      frame.underline = frame.emphasis = false;
    } else if (word == "strike" || word == "striked") {
      frame.strike = on;
    } else if (word == "outlinelevel") {
      // Outline levels count from 0: 0 gives heading 1, 2 gives 3, and deeper levels stay at 3.
      frame.heading = token.has_number ? std::clamp(token.number, 0, 2) + 1 : 1;
    } else if (word == "s") {
      if (token.has_number) style_heading(frame, token.number);
    } else if (word == "uc") {
      frame.skip_count = token.has_number ? std::clamp(token.number, 0, 16) : 1;
    } else if (word == "u") {
      unicode_char(token.has_number ? token.number : 0);
    } else if (word == "ansicpg") {
      const std::int64_t number = token.has_number ? token.number : 1252;
      if (auto encoding = code_page_encoding(number)) {
        encoding_ = *encoding;
      } else {
        encoding_ = TextEncoding::windows_1252;
        issues_.push_back(
            RtfIssue{ImportIssueKind::encoding, "code page " + std::to_string(number) + ": read as Windows-1252"});
      }
    } else if (word == "mac") {
      encoding_ = TextEncoding::macintosh;
    }
  }

  // Works by the style's name from the style sheet, so the sheet must come before the text.
  // "heading 2" gives 2, "heading 7" gives 3 and "heading 0" gives 1; other names leave the
  // heading as it is.
  void style_heading(Frame& frame, std::int32_t number) {
    const auto found = styles_.find(number);
    if (found == styles_.end() || !found->second.starts_with("heading ")) return;
    const std::string_view rest = trim_white_space(std::string_view(found->second).substr(8));
    // At most three digits, which keeps stoi within range.
    if (rest.empty() || rest.size() > 3 || !std::all_of(rest.begin(), rest.end(), is_digit)) return;
    const int n = std::stoi(std::string(rest));
    if (n > 255) return;
    frame.heading = n == 0 ? 1 : std::min(n, 3);
  }

  void unicode_char(std::int32_t number) {
    std::int64_t value = number < 0 ? static_cast<std::int64_t>(number) + 65536 : number;
    Frame& frame = top();
    frame.just_opened = false;
    if (value >= 0xD800 && value <= 0xDBFF) {
      // Half a character can't be written yet, so it waits for the low half. Its own fallback is
      // skipped all the same.
      high_surrogate_ = static_cast<char32_t>(value);
      fallback_ = static_cast<std::size_t>(frame.skip_count);
      return;
    }
    char32_t code;
    if (value >= 0xDC00 && value <= 0xDFFF) {
      // 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low half without a high
      // one becomes U+FFFD.
      code = high_surrogate_ ? 0x10000 + ((*high_surrogate_ - 0xD800) << 10) + (static_cast<char32_t>(value) - 0xDC00)
                             : 0xFFFD;
    } else if (value < 0 || value > 0x10FFFF) {
      code = 0xFFFD;
    } else {
      code = static_cast<char32_t>(value);
    }
    std::string text;
    append_utf8(text, code);
    append_text(text);
    high_surrogate_.reset();
    // Set after the character is written; the text_run and hex_byte calls that follow use it up.
    fallback_ = static_cast<std::size_t>(frame.skip_count);
  }

  // All decoded text passes through here and is sent on by the kind of the innermost group.
  void append_text(std::string_view input) {
    std::string_view text = input;
    // After an attachment the next text may start with a character that stands for it, U+00AC or
    // U+FFFC. Only that first piece is checked, whether or not it matches.
    if (strip_placeholder_) {
      strip_placeholder_ = false;
      if (text.starts_with("\xC2\xAC")) text.remove_prefix(2);
      else if (text.starts_with("\xEF\xBF\xBC")) text.remove_prefix(3);
    }
    if (text.empty()) return;
    Frame& frame = top();
    switch (frame.kind) {
      case GroupKind::normal: add_run(frame, text, true); return;
      case GroupKind::skipped:
      case GroupKind::picture: return;
      case GroupKind::field_instruction:
        if (frame.field) fields_[*frame.field].instruction.append(text);
        return;
      case GroupKind::attachment: {
        Frame* owner = action_frame();
        if (owner && owner->action == EndAction::attachment) attachments_[owner->action_index].append(text);
        return;
      }
      case GroupKind::style_sheet:
        // Names are collected up to a ";", possibly over several calls. With 1 pending, "heading
        // 1;" stores "heading 1" under 1.
        for (char c : text) {
          if (c != ';') {
            style_name_ += c;
            continue;
          }
          if (pending_style_) styles_[*pending_style_] = std::string(trim_white_space(style_name_));
          style_name_.clear();
          pending_style_.reset();
        }
        return;
      case GroupKind::scrivener_note:
        if (!frame.note_armed) return;
        // The "=" between the word "text" and the note isn't part of the note. From here on the
        // group is read like normal text.
        if (text.starts_with('=')) text.remove_prefix(1);
        frame.kind = GroupKind::normal;
        add_run(frame, text, false);
        return;
    }
  }

  // Text with the same formatting joins the last run, otherwise two bold pieces would come out as
  // "**a****b**". A raw run in between prevents the joining.
  void add_run(const Frame& frame, std::string_view text, bool set_heading) {
    if (text.empty()) return;
    Paragraph& paragraph = current(frame.block);
    if (!paragraph.runs.empty()) {
      Run& last = paragraph.runs.back();
      if (last.type == RunType::text && last.bold == frame.bold && last.emphasis == frame.emphasis &&
          last.strike == frame.strike) {
        last.text.append(text);
        if (set_heading) paragraph.heading = frame.heading;
        return;
      }
    }
    paragraph.runs.push_back(Run{RunType::text, std::string(text), frame.bold, frame.emphasis, frame.strike});
    if (set_heading) paragraph.heading = frame.heading;
  }

  void add_raw_run(std::size_t block, std::string text) {
    current(block).runs.push_back(Run{RunType::raw, std::move(text)});
  }

  // Closes the paragraph being filled and puts the raw one after it, so a picture in mid-sentence
  // splits the text into a paragraph before it and one after.
  void add_raw_paragraph(std::size_t block, std::string text) {
    Block& target = blocks_[block];
    target.done.push_back(std::move(target.current));
    target.current = Paragraph{};
    Paragraph raw;
    raw.raw = true;
    raw.raw_text = std::move(text);
    target.done.push_back(std::move(raw));
  }

  void pop_group() {
    // Copied, because the frame is gone after pop_back. The pop comes first so that top() is the
    // enclosing group, which receives the result.
    const Frame closed = stack_.back();
    stack_.pop_back();
    const std::size_t enclosing = top().block;
    switch (closed.action) {
      case EndAction::none: return;
      case EndAction::footnote: {
        // Rendered inline, since a definition is written on one line. Notes are numbered in the
        // order they close, and an empty one still gets its number; an empty comment is left out.
        footnotes_.emplace_back(trim_white_space(render_block(blocks_[closed.action_index], true)));
        add_raw_run(enclosing, "[^" + std::to_string(footnotes_.size()) + "]");
        return;
      }
      case EndAction::comment: {
        const std::string text(trim_white_space(render_block(blocks_[closed.action_index], true)));
        if (!text.empty()) add_raw_run(enclosing, "{>>" + text + "<<}");
        return;
      }
      case EndAction::field: {
        std::string text = field_text(fields_[closed.action_index]);
        if (!text.empty()) add_raw_run(enclosing, std::move(text));
        return;
      }
      case EndAction::picture: close_picture(pictures_[closed.action_index], enclosing); return;
      case EndAction::attachment: {
        const std::string name(trim_white_space(attachments_[closed.action_index]));
        if (!name.empty()) {
          RtfPictureRequest request;
          request.attachment = true;
          request.file_name = name;
          // When the sink gives no Markdown, nothing is written for the attachment.
          if (auto markdown = sink_.take(request)) add_raw_paragraph(enclosing, std::move(*markdown));
        }
        strip_placeholder_ = true;
        return;
      }
    }
  }

  // Hands the picture to the sink and places the Markdown it returns. Formats that can't be used
  // become issues and never reach the sink.
  void close_picture(Picture& picture, std::size_t enclosing) {
    if (picture.format == PictureFormat::none) {
      issues_.push_back(RtfIssue{ImportIssueKind::image_unsupported, "a picture in an unknown format"});
      return;
    }
    if (picture.format == PictureFormat::unsupported) {
      issues_.push_back(RtfIssue{ImportIssueKind::image_unsupported, "a picture in EMF, WMF or PICT format"});
      return;
    }
    RtfPictureRequest request;
    request.format = picture.format == PictureFormat::png ? "png" : "jpg";
    if (!picture.binary.empty()) {
      request.bytes = std::move(picture.binary);
    } else {
      request.bytes.reserve(picture.hex.size() / 2);
      // Two digits make one byte; an odd last digit is dropped, so "ffd8f" gives two bytes.
      for (std::size_t i = 0; i + 1 < picture.hex.size(); i += 2) {
        request.bytes += static_cast<char>(hex_value(picture.hex[i]) * 16 + hex_value(picture.hex[i + 1]));
      }
    }
    picture.hex.clear();
    if (auto markdown = sink_.take(request)) add_raw_paragraph(enclosing, std::move(*markdown));
  }

  // Turns a closed field into Markdown. Anything but a hyperlink with a target comes out as its
  // visible result alone.
  std::string field_text(const Field& field) {
    const std::string result = render_block(blocks_[field.block], true);
    const std::string_view instruction = trim_white_space(field.instruction);
    std::string target;
    if (instruction.starts_with("HYPERLINK")) {
      const std::string_view rest = trim_white_space(instruction.substr(9));
      if (rest.starts_with('"')) {
        // Without a closing quote the target runs to the end of the instruction.
        const std::size_t close = rest.find('"', 1);
        target = std::string(rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      } else {
        std::size_t end = 0;
        while (end < rest.size() && !is_ascii_space(rest[end])) ++end;
        target = std::string(rest.substr(0, end));
      }
    }
    // Such a link points to a comment or footnote kept in notes_, by the id after the prefix. An
    // unknown id leaves just the visible text.
    if (target.starts_with("scrivcmt://")) {
      const std::string id(trim_white_space(std::string_view(target).substr(11)));
      const auto found = notes_.find(id);
      if (found == notes_.end()) return result;
      // The note is read by a reader of its own, with no notes and a sink that takes no pictures.
      // A link inside a note therefore finds nothing, and the nesting stops at one level.
      RtfConversion note = read_rtf(found->second.rtf, {}, null_picture_sink());
      std::string joined;
      std::string_view rest = trim_white_space(note.markdown);
      // Puts the note's paragraphs on one line: "a\n\nb" becomes "a b".
      while (!rest.empty()) {
        const std::size_t gap = rest.find("\n\n");
        if (!joined.empty()) joined += ' ';
        joined += rest.substr(0, gap);
        if (gap == std::string_view::npos) break;
        rest.remove_prefix(gap + 2);
      }
      if (found->second.footnote) {
        footnotes_.push_back(joined);
        return result + "[^" + std::to_string(footnotes_.size()) + "]";
      }
      // CriticMarkup: the commented text is highlighted and the comment follows it.
      if (!is_blank(result)) return "{==" + result + "==}{>>" + joined + "<<}";
      return "{>>" + joined + "<<}";
    }
    if (!target.empty() && !is_blank(result)) {
      // Markdown needs angle brackets around a target with spaces or parentheses: "a (1).html"
      // becomes "<a (1).html>". Angle brackets inside are percent-encoded, as they would end it
      // early.
      if (target.find_first_of(" ()<>") != std::string::npos) {
        std::string wrapped = "<";
        for (char c : target) {
          if (c == '<') wrapped += "%3C";
          else if (c == '>') wrapped += "%3E";
          else wrapped += c;
        }
        target = wrapped + ">";
      }
      return "[" + result + "](" + target + ")";
    }
    return result;
  }

  // Held by reference, like the sink below, so both must outlive the reader.
  const RtfComments& notes_;
  RtfPictureSink& sink_;
  std::string_view input_;
  std::size_t pos_ = 0;
  std::vector<Frame> stack_;
  std::vector<Block> blocks_;
  std::vector<Field> fields_;
  std::vector<Picture> pictures_;
  std::vector<std::string> attachments_;
  std::vector<std::string> footnotes_;
  std::map<std::int32_t, std::string> styles_;
  std::optional<std::int32_t> pending_style_;
  std::string style_name_;
  // Bytes not yet decoded; they belong to the current top frame.
  std::string pending_;
  // One encoding for the whole document; it isn't restored when a group closes.
  TextEncoding encoding_ = TextEncoding::windows_1252;
  std::size_t fallback_ = 0;
  std::optional<char32_t> high_surrogate_;
  std::size_t overflow_ = 0;
  // Set when the outermost group closes; handle() clears it if more content follows.
  bool ended_ = false;
  bool structural_reported_ = false;
  bool strip_placeholder_ = false;
  std::vector<RtfIssue> issues_;
};

class NullPictureSink final : public RtfPictureSink {
 public:
  std::optional<std::string> take(const RtfPictureRequest&) override { return std::nullopt; }
};

}  // namespace

RtfPictureSink& null_picture_sink() {
  // One shared instance is enough, as it holds no state.
  static NullPictureSink sink;
  return sink;
}

// Escapes the characters that Markdown would read as markup. A single "~" is left alone, since
// only a pair starts strike-through.
std::string rtf_escape_markdown(std::string_view text, bool starts_line) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool tilde_pair = c == '~' && ((i > 0 && text[i - 1] == '~') || (i + 1 < text.size() && text[i + 1] == '~'));
    if (c == '*' || c == '<' || c == '[' || c == '\\' || c == ']' || c == '_' || c == '`' || tilde_pair) out += '\\';
    out += c;
  }
  if (!starts_line || out.empty()) return out;
  // These characters matter only at the start of a line. "*" isn't tested, because the loop has
  // already escaped it.
  if (out[0] == '#' || out[0] == '>') return "\\" + out;
  if ((out[0] == '+' || out[0] == '-') && out.size() > 1 && out[1] == ' ') return "\\" + out;
  std::size_t digits = 0;
  while (digits < out.size() && digits < 10 && is_digit(out[digits])) ++digits;
  // "12. x" would start a list, so it becomes "12\. x", while "1.5" stays as it is. Markdown list
  // numbers have at most nine digits; the count stops at ten to tell longer ones apart.
  if (digits >= 1 && digits <= 9 && digits < out.size() && (out[digits] == '.' || out[digits] == ')')) {
    const bool last = digits + 1 == out.size();
    if (last || out[digits + 1] == ' ') out.insert(digits, "\\");
  }
  return out;
}

RtfConversion read_rtf(std::string_view bytes, const RtfComments& notes, RtfPictureSink& sink) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[start]);
    // Skips white space and the three bytes of a UTF-8 byte order mark, which may stand before the
    // signature.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == 0xEF || c == 0xBB || c == 0xBF) {
      ++start;
    } else {
      break;
    }
  }
  RtfReader reader(notes, sink);
  if (bytes.substr(start).starts_with("{\\rtf")) return reader.run_rtf(bytes.substr(start));
  // Plain text gets all the bytes, not the shortened view, so nothing skipped while looking for
  // the signature is lost before decoding.
  return reader.run_plain(bytes);
}

}  // namespace vorin
