/*
 * Turns the book into Markdown as a list of chunks, one for each block, heading or note, joined by
 * blank lines at the end. Blocks and inlines are written by recursion: quotes and list items call
 * back into the block writer, and emphasis, links and review marks into the inline writer. Nested
 * blocks are written flat first and get their markers or indent line by line afterwards, so no
 * writer has to know its depth. Picture links and the list of picture files are built separately,
 * so both need the same folder name.
 */
#include "core/export/markdown_writer.hpp"

#include <algorithm>
#include <cstring>

#include "core/assets/asset_relative_path.hpp"

namespace vorin {

namespace {

std::string join(const std::vector<std::string>& chunks, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (i > 0) out += separator;
    out += chunks[i];
  }
  return out;
}

// " \"title\"" with backslashes and double quotes escaped; empty for no title.
std::string title_part(std::string_view title) {
  if (title.empty()) return {};
  std::string out = " \"";
  for (char ch : title) {
    if (ch == '\\' || ch == '"') out += '\\';
    out += ch;
  }
  out += '"';
  return out;
}

bool is_ascii_digit(char ch) { return ch >= '0' && ch <= '9'; }

std::string write_list_item(const std::vector<Block>& item, const std::string& marker, const Book& book,
                            std::string_view images_folder) {
  // Decides between a tight and a loose item. Two paragraphs joined by a single line feed would
  // read as one, so they need a blank line between them, while a paragraph followed by a nested
  // list stays tight.
  std::size_t paras = 0;
  bool other = false;
  for (const Block& block : item) {
    if (block.kind == BlockKind::para) ++paras;
    else if (block.kind != BlockKind::list) other = true;
  }
  std::string joined = join(md_write_blocks(item, book, images_folder), paras >= 2 || other ? "\n\n" : "\n");
  // Later lines are indented by the width of the marker, which keeps them inside the item: "- "
  // gives two spaces and "10. " gives four.
  return md_prefix_lines(joined, marker, std::string(marker.size(), ' '));
}

}  // namespace

std::string md_escape_text(std::string_view text, bool at_line_start) {
  // Characters that can start markup anywhere in a line. The braces and the tilde are among them
  // so that plain text cannot be read as a review mark; those that matter only at a line start are
  // handled below.
  static constexpr std::string_view escaped = "!#&*<>[\\]_`{|}~";
  std::string out;
  out.reserve(text.size() + 8);
  for (char ch : text) {
    if (escaped.find(ch) != std::string_view::npos) out += '\\';
    out += ch;
  }
  if (!at_line_start || out.empty()) return out;
  // At a line start these would open a list or underline a heading.
  if (out[0] == '-' || out[0] == '+' || out[0] == '=') return "\\" + out;
  std::size_t digits = 0;
  while (digits < out.size() && is_ascii_digit(out[digits])) ++digits;
  // Digits followed by "." or ")" would start a numbered list, so the backslash goes between them:
  // "1984. A year" becomes "1984\. A year". Digits followed by anything else stay as they are.
  if (digits > 0 && digits < out.size() && (out[digits] == '.' || out[digits] == ')')) out.insert(digits, "\\");
  return out;
}

