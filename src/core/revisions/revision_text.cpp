/*
 * Drops comments and highlight delimiters from a source text and splits what remains into
 * paragraphs. prepare_revision_text asks annotation_ranges what to leave out, copies the pieces
 * between, noting where each came from, and runs revision_paragraphs on the copy. Paragraph
 * offsets therefore refer to the prepared text, not to the source.
 */
#include "core/revisions/revision_text.hpp"

#include "core/critic/parse_critic_marks.hpp"

namespace vorin {
namespace {

// The byte ranges that do not count as text: each comment whole, each
// highlight's two delimiters.
std::vector<std::pair<std::size_t, std::size_t>> annotation_ranges(std::string_view source) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  // Without either opener the parse is skipped, and the empty result makes prepare_revision_text
  // keep the source as it is.
  if (source.find("{>>") == std::string_view::npos && source.find("{==") == std::string_view::npos) return ranges;
  for (const CriticMark& mark : parse_critic_marks(source)) {
    if (mark.kind == CriticKind::Highlight) {
      ranges.emplace_back(mark.outer_start, mark.content_start);
      ranges.emplace_back(mark.content_end, mark.outer_end);
    } else if (mark.kind == CriticKind::Comment) {
      ranges.emplace_back(mark.outer_start, mark.outer_end);
    }
  }
  return ranges;
}

bool is_blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> revision_paragraphs(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> paragraphs;
  bool open = false;
  std::size_t start = 0;
  std::size_t last_end = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t feed = text.find('\n', pos);
    std::size_t end = feed == std::string_view::npos ? text.size() : feed;
    // One past the size ends the loop after a last line that has no line feed.
    const std::size_t next = feed == std::string_view::npos ? text.size() + 1 : feed + 1;
    if (feed != std::string_view::npos && end > pos && text[end - 1] == '\r') --end;
    if (is_blank(text.substr(pos, end - pos))) {
      if (open) paragraphs.emplace_back(start, last_end);
      open = false;
    } else {
      if (!open) start = pos;
      open = true;
      // Moves only on lines with text, so "a\r\nb\n\nc" gives [0, 4) and [6, 7).
      last_end = end;
    }
    pos = next;
  }
  if (open) paragraphs.emplace_back(start, last_end);
  return paragraphs;
}

RevisionText prepare_revision_text(std::string_view source) {
  RevisionText prepared;
  const auto ranges = annotation_ranges(source);
  if (ranges.empty()) {
    prepared.text = std::string(source);
    prepared.segments.push_back({0, 0});
  } else {
    prepared.text.reserve(source.size());
    std::size_t p = 0;
    // The ranges must ascend without overlap, or a - p would wrap. For "ab{>>x<<}cd" the range is
    // [2, 9): the text becomes "abcd", the segments (0, 0) and (2, 9), the cut 2.
    for (const auto& [a, b] : ranges) {
      prepared.segments.push_back({prepared.text.size(), p});
      prepared.text.append(source.substr(p, a - p));
      prepared.cuts.push_back(prepared.text.size());
      p = b;
    }
    prepared.segments.push_back({prepared.text.size(), p});
    prepared.text.append(source.substr(p));
  }
  prepared.paragraphs = revision_paragraphs(prepared.text);
  return prepared;
}

// The index is not checked and must be below paragraphs.size(); the view lasts only as long as
// `prepared` keeps its text.
std::string_view revision_line_text(const RevisionText& prepared, std::size_t index) {
  const auto [start, end] = prepared.paragraphs[index];
  return std::string_view(prepared.text).substr(start, end - start);
}

}  // namespace vorin
