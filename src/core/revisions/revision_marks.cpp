/*
 * Works out which spans of a text changed in which round. Each round's baseline is compared with
 * the current text in two steps, by whole paragraphs and then by characters inside the paragraphs
 * that differ. The byte ranges found are painted onto one label per byte, lowest round first, so
 * that later rounds overwrite earlier ones. Runs of equal labels then become marks in UTF-16
 * offsets.
 */
#include "core/revisions/revision_marks.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/history/myers_diff.hpp"
#include "core/history/text_diff.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/unicode/utf16_offsets.hpp"

namespace vorin {
namespace {

using Range = std::pair<std::size_t, std::size_t>;

// One run of changed paragraphs between two equal runs.
struct Hunk {
  std::vector<std::size_t> old_paragraphs;
  std::vector<std::size_t> new_paragraphs;
};

// Paragraph texts as token numbers, one number per distinct text.
class ParagraphTokens {
 public:
  // Both texts must go through the same object, or equal paragraphs would not get equal numbers.
  // The texts "a", "b", "a" give 0, 1, 0.
  std::vector<std::uint32_t> of(const RevisionText& prepared) {
    std::vector<std::uint32_t> tokens;
    tokens.reserve(prepared.paragraphs.size());
    for (std::size_t i = 0; i < prepared.paragraphs.size(); ++i) {
      auto [it, fresh] = ids_.try_emplace(revision_line_text(prepared, i), static_cast<std::uint32_t>(ids_.size()));
      tokens.push_back(it->second);
    }
    return tokens;
  }

