/*
 * Turns review marks into either plain text or numbered invisible markers, and later turns those
 * markers back into change inlines. ir_text_with_critic strips reserved characters, resolves the
 * marks and returns the text with a record for each change shown; a marker carries the index of
 * its record. Once the text has become inlines, rebuild_change_inlines splits it at the markers
 * and pairs opening with closing ones on a stack. Indices that cannot be paired, or that
 * take_text_out meets, land in `unresolved`; they number the same records as `fallback`, so they
 * can be passed there to render those changes as accepted.
 */
#include "core/export/export_critic.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "core/critic/critic_mark.hpp"
#include "core/critic/critic_resolve.hpp"
#include "core/critic/parse_critic_marks.hpp"
#include "core/export/clean_text.hpp"
#include "core/export/inline_append.hpp"

namespace vorin {

namespace {

// U+FDD0 to U+FDEF are EF B7 90 to EF B7 AF in UTF-8.
bool reserved_at(std::string_view text, std::size_t i) {
  // Tests i + 2 against the size first, so callers may probe at or past the end of the text
  // without a bounds check of their own.
  return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF &&
         static_cast<unsigned char>(text[i + 1]) == 0xB7 && static_cast<unsigned char>(text[i + 2]) >= 0x90 &&
         static_cast<unsigned char>(text[i + 2]) <= 0xAF;
}

// The code point U+FDD0 + offset.
unsigned reserved_value(std::string_view text, std::size_t i) {
  // Valid only where reserved_at holds; the result is then 0 to 31.
  return static_cast<unsigned char>(text[i + 2]) - 0x90;
}

void append_reserved(std::string& out, unsigned offset) {
  out += '\xEF';
  out += '\xB7';
  out += static_cast<char>(0x90 + offset);
}

// Offsets from U+FDD0: the marker characters come first, then sixteen hex digits at 16 to 31,
// which end exactly at U+FDEF. The opening marker of index 26 is the offsets 0, 17, 26, 3.
constexpr unsigned kOpen = 0, kClose = 1, kPoint = 2, kEnd = 3, kDigit0 = 16;

void append_marker(std::string& out, unsigned kind, uint32_t index) {
  append_reserved(out, kind);
  char hex[16];
  int count = 0;
  // The remainders come lowest digit first, so they are buffered and written backwards; a 32-bit
  // index needs at most 8 places. The do loop gives index 0 its one digit, without which
  // segment_markers would drop the marker.
  do {
    hex[count++] = static_cast<char>(index % 16);
    index /= 16;
  } while (index > 0);
  while (count > 0) append_reserved(out, kDigit0 + static_cast<unsigned>(hex[--count]));
  append_reserved(out, kEnd);
}

}  // namespace

bool has_change_markers(std::string_view text) {
  for (std::size_t i = text.find('\xEF'); i != std::string_view::npos; i = text.find('\xEF', i + 1))
    if (reserved_at(text, i)) return true;
  return false;
}

std::string remove_change_markers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (reserved_at(text, i)) {
      i += 3;
      continue;
    }
    out += text[i++];
  }
  return out;
}

std::vector<MarkerSegment> segment_markers(std::string_view text) {
  std::vector<MarkerSegment> out;
  std::size_t from = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!reserved_at(text, i)) {
      ++i;
      continue;
    }
    if (i > from) out.push_back({SegmentKind::text, std::string(text.substr(from, i - from)), 0});
    // A stray digit or end character also starts a marker here; the test on `digits` and `kind`
    // below then drops it without a segment.
    unsigned kind = reserved_value(text, i);
    i += 3;
    uint32_t value = 0;
    int digits = 0;
    while (reserved_at(text, i) && reserved_value(text, i) >= kDigit0) {
      value = value * 16 + (reserved_value(text, i) - kDigit0);
      ++digits;
      i += 3;
    }
    // The terminator (or whatever character stands in its place) goes with the marker.
    if (i < text.size()) {
      if (reserved_at(text, i)) i += 3;
      else {
        // At least one byte is skipped, so the scan moves on whatever decode_utf8 returns.
        char32_t skipped = 0;
        i += std::max<std::size_t>(1, decode_utf8(text, i, skipped));
      }
    }
    if (digits > 0 && kind <= kPoint)
      out.push_back({kind == kOpen ? SegmentKind::open : kind == kClose ? SegmentKind::close : SegmentKind::point,
                     {}, value});
    from = i;
  }
  if (from < text.size()) out.push_back({SegmentKind::text, std::string(text.substr(from)), 0});
  return out;
}