// The first line gets its prefix even when it is empty, so an empty list item still shows its
// marker. Later empty lines get the other prefix without its trailing white space: "a", an empty
// line and "b" under "> " become "> a", ">" and "> b", and an indent of spaces leaves the empty
// line empty.
std::string md_prefix_lines(std::string_view text, std::string_view first, std::string_view other) {
  std::string out;
  std::size_t pos = 0;
  bool first_line = true;
  while (true) {
    std::size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (first_line) {
      out += first;
      out += line;
    } else {
      out += '\n';
      if (!line.empty()) {
        out += other;
        out += line;
      } else {
        std::string_view trimmed = other;
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.remove_suffix(1);
        out += trimmed;
      }
    }
    first_line = false;
    // Tested after the line is written, so the piece behind the last line feed is handled too,
    // even when it is empty.
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return out;
}

std::size_t md_longest_backtick_run(std::string_view text) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (char ch : text) {
    run = ch == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

std::string md_link_dest(std::string_view target) {
  // The bare form cannot be empty or hold spaces or these brackets, so such targets go between
  // angle brackets: "a b>" becomes "<a b%3E>" and an empty target becomes "<>".
  if (!target.empty() && target.find_first_of(" ()<>") == std::string_view::npos) return std::string(target);
  std::string out = "<";
  for (char ch : target) {
    if (ch == '<') out += "%3C";
    else if (ch == '>') out += "%3E";
    else out += ch;
  }
  out += '>';
  return out;
}

std::string md_write_inlines(const std::vector<Inline>& inlines, bool at_line_start) {
  std::string out;
  bool line_start = at_line_start;
  for (std::size_t i = 0; i < inlines.size(); ++i) {
    const Inline& in = inlines[i];
    switch (in.kind) {
      case InlineKind::text: out += md_escape_text(in.v, line_start); break;
      // Nested content is written with false because the opening mark already stands before it on
      // the line.
      case InlineKind::emph: out += "*" + md_write_inlines(in.c, false) + "*"; break;
      case InlineKind::strong: out += "**" + md_write_inlines(in.c, false) + "**"; break;
      case InlineKind::strike: out += "~~" + md_write_inlines(in.c, false) + "~~"; break;
      case InlineKind::code: {
        // One backtick more than the longest run inside, so that the content cannot close the span
        // early: "a`b" is fenced with two.
        std::string fence(md_longest_backtick_run(in.v) + 1, '`');
        // A backtick at either end would join the fence, so a space is put on both sides, which
        // Markdown readers strip again.
        bool pad = !in.v.empty() && (in.v.front() == '`' || in.v.back() == '`' || in.v.front() == ' ');
        std::string space = pad ? " " : "";
        out += fence + space + in.v + space + fence;
        break;
      }
      case InlineKind::link:
        // The angle bracket form has no place for a title, so an autolink that has one is written
        // as a full link.
        if (in.autolink && in.title.empty()) out += "<" + in.url + ">";
        else out += "[" + md_write_inlines(in.c, false) + "](" + md_link_dest(in.url) + title_part(in.title) + ")";
        break;
      case InlineKind::br:
        out += "\\\n";
        line_start = true;
        // Skips the reset below the switch, so that text after the break is escaped as at a line
        // start.
        continue;
      case InlineKind::note: out += "[^" + in.id + "]"; break;
      case InlineKind::ins: out += "{++" + md_write_inlines(in.c, false) + "++}"; break;
      case InlineKind::del:
        // A deletion marked as half of a substitution is written together with the insertion right
        // after it, as "{~~old~>new~~}". The index then moves past that insertion, which would
        // otherwise be written twice.
        if (in.sub && i + 1 < inlines.size() && inlines[i + 1].kind == InlineKind::ins) {
          out += "{~~" + md_write_inlines(in.c, false) + "~>" + md_write_inlines(inlines[i + 1].c, false) + "~~}";
          ++i;
        } else {
          out += "{--" + md_write_inlines(in.c, false) + "--}";
        }
        break;
      case InlineKind::comment:
        // The commented passage comes first as a highlight; a comment without a passage is written
        // as the remark alone.
        if (!in.c.empty()) out += "{==" + md_write_inlines(in.c, false) + "==}";
        out += "{>>" + in.text + "<<}";
        break;
    }
    line_start = false;
  }
  return out;
}

std::optional<std::string> md_write_block(const Block& block, const Book& book, std::string_view images_folder) {
  switch (block.kind) {
    case BlockKind::para: return md_write_inlines(block.c, true);
    case BlockKind::heading: return std::string(block.level, '#') + " " + md_write_inlines(block.c, false);
    case BlockKind::quote: return md_prefix_lines(join(md_write_blocks(block.blocks, book, images_folder), "\n\n"), "> ", "> ");
    case BlockKind::list: {
      std::vector<std::string> items;
      for (std::size_t i = 0; i < block.items.size(); ++i) {
        // Numbers count on from the list's start: a start of 3 gives "3. " and then "4. ".
        std::string marker = block.ordered ? std::to_string(block.start + i) + ". " : "- ";
        items.push_back(write_list_item(block.items[i], marker, book, images_folder));
      }
      return join(items, "\n");
    }
    case BlockKind::code_block: {
      std::size_t run = md_longest_backtick_run(block.v);
      // At least three backticks, and always more than any run inside: a longest run of 2 gives
      // three, a run of 3 gives four.
      std::string fence(run >= 3 ? run + 1 : 3, '`');
      return fence + "\n" + block.v + "\n" + fence;
    }
    case BlockKind::scene_break: return std::string("* * *");
    case BlockKind::image: {
      // An image without an asset, or whose asset is not in the book's table, yields no chunk at
      // all. The block list skips it, so no empty chunk adds extra blank lines.
      if (!block.asset) return std::nullopt;
      auto picture = book.image_files.find(*block.asset);
      if (picture == book.image_files.end()) return std::nullopt;
      std::string path = url_safe_asset_name(images_folder) + "/" + url_safe_asset_name(picture->second.name);
      return "![" + md_escape_text(block.alt, false) + "](" + md_link_dest(path) + title_part(block.title) + ")";
    }
  }
  return std::nullopt;
}

std::vector<std::string> md_write_blocks(const std::vector<Block>& blocks, const Book& book,
                                         std::string_view images_folder) {
  std::vector<std::string> chunks;
  for (const Block& block : blocks)
    if (auto chunk = md_write_block(block, book, images_folder)) chunks.push_back(std::move(*chunk));
  return chunks;
}

std::string md_write_book(const Book& book, std::string_view images_folder) {
  std::vector<std::string> chunks;
  if (book.title_page) {
    chunks.push_back("# " + md_escape_text(book.title, true));
    if (book.author) chunks.push_back("*" + md_escape_text(*book.author, false) + "*");
  }
  for (const ChapterInSequence& entry : chapter_sequence(book)) {
    if (*entry.part_title) chunks.push_back("# " + md_escape_text(**entry.part_title, false));
    if (entry.chapter->title)
      chunks.push_back(std::string(book.chapter_level, '#') + " " + md_escape_text(*entry.chapter->title, false));
    bool first = true;
    for (const Scene& scene : entry.chapter->scenes) {
      // The break goes between scenes only, never before the first or after the last of a chapter.
      if (!first) chunks.push_back("* * *");
      first = false;
      for (std::string& chunk : md_write_blocks(scene.blocks, book, images_folder)) chunks.push_back(std::move(chunk));
    }
  }
  for (const Note& note : book.notes) {
    std::vector<std::string> parts = md_write_blocks(note.blocks, book, images_folder);
    // A note without any written block still gets its definition, so that references to it have a
    // target.
    if (parts.empty()) {
      chunks.push_back("[^" + note.id + "]:");
      continue;
    }
    std::string chunk = "[^" + note.id + "]: " + parts[0];
    // The first block shares the line with the label; the others need four spaces on each line to
    // stay part of the note. Blocks "A" and "B" of note 1 give "[^1]: A", a blank line and "
    // B".
    for (std::size_t i = 1; i < parts.size(); ++i) chunk += "\n\n" + md_prefix_lines(parts[i], "    ", "    ");
    chunks.push_back(std::move(chunk));
  }
  return join(chunks, "\n\n") + "\n";
}

std::string md_images_folder_name(std::string_view output_stem) { return std::string(output_stem) + "-images"; }

std::vector<std::pair<std::string, std::string>> md_picture_files(const Book& book, std::string_view images_folder) {
  std::vector<std::pair<std::string, std::string>> out;
  // The paths use the folder and picture name as they are, while the links to them pass both
  // through url_safe_asset_name.
  for (const auto& [path, picture] : book.image_files)
    out.emplace_back(std::string(images_folder) + "/" + picture.name, picture.data);
  return out;
}

}  // namespace vorin