 private:
  // The keys are views, not copies, so the prepared texts must outlive this object.
  std::unordered_map<std::string_view, std::uint32_t> ids_;
};

std::vector<Hunk> paragraph_hunks(const RevisionText& old_text, const RevisionText& new_text) {
  ParagraphTokens tokens;
  const auto old_tokens = tokens.of(old_text);
  const auto new_tokens = tokens.of(new_text);
  std::vector<Hunk> hunks;
  bool open = false;
  for (const EditEntry& entry : myers_edit_script(old_tokens, new_tokens)) {
    // Only an equal paragraph closes a hunk, so neighbouring deletions and insertions share one
    // hunk in whichever order they come.
    if (entry.kind == EditKind::Equal) {
      open = false;
      continue;
    }
    if (!open) hunks.emplace_back();
    open = true;
    if (entry.kind == EditKind::Delete) hunks.back().old_paragraphs.push_back(entry.old_index);
    if (entry.kind == EditKind::Insert) hunks.back().new_paragraphs.push_back(entry.new_index);
  }
  return hunks;
}

bool is_ascii(unsigned char byte) { return byte < 0x80; }

// Where the character comparison starts: the end of the common prefix, moved
// back to a place where no character and no "\r\n" is split.
std::size_t comparison_start(std::string_view old_text, std::string_view new_text) {
  std::size_t p = 0;
  while (p < old_text.size() && p < new_text.size() && old_text[p] == new_text[p]) ++p;
  const std::size_t old_last = old_text.empty() ? 0 : old_text.size() - 1;
  const std::size_t new_last = new_text.empty() ? 0 : new_text.size() - 1;
  // Capped at the last byte of each text, so that the loop below indexes within both. For "ab" and
  // "abc" the common prefix is 2 but the start becomes 1; an empty text gives 0.
  std::size_t f = std::min({p, new_last, old_last});
  while (f > 0) {
    // A non-ASCII byte next to the start may belong to a longer character, so the start moves
    // back. For "é" and "è" the first UTF-8 byte is equal, yet the start goes from 1 to 0.
    const bool ascii = is_ascii(old_text[f - 1]) && is_ascii(old_text[f]) && is_ascii(new_text[f]);
    const bool splits_line_end = old_text[f - 1] == '\r' && (old_text[f] == '\n' || new_text[f] == '\n');
    if (ascii && !splits_line_end) break;
    --f;
  }
  return f;
}

}  // namespace

std::vector<Range> revision_round_diff(const RevisionRoundInput& round, const RevisionText& current) {
  static const RevisionText kEmpty = prepare_revision_text("");
  const RevisionText& baseline = round.baseline != nullptr ? *round.baseline : kEmpty;
  std::vector<Range> ranges;
  for (const Hunk& hunk : paragraph_hunks(baseline, current)) {
    std::vector<std::size_t> fresh;
    for (std::size_t index : hunk.new_paragraphs) {
      const std::string_view trimmed = trim_white_space(revision_line_text(current, index));
      if (round.paragraphs == nullptr || !round.paragraphs->contains(trimmed)) fresh.push_back(index);
    }
    // A hunk that only deletes, or whose new paragraphs all stood in the round's set, marks
    // nothing.
    if (fresh.empty()) continue;
    if (hunk.old_paragraphs.empty()) {
      for (std::size_t index : fresh) ranges.push_back(current.paragraphs[index]);
      continue;
    }
    std::string old_text;
    for (std::size_t index : hunk.old_paragraphs) {
      if (!old_text.empty()) old_text += "\n\n";
      old_text += revision_line_text(baseline, index);
    }
    std::string new_text;
    // Where each fresh paragraph begins in the joined text, needed to carry positions back to the
    // current text.
    std::vector<std::size_t> offsets;
    for (std::size_t index : fresh) {
      if (!new_text.empty()) new_text += "\n\n";
      offsets.push_back(new_text.size());
      new_text += revision_line_text(current, index);
    }
    const std::size_t f = comparison_start(old_text, new_text);
    // Position in the new text. Deleted text does not occur there, so deletions leave it alone.
    std::size_t k = f;
    for (const DiffOp& op : diff_texts(std::string_view(old_text).substr(f), std::string_view(new_text).substr(f),
                                       DiffGranularity::Char)) {
      if (op.kind == DiffOpKind::Delete) continue;
      if (op.kind == DiffOpKind::Insert) {
        const std::size_t x = k;
        const std::size_t y = k + op.text.size();
        // An insertion can span several paragraphs and is clipped to each, which leaves the
        // joining "\n\n" unmarked. With paragraphs of 3 and 4 bytes at offsets 0 and 5, an
        // insertion from 2 to 7 marks the last byte of the first and the first two of the second.
        for (std::size_t i = 0; i < fresh.size(); ++i) {
          const auto [ps, pe] = current.paragraphs[fresh[i]];
          const std::size_t o = offsets[i];
          const std::size_t from = std::max(x, o);
          const std::size_t to = std::min(y, o + (pe - ps));
          if (from < to) ranges.emplace_back(ps + from - o, ps + to - o);
        }
      }
      k += op.text.size();
    }
  }
  return ranges;
}

std::vector<RevisionMark> parse_revision_marks(std::string_view source, std::vector<RevisionRoundInput> rounds) {
  std::vector<RevisionMark> marks;
  if (rounds.empty()) return marks;
  const RevisionText current = prepare_revision_text(source);
  // Label 0 means unchanged, so round numbers have to start at 1.
  std::vector<std::uint32_t> labels(current.text.size(), 0);
  std::stable_sort(rounds.begin(), rounds.end(),
                   [](const RevisionRoundInput& a, const RevisionRoundInput& b) { return a.round < b.round; });
  for (const RevisionRoundInput& round : rounds)
    for (const auto& [from, to] : revision_round_diff(round, current))
      std::fill(labels.begin() + static_cast<std::ptrdiff_t>(from), labels.begin() + static_cast<std::ptrdiff_t>(to),
                round.round);

  Utf16Counter count(source, Utf16Counter::InsideCharacter::counts_bytes);
  auto add_piece = [&](std::size_t start, std::size_t end, std::uint32_t round) {
    // Only the start is mapped; the end follows from the length. This is why runs are split at the
    // cuts before they get here.
    const std::size_t source_start = map_offset(current.segments, start);
    const auto from = static_cast<std::uint32_t>(count.units_at(source_start));
    const auto to = static_cast<std::uint32_t>(count.units_at(source_start + (end - start)));
    marks.push_back(RevisionMark{from, to, round});
  };
  std::size_t s = 0;
  auto cut = current.cuts.begin();
  while (s < labels.size()) {
    std::size_t e = s;
    while (e < labels.size() && labels[e] == labels[s]) ++e;
    if (labels[s] != 0) {
      std::size_t piece = s;
      // A cut exactly at the start is skipped, as it would give an empty piece. A run from 4 to 12
      // with cuts at 4, 9 and 12 gives the pieces 4 to 9 and 9 to 12.
      cut = std::upper_bound(current.cuts.begin(), current.cuts.end(), s);
      for (; cut != current.cuts.end() && *cut < e; ++cut) {
        add_piece(piece, *cut, labels[s]);
        piece = *cut;
      }
      add_piece(piece, e, labels[s]);
    }
    s = e;
  }
  return marks;
}

}  // namespace vorin