// A paired change lists its index twice, once for each end.
std::vector<uint32_t> change_marker_ids(std::string_view text) {
  std::vector<uint32_t> ids;
  if (!has_change_markers(text)) return ids;
  for (const MarkerSegment& segment : segment_markers(text))
    if (segment.kind != SegmentKind::text) ids.push_back(segment.index);
  return ids;
}

std::string take_text_out(std::string_view text, std::set<uint32_t>& unresolved) {
  if (!has_change_markers(text)) return std::string(text);
  for (uint32_t id : change_marker_ids(text)) unresolved.insert(id);
  return remove_change_markers(text);
}

MarkedText ir_text_with_critic(std::string_view raw, CompileSuggestions suggestions, CompileComments comments,
                               const std::set<uint32_t>& fallback) {
  MarkedText result;
  // Stripping comes first, so that the markers in the result are only those written here. The mark
  // positions refer to this stripped text, not to `raw`.
  std::string text = remove_change_markers(raw);
  std::vector<CriticMark> marks = parse_critic_marks(text);
  const bool marked = suggestions == CompileSuggestions::marked;
  const bool reject = suggestions == CompileSuggestions::reject;
  const bool keep = comments == CompileComments::keep;
  uint32_t counter = 0;
  std::vector<ChangeRecord>& records = result.records;
  std::string_view view = text;

  // Adds the record even when its index is in `fallback`, so that the same text and settings give
  // each change the same index in a further pass. A fallback deletion vanishes; the other kinds
  // keep their bare text.
  auto show = [&](ChangeRecord record, std::string_view shown, std::string& out) {
    uint32_t j = static_cast<uint32_t>(records.size());
    bool is_deletion = record.kind == ChangeKind::deletion;
    records.push_back(std::move(record));
    if (fallback.contains(j)) {
      if (!is_deletion) out += shown;
      return;
    }
    append_marker(out, kOpen, j);
    out += shown;
    append_marker(out, kClose, j);
  };
  auto span = [&](const CriticMark& mark, std::string& out) {
    auto [first, last] = critic_mark_span(mark, reject);
    out += view.substr(first, last - first);
  };

  result.text = critic_resolve_text(text, marks, [&](std::size_t i, const CriticMark& mark, std::string& out) {
    std::string_view content = view.substr(mark.content_start, mark.content_end - mark.content_start);
    switch (mark.kind) {
      case CriticKind::Insertion:
        if (marked) show({ChangeKind::insertion, false, {}, 0}, content, out);
        else span(mark, out);
        break;
      case CriticKind::Deletion:
        if (marked) show({ChangeKind::deletion, false, {}, 0}, content, out);
        else span(mark, out);
        break;
      case CriticKind::Substitution:
        if (marked) {
          // The two halves are separate records, so one may fall back without the other. With
          // content from 3 to 11 and the separator at 6, the old text is bytes 3 to 5 and the new
          // text starts at 8, past the two-byte separator.
          std::size_t sep = *mark.separator;
          show({ChangeKind::deletion, true, {}, 0}, view.substr(mark.content_start, sep - mark.content_start), out);
          show({ChangeKind::insertion, false, {}, 0}, view.substr(sep + 2, mark.content_end - sep - 2), out);
        } else {
          span(mark, out);
        }
        break;
      case CriticKind::Highlight:
        // A highlight with its paired comment becomes one comment record around the highlighted
        // text; the Comment case below uses the same critic_pair_at test to make no second record
        // for it.
        if (keep && i + 1 < marks.size() && critic_pair_at(marks, i + 1)) {
          const CriticMark& comment = marks[i + 1];
          ++counter;
          show({ChangeKind::comment, false,
                std::string(view.substr(comment.content_start, comment.content_end - comment.content_start)), counter},
               content, out);
        } else {
          out += content;
        }
        break;
      case CriticKind::Comment:
        if (keep && !critic_pair_at(marks, i)) {
          ++counter;
          // A comment without a highlight covers no text, so it gets a single point marker. The
          // counter has already moved on, so falling back does not renumber later comments.
          uint32_t j = static_cast<uint32_t>(records.size());
          records.push_back({ChangeKind::comment, false, std::string(content), counter});
          if (!fallback.contains(j)) append_marker(out, kPoint, j);
        } else {
          span(mark, out);
        }
        break;
    }
  });
  return result;
}

