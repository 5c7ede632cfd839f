#pragma once
// Options of the Markdown parser. Every option off is plain CommonMark.

namespace vorin {

struct MarkdownOptions {
  bool tables = false;         // pipe tables
  bool footnotes = false;      // "[^label]" references and "[^label]:" definitions
  bool strikethrough = false;  // "~~text~~" (a single "~" is text)
  bool autolinks = false;      // bare "www.", "http(s)://" and e-mail addresses become links
  // false: block structure only; paragraphs, headings and cells get no inline children.
  bool inlines = true;
};

// Tables and footnotes: the reading used to find review marks in prose.
MarkdownOptions markdown_options_for_marks();
// Strikethrough, extended autolinks and footnotes, no tables: the reading used by export.
MarkdownOptions markdown_options_for_export();

}  // namespace vorin
