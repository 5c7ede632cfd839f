/*
 * Turns the planned documents' Markdown into a Book. Each document has its suggestions and
 * comments marked in the text, is parsed, and is converted node by node into blocks and inlines;
 * the marks are then rebuilt into change inlines or, where that fails, the document is converted
 * again with those changes listed as fallback. BuildState carries note numbers, picture counts and
 * the comment base from one document to the next, so documents must be converted in reading order.
 * Pictures leave their paragraph and become blocks after it, and footnote definitions leave the
 * text and become the book's notes.
 */
#include "core/export/build_book.hpp"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "base/utf8.hpp"
#include "core/files/asset_link.hpp"
#include "core/export/clean_text.hpp"
#include "core/export/export_critic.hpp"
#include "core/export/inline_append.hpp"
#include "platform/markdown/link_syntax.hpp"
#include "platform/markdown/markdown_parser.hpp"
#include "platform/unicode/char_properties.hpp"

namespace vorin {

// Returns the number already stored under `key`, or stores `number` for a new one. With two keys
// in the table and 3 passed in, a new key gets 3, while the first key still answers 1.
uint32_t& push_or_index(std::unordered_map<std::string, uint32_t>& table, std::string_view key, uint32_t number) {
  auto [it, inserted] = table.try_emplace(std::string(key), number);
  return it->second;
}

namespace {

// Lives for the whole book. A conversion pass changes only `pictures` and `numbers`; the other
// running fields change once a document's final pass is done, which is why a repeated pass
// restores just those two.
struct BuildState {
  std::vector<Note> notes;
  std::vector<std::string> dropped;
  // Note id to note number, counted from 1 across the whole book.
  std::unordered_map<std::string, uint32_t> numbers;
  uint32_t pictures = 0;
  // Comments in the documents finished so far; the base handed to rebuild_change_inlines for the
  // current one.
  uint32_t comment_base = 0;
  CompileSuggestions suggestions = CompileSuggestions::accept;
  CompileComments comments = CompileComments::drop;
  uint8_t chapter_level = 1;
  std::unordered_set<std::string> note_ids;  // ids of `notes`
};

// Footnotes of one pass over one document. Definitions and references are gathered apart and
// joined by label at the end, since a definition may stand after its reference.
struct FootnoteCollector {
  std::vector<std::pair<std::string, std::vector<Block>>> definitions;  // (label, blocks)
  std::vector<std::pair<std::string, std::string>> references;          // (label, note id)
};

// What one parse needs while its nodes are converted. `lines` are views into the very text that
// was parsed, so that text must outlive the context.
struct DocContext {
  BuildState& state;
  const std::string& doc_id;
  std::vector<std::string_view> lines;
  FootnoteCollector& collector;
  const std::vector<ChangeRecord>& records;
  // Ids of changes that couldn't be rebuilt where they stand; convert_document reads them to
  // decide on another pass.
  std::set<uint32_t> unresolved;
  const std::string* path = nullptr;
};

// Text that ends in a newline gives an empty last line, and empty text gives one empty line, so
// the result is never empty.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (true) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(pos));
      return lines;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
}

// Keeps hyphens and alphanumeric characters and turns each other character into an underscore: "a
// b" and "a.b" both give "a_b", so the caller must settle clashes.
std::string slug(std::string_view label) {
  std::string out;
  for (std::size_t i = 0; i < label.size();) {
    char32_t c = 0;
    // At least one byte is taken, so the loop moves on even when the decoder reports a length of
    // 0.
    std::size_t next = i + std::max<std::size_t>(1, decode_utf8(label, i, c));
    if (c == '-' || is_alphanumeric(c)) out.append(label.substr(i, next - i));
    else out += '_';
    i = next;
  }
  return out;
}

// --- Plain text ---------------------------------------------------------------

void plain_inlines(const std::vector<Inline>& inlines, bool skip_autolinks, std::string& out) {
  for (const Inline& in : inlines) {
    switch (in.kind) {
      case InlineKind::text:
      case InlineKind::code: out += in.v; break;
      case InlineKind::br: out += '\n'; break;
      // Note references and deleted text have no place in plain text; insertions and commented
      // text fall to the default case and keep their content.
      case InlineKind::note:
      case InlineKind::del: break;
      case InlineKind::link:
        if (!(skip_autolinks && in.autolink)) plain_inlines(in.c, skip_autolinks, out);
        break;
      default: plain_inlines(in.c, skip_autolinks, out); break;
    }
  }
}

// Ends each block with a newline, each list item with one more and the list with its own: a list
// of one item holding the paragraph "a" gives "a" and three newlines. Images and scene breaks
// leave only their newline.
void plain_blocks(const std::vector<Block>& blocks, std::string& out) {
  for (const Block& block : blocks) {
    switch (block.kind) {
      case BlockKind::para:
      case BlockKind::heading: plain_inlines(block.c, true, out); break;
      case BlockKind::code_block: out += block.v; break;
      case BlockKind::quote: plain_blocks(block.blocks, out); break;
      case BlockKind::list:
        for (const auto& item : block.items) {
          plain_blocks(item, out);
          out += '\n';
        }
        break;
      default: break;
    }
    out += '\n';
  }
}

// --- Inlines ------------------------------------------------------------------

void convert_inlines_of(DocContext& ctx, const MdNode& node, std::vector<Inline>& out, std::vector<Block>& pictures);

// Adds the node's inlines to `out`. Pictures go to `pictures` instead, because an image is a block
// in the book and the caller places it after the paragraph.
void convert_inline(DocContext& ctx, const MdNode& node, std::vector<Inline>& out, std::vector<Block>& pictures) {
  auto with_children = [&](InlineKind kind) {
    Inline in;
    in.kind = kind;
    convert_inlines_of(ctx, node, in.c, pictures);
    out.push_back(std::move(in));
  };
  switch (node.type) {
    case MdNodeType::Text: {
      std::string_view text = node.literal;
      std::size_t pos = 0;
      while (true) {
        // A vertical tab in the text stands for a line break: "a", tab, "b" becomes text, br,
        // text.
        std::size_t vt = text.find('\v', pos);
        append_text_inline(out, clean_text(text.substr(pos, vt == std::string_view::npos ? vt : vt - pos)));
        if (vt == std::string_view::npos) break;
        out.push_back(Inline{.kind = InlineKind::br});
        pos = vt + 1;
      }
      break;
    }
    case MdNodeType::SoftBreak: append_text_inline(out, " "); break;
    case MdNodeType::LineBreak: out.push_back(Inline{.kind = InlineKind::br}); break;
    case MdNodeType::Code: {
      Inline in{.kind = InlineKind::code};
      in.v = clean_text(take_text_out(node.literal, ctx.unresolved));
      out.push_back(std::move(in));
      break;
    }
    // The tag itself is left out of the book. The call is made only for the change ids it may add
    // to `unresolved`.
    case MdNodeType::HtmlInline: take_text_out(node.literal, ctx.unresolved); break;
    case MdNodeType::Emph: with_children(InlineKind::emph); break;
    case MdNodeType::Strong: with_children(InlineKind::strong); break;
    case MdNodeType::Strikethrough: with_children(InlineKind::strike); break;
    case MdNodeType::Link: {
      Inline in{.kind = InlineKind::link};
      in.url = clean_text(take_text_out(node.url, ctx.unresolved));
      in.title = clean_text(take_text_out(node.title, ctx.unresolved));
      // Only an angle-bracket autolink counts: the source byte at the node's start.
      uint32_t line = node.start.line, column = node.start.column;
      // Parser positions count from 1, hence the checks for 0 and the index one lower. The lookup
      // works only while `lines` comes from the text this node was parsed from.
      in.autolink = line >= 1 && line <= ctx.lines.size() && column >= 1 &&
                    column <= ctx.lines[line - 1].size() && ctx.lines[line - 1][column - 1] == '<';
      convert_inlines_of(ctx, node, in.c, pictures);
      out.push_back(std::move(in));
      break;
    }
    // The node's children are converted only to get the alt text, with autolinks kept; they don't
    // reach `out`.
    case MdNodeType::Image: {
      ++ctx.state.pictures;
      std::vector<Inline> alt_inlines;
      std::vector<Block> nested;
      convert_inlines_of(ctx, node, alt_inlines, nested);
      std::string alt;
      plain_inlines(alt_inlines, false, alt);
      Block image{.kind = BlockKind::image};
      image.alt = take_text_out(alt, ctx.unresolved);
      image.src = clean_text(take_text_out(node.url, ctx.unresolved));
      image.title = clean_text(take_text_out(node.title, ctx.unresolved));
      // `asset` stays empty when the document has no known path, when the target isn't an asset
      // link, or when its name isn't an image's.
      if (ctx.path) {
        auto asset = parse_asset_link(*ctx.path, image.src);
        if (asset && is_image_name(*asset)) image.asset = std::move(asset);
      }
      pictures.push_back(std::move(image));
      break;
    }
    // A label used again in the same document gets the same id, and so the same note and number.
    case MdNodeType::FootnoteReference: {
      const std::string& label = node.label;
      std::string id;
      for (const auto& [known, known_id] : ctx.collector.references)
        if (known == label) id = known_id;
      if (id.empty()) {
        std::string base = ctx.doc_id + "-" + slug(label);
        // Slugs can clash, within a document or with an earlier one's ids. In document "d" the
        // label "a b" gets "d-a_b", and "a.b" after it gets "d-a_b-2".
        auto taken = [&](const std::string& candidate) {
          if (ctx.state.numbers.contains(candidate)) return true;  // an earlier document's note
          for (const auto& ref : ctx.collector.references)
            if (ref.second == candidate) return true;
          return false;
        };
        id = base;
        for (uint32_t k = 2; taken(id); ++k) id = base + "-" + std::to_string(k);
        ctx.collector.references.emplace_back(label, id);
      }
      Inline in{.kind = InlineKind::note};
      // The size is read before the insertion, so the first note is 1 and each new id gets the
      // next number; a known id keeps its own.
      in.n = push_or_index(ctx.state.numbers, id, static_cast<uint32_t>(ctx.state.numbers.size() + 1));
      in.id = std::move(id);
      out.push_back(std::move(in));
      break;
    }
    default: convert_inlines_of(ctx, node, out, pictures); break;
  }
}

void convert_inlines_of(DocContext& ctx, const MdNode& node, std::vector<Inline>& out, std::vector<Block>& pictures) {
  // Collected in a list of its own, because `out` may already hold siblings whose changes are
  // still to be rebuilt by the outer call. Nested nodes have been through the same step by the
  // time their parent's list is rebuilt.
  std::vector<Inline> mine;
  for (const auto& child : node.children) convert_inline(ctx, *child, mine, pictures);
  if (!ctx.records.empty()) mine = rebuild_change_inlines(std::move(mine), ctx.records, ctx.state.comment_base, ctx.unresolved);
  for (Inline& in : mine) append_inline(out, std::move(in));
}

// Works within one text inline at a time: "a   b" becomes "a b", but a space ending one inline and
// one starting the next both stay. Code keeps its spacing.
void collapse_spaces(std::vector<Inline>& inlines) {
  for (Inline& in : inlines) {
    if (in.kind == InlineKind::text) {
      std::string collapsed;
      collapsed.reserve(in.v.size());
      for (char ch : in.v)
        if (!(ch == ' ' && !collapsed.empty() && collapsed.back() == ' ')) collapsed += ch;
      in.v = std::move(collapsed);
    } else if (in.kind != InlineKind::code) {
      collapse_spaces(in.c);
    }
  }
}

bool is_ascii_white(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

// Trims only the outer ends of a paragraph or heading, so spaces beside inner markup survive.
// Emptied text is erased last, since the trimming itself can leave a text inline with nothing in
// it.
std::vector<Inline> finish_inlines(std::vector<Inline> inlines) {
  collapse_spaces(inlines);
  if (!inlines.empty() && inlines.front().kind == InlineKind::text) {
    std::string& v = inlines.front().v;
    std::size_t i = 0;
    while (i < v.size() && is_ascii_white(v[i])) ++i;
    v.erase(0, i);
  }
  if (!inlines.empty() && inlines.back().kind == InlineKind::text) {
    std::string& v = inlines.back().v;
    while (!v.empty() && is_ascii_white(v.back())) v.pop_back();
  }
  std::erase_if(inlines, [](const Inline& in) { return in.kind == InlineKind::text && in.v.empty(); });
  return inlines;
}

// True for an empty list as well, so a paragraph that held nothing but a picture gives no empty
// paragraph beside it.
bool only_white_text(const std::vector<Inline>& inlines) {
  for (const Inline& in : inlines) {
    if (in.kind != InlineKind::text) return false;
    for (char ch : in.v)
      if (!is_ascii_white(ch)) return false;
  }
  return true;
}

// --- Blocks -------------------------------------------------------------------

void convert_children(DocContext& ctx, const MdNode& node, std::vector<Block>& out);
void convert_html_block(DocContext& ctx, const MdNode& node, std::vector<Block>& out);

void convert_block(DocContext& ctx, const MdNode& node, std::vector<Block>& out) {
  switch (node.type) {
    case MdNodeType::BlockQuote: {
      Block quote{.kind = BlockKind::quote};
      convert_children(ctx, node, quote.blocks);
      out.push_back(std::move(quote));
      break;
    }
    case MdNodeType::List: {
      Block list{.kind = BlockKind::list};
      list.ordered = node.ordered;
      list.start = node.ordered ? node.list_start : 1;
      for (const auto& item : node.children) {
        list.items.emplace_back();
        convert_children(ctx, *item, list.items.back());
      }
      out.push_back(std::move(list));
      break;
    }
    case MdNodeType::CodeBlock: {
      std::string_view code = node.literal;
      while (!code.empty() && code.back() == '\n') code.remove_suffix(1);
      Block block{.kind = BlockKind::code_block};
      block.v = clean_text(take_text_out(code, ctx.unresolved));
      out.push_back(std::move(block));
      break;
    }
    case MdNodeType::HtmlBlock: convert_html_block(ctx, node, out); break;
    case MdNodeType::Paragraph:
    case MdNodeType::Heading: {
      std::vector<Inline> inlines;
      std::vector<Block> pictures;
      convert_inlines_of(ctx, node, inlines, pictures);
      if (node.type == MdNodeType::Heading) {
        Block heading{.kind = BlockKind::heading};
        // Headings inside a document sit below the chapter title. In a book with parts the chapter
        // level is 2, so level 1 becomes 3, and level 5 would be 7 but stops at 6.
        heading.level = static_cast<uint8_t>(std::min(6, node.level + ctx.state.chapter_level));
        heading.c = finish_inlines(std::move(inlines));
        out.push_back(std::move(heading));
      } else if (!only_white_text(inlines)) {
        Block para{.kind = BlockKind::para};
        para.c = finish_inlines(std::move(inlines));
        out.push_back(std::move(para));
      }
      // Pictures follow the whole paragraph or heading they stood in, in their order in the text.
      for (Block& picture : pictures) out.push_back(std::move(picture));
      break;
    }
    case MdNodeType::ThematicBreak: out.push_back(Block{.kind = BlockKind::scene_break}); break;
    case MdNodeType::FootnoteDefinition: {
      std::vector<Block> blocks;
      convert_children(ctx, node, blocks);
      // Not added to `out`: the text appears only as a note, or among the dropped texts when
      // nothing refers to it.
      ctx.collector.definitions.emplace_back(node.label, std::move(blocks));
      break;
    }
    default: convert_children(ctx, node, out); break;
  }
}

void convert_children(DocContext& ctx, const MdNode& node, std::vector<Block>& out) {
  for (const auto& child : node.children) convert_block(ctx, *child, out);
}

bool is_ascii_letter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

std::string_view trim_leading_white(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// Keeps the readable text of an HTML block: tags at the start of each line are cut off and the
// rest is parsed as Markdown. "<div><b>Hi</b>" becomes "Hi</b>". A line of nothing but tags
// vanishes, while a blank line stays and still separates paragraphs.
void convert_html_block(DocContext& ctx, const MdNode& node, std::vector<Block>& out) {
  std::string text;
  bool first = true;
  for (std::string_view raw : split_lines(node.literal)) {
    std::string_view line = trim_leading_white(raw);
    std::string kept;
    bool blank = true;
    for (char ch : line)
      if (!is_ascii_white(ch)) blank = false;
    if (!blank) {
      while (line.size() >= 2 && line[0] == '<' && (line[1] == '/' || is_ascii_letter(line[1]))) {
        std::size_t gt = line.find('>');
        std::size_t lt = line.find('<', 1);
        // Without a closing bracket, or with another opening one before it, this isn't a complete
        // tag on this line, so the cutting stops and the rest is kept.
        if (gt == std::string_view::npos || (lt != std::string_view::npos && lt < gt)) break;
        line = trim_leading_white(line.substr(gt + 1));
      }
      if (line.empty()) continue;
      // The backslash makes the parse below read the line as text and not as the start of another
      // HTML block.
      if (line.front() == '<') kept = "\\";
      kept += line;
    }
    if (!first) text += '\n';
    text += kept;
    first = false;
  }
  bool all_blank = true;
  for (char ch : text)
    if (!is_ascii_white(ch)) all_blank = false;
  if (all_blank) return;
  MdNode doc = parse_markdown(text, markdown_options_for_export());
  // Node positions now refer to the rebuilt text, so the inner context needs that text's lines.
  // Notes, numbers and pictures still go to the shared state and collector.
  DocContext inner{ctx.state, ctx.doc_id, split_lines(text), ctx.collector, ctx.records, {}, ctx.path};
  convert_children(inner, doc, out);
  // Without this merge, a change left unresolved inside the HTML block wouldn't lead to another
  // pass.
  ctx.unresolved.insert(inner.unresolved.begin(), inner.unresolved.end());
}

// Puts a backslash before an HTML comment opener outside fenced code, so that
// an unclosed comment reads as text instead of hiding the rest.
std::string escape_comment_openers(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  // The character of the open fence, or 0 outside one. Only the same character closes it, so a
  // tilde line inside a backtick fence stays code.
  char fence = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    std::size_t spaces = 0;
    while (spaces < line.size() && line[spaces] == ' ') ++spaces;
    std::string_view rest = line.substr(spaces);
    // Four or more spaces can mean indented code, where a backslash would show up in the text, so
    // such lines are copied as they are.
    if (spaces < 4) {
      if (rest.starts_with("```") || rest.starts_with("~~~")) {
        if (fence == 0) fence = rest[0];
        else if (fence == rest[0]) fence = 0;
      } else if (fence == 0 && rest.starts_with("<!--")) {
        out.append(line.substr(0, spaces));
        out += '\\';
        out.append(rest);
        continue;
      }
    }
    out.append(line);
  }
  return out;
}

// Clears markers left in any string of the inlines, at every depth, so that they don't end up in
// an export.
void strip_markers_in_inlines(std::vector<Inline>& inlines) {
  for (Inline& in : inlines) {
    for (std::string* s : {&in.v, &in.url, &in.title, &in.text})
      if (has_change_markers(*s)) *s = remove_change_markers(*s);
    strip_markers_in_inlines(in.c);
  }
}

void strip_markers_in_blocks(std::vector<Block>& blocks) {
  for (Block& block : blocks) {
    strip_markers_in_inlines(block.c);
    for (std::string* s : {&block.v, &block.src, &block.alt, &block.title})
      if (has_change_markers(*s)) *s = remove_change_markers(*s);
    strip_markers_in_blocks(block.blocks);
    for (auto& item : block.items) strip_markers_in_blocks(item);
  }
}

// Converts one document and adds its notes, dropped footnotes and comment count to `state`. A
// document without an entry in `texts` is treated as empty text, so its scene still takes its
// place in the chapter.
Scene convert_document(BuildState& state, const std::string& doc_id, const CompileInput& input) {
  auto text_it = input.texts.find(doc_id);
  std::string_view text = text_it == input.texts.end() ? std::string_view() : std::string_view(text_it->second);
  auto path_it = input.paths.find(doc_id);
  const std::string* path = path_it == input.paths.end() ? nullptr : &path_it->second;

  // Ids of the changes that ir_text_with_critic is told to handle by its fallback. If pass 1
  // leaves id 3 unresolved, pass 2 runs with {3}, and is final if it reports nothing new, even
  // when 3 comes up again.
  std::set<uint32_t> fallback;
  // A pass counts pictures and numbers notes as it goes. Without going back to these values, a
  // second pass would count the pictures twice and take its own earlier note ids for another
  // document's.
  const uint32_t saved_pictures = state.pictures;
  const auto saved_numbers = state.numbers;
  while (true) {
    MarkedText marked = ir_text_with_critic(text, state.suggestions, state.comments, fallback);
    std::string prepared = escape_comment_openers(marked.text);
    MdNode doc = parse_markdown(prepared, markdown_options_for_export());
    FootnoteCollector collector;
    DocContext ctx{state, doc_id, split_lines(prepared), collector, marked.records, {}, path};
    Scene scene{doc_id, {}};
    convert_children(ctx, doc, scene.blocks);

    bool final = true;
    // Each further pass needs at least one id that wasn't in the set, so the same result can't
    // repeat the loop.
    for (uint32_t id : ctx.unresolved)
      if (fallback.insert(id).second) final = false;
    if (!final) {
      state.pictures = saved_pictures;
      state.numbers = saved_numbers;
      continue;
    }

    // Done after the conversion, which still needed the old base. After a first document with 4
    // comments the next one starts from base 4.
    for (const ChangeRecord& record : marked.records)
      if (record.kind == ChangeKind::comment) ++state.comment_base;
    strip_markers_in_blocks(scene.blocks);
    for (auto& definition : collector.definitions) strip_markers_in_blocks(definition.second);

    auto same_label = [](std::string_view a, std::string_view b) {
      return normalize_link_label(a) == normalize_link_label(b);
    };
    for (const auto& [label, id] : collector.references) {
      if (state.note_ids.contains(id)) continue;
      // The number was stored when the reference was converted. A reference without a definition
      // still gives a note, with no blocks; among several definitions of one label the first wins.
      Note note{id, {}, state.numbers[id]};
      for (const auto& definition : collector.definitions)
        if (same_label(definition.first, label)) {
          note.blocks = definition.second;
          break;
        }
      state.note_ids.insert(id);
      state.notes.push_back(std::move(note));
    }
    // A definition that nothing refers to isn't printed; its plain text is kept in `dropped`, so
    // the loss can be reported.
    for (const auto& definition : collector.definitions) {
      bool referenced = false;
      for (const auto& reference : collector.references)
        if (same_label(definition.first, reference.first)) referenced = true;
      if (!referenced) {
        std::string plain;
        plain_blocks(definition.second, plain);
        state.dropped.push_back(std::move(plain));
      }
    }
    return scene;
  }
}

}  // namespace

std::string plain_text_of_blocks(const std::vector<Block>& blocks) {
  std::string out;
  plain_blocks(blocks, out);
  return out;
}

// Makes two trips through the plan: the first counts documents and looks for parts, the second
// converts. The picture files aren't loaded here: `image_files` and `images_skipped` keep their
// defaults.
Book build_book(const CompileInput& input, bool title_page, const BuildProgress& progress) {
  uint32_t total = 0;
  bool has_part = false;
  for (const PlannedDivision& division : input.plan) {
    has_part = has_part || division.part_title.has_value();
    for (const PlannedChapter& chapter : division.chapters) total += static_cast<uint32_t>(chapter.doc_ids.size());
  }
  // Reported before any work, then once after each document: for 2 documents (0, 2), (1, 2), (2,
  // 2). An empty plan gives only (0, 0).
  if (progress) progress(0, total);

  BuildState state;
  state.suggestions = input.suggestions;
  state.comments = input.comments;
  // One titled part is enough to move chapters to level 2 in the whole book, also those outside
  // any part. It must be set before the first conversion, because heading levels are worked out
  // from it.
  state.chapter_level = has_part ? 2 : 1;

  Book book;
  uint32_t done = 0;
  for (const PlannedDivision& planned : input.plan) {
    Division division;
    if (planned.part_title) division.part_title = clean_text(*planned.part_title);
    for (const PlannedChapter& planned_chapter : planned.chapters) {
      Chapter chapter;
      if (planned_chapter.title) chapter.title = clean_text(*planned_chapter.title);
      for (const std::string& doc_id : planned_chapter.doc_ids) {
        chapter.scenes.push_back(convert_document(state, doc_id, input));
        if (progress) progress(++done, total);
      }
      division.chapters.push_back(std::move(chapter));
    }
    book.divisions.push_back(std::move(division));
  }
  // Readers of the book get the notes in ascending number.
  std::stable_sort(state.notes.begin(), state.notes.end(), [](const Note& a, const Note& b) { return a.n < b.n; });

  book.id = input.project_id;
  book.lang = input.lang;
  book.title = clean_text(input.title);
  if (input.author) book.author = clean_text(*input.author);
  book.title_page = title_page;
  book.chapter_level = state.chapter_level;
  book.notes = std::move(state.notes);
  book.dropped = std::move(state.dropped);
  book.docs = total;
  book.excluded = input.excluded;
  book.images = state.pictures;
  return book;
}

}  // namespace vorin