namespace {

// The inlines collected since an open marker; the bottom frame has `open` false and collects the
// finished result.
struct Frame {
  bool open = false;
  uint32_t index = 0;
  std::vector<Inline> inlines;
};

Inline change_inline(const ChangeRecord& record, std::vector<Inline> children, uint32_t comment_base) {
  Inline in;
  in.c = std::move(children);
  switch (record.kind) {
    case ChangeKind::insertion: in.kind = InlineKind::ins; break;
    case ChangeKind::deletion:
      in.kind = InlineKind::del;
      in.sub = record.sub;
      break;
    case ChangeKind::comment:
      in.kind = InlineKind::comment;
      in.n = comment_base + record.n;
      in.text = clean_text(record.text);
      break;
  }
  return in;
}

}  // namespace

// Works on the given list's own level and does not look into the children `c`, so both markers of
// a change must be in text inlines of this list.
std::vector<Inline> rebuild_change_inlines(std::vector<Inline> inlines, const std::vector<ChangeRecord>& records,
                                           uint32_t comment_base, std::set<uint32_t>& unresolved) {
  std::vector<Frame> stack(1);
  for (Inline& in : inlines) {
    if (in.kind != InlineKind::text || !has_change_markers(in.v)) {
      append_inline(stack.back().inlines, std::move(in));
      continue;
    }
    for (MarkerSegment& segment : segment_markers(in.v)) {
      bool known = segment.index < records.size();
      switch (segment.kind) {
        case SegmentKind::text: append_text_inline(stack.back().inlines, segment.text); break;
        case SegmentKind::open: stack.push_back({true, segment.index, {}}); break;
        case SegmentKind::close:
          // Only the innermost frame can close. For open 0, open 1, close 0 the close adds 0 to
          // `unresolved`, and both frames stay until the end.
          if (stack.size() > 1 && stack.back().open && stack.back().index == segment.index && known) {
            Frame top = std::move(stack.back());
            stack.pop_back();
            stack.back().inlines.push_back(change_inline(records[segment.index], std::move(top.inlines), comment_base));
          } else {
            unresolved.insert(segment.index);
          }
          break;
        case SegmentKind::point:
          if (known) stack.back().inlines.push_back(change_inline(records[segment.index], {}, comment_base));
          else unresolved.insert(segment.index);
          break;
      }
    }
  }
  // Frames left open are dissolved from the top down, each appended to the one below, which keeps
  // the content in reading order and loses only the change itself.
  while (stack.size() > 1) {
    Frame top = std::move(stack.back());
    stack.pop_back();
    if (top.open) unresolved.insert(top.index);
    for (Inline& in : top.inlines) append_inline(stack.back().inlines, std::move(in));
  }
  return std::move(stack.front().inlines);
}

}  // namespace vorin
