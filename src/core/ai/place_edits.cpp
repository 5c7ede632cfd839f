/*
 * Places edits and notes into a scene as CriticMarkup without disturbing the marks already there.
 * A Placer takes the items in order, finds a spot for each and keeps it as a Placement in byte
 * offsets of the given text, so later items never shift earlier ones. After each addition the
 * whole output is rebuilt and parsed again, and the placement is dropped if any mark reads
 * differently from what was expected. The final text comes from the same rebuild over the accepted
 * placements.
 */
#include "core/ai/place_edits.hpp"

#include <algorithm>
#include <array>

#include "core/ai/ai_scene_text.hpp"
#include "core/ai/folded_text.hpp"
#include "core/critic/parse_critic_marks.hpp"
#include "platform/unicode/collapse_white_space.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// The openers, the closers and the "~>" that divides a substitution. Any of them inside a passage
// or a new text could begin, end or split a mark.
constexpr std::array<std::string_view, 11> kCriticTokens = {"{++", "{--", "{~~", "{==", "{>>", "++}",
                                                            "--}", "~~}", "==}", "<<}", "~>"};

bool has_critic_token(std::string_view text) {
  return std::any_of(kCriticTokens.begin(), kCriticTokens.end(),
                     [&](std::string_view token) { return text.find(token) != std::string_view::npos; });
}

bool is_line_break(char c) { return c == '\n' || c == '\r'; }

// A line break, then nothing but spaces and tabs, then another line break.
bool has_blank_line(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!is_line_break(text[at])) continue;
    std::size_t next = at + 1;
    // "\r\n" counts as one break, so "a\r\nb" has no blank line while "a\r\n \r\nb" has one.
    if (text[at] == '\r' && next < text.size() && text[next] == '\n') ++next;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
    if (next < text.size() && is_line_break(text[next])) return true;
  }
  return false;
}

enum class PlacementKind { edit, anchored_note, positioned_note };

// One placement of this call, over the given text.
struct Placement {
  PlacementKind kind = PlacementKind::positioned_note;
  std::size_t start = 0;  // the span it covers (empty for a positioned note)
  std::size_t end = 0;
  std::string substitution;  // an edit's "{~~...~~}"
  std::string comment;
};

// A text put in at a position of the given text, or for an edit in place of a span.
struct Part {
  std::size_t position = 0;
  // Copying of the given text resumes here. It equals the position for a pure insertion; for an
  // edit it is the end of the old passage, which the substitution already repeats.
  std::size_t replaced_end = 0;
  int order = 0;  // at one position: a closing part, then a comment, then an opening part
  std::string text;
  std::size_t placement = 0;
  bool closing = false;
};

// An edit or a positioned note gives one part, an anchored note two, so that the passage between
// them is copied unchanged.
std::vector<Part> parts_of(const std::vector<Placement>& placements) {
  std::vector<Part> parts;
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    switch (p.kind) {
      case PlacementKind::edit:
        parts.push_back(Part{p.start, p.end, 2, p.substitution + p.comment, i, false});
        break;
      case PlacementKind::anchored_note:
        parts.push_back(Part{p.end, p.end, 0, "==}" + p.comment, i, true});
        parts.push_back(Part{p.start, p.start, 2, "{==", i, false});
        break;
      case PlacementKind::positioned_note:
        parts.push_back(Part{p.start, p.start, 1, p.comment, i, false});
        break;
    }
  }
  // Where one note's passage ends at 8 and another's begins there, "==}" with its comment comes
  // before the next "{==". Stability keeps notes at the same position in item order.
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
    return a.position != b.position ? a.position < b.position : a.order < b.order;
  });
  return parts;
}

// A mark as it should read in the output, in output offsets. Equality compares all three fields,
// ordering only the start.
struct ExpectedMark {
  CriticKind kind;
  std::size_t start;
  std::size_t length;
  bool operator==(const ExpectedMark&) const = default;
  bool operator<(const ExpectedMark& other) const { return start < other.start; }
};

struct Applied {
  std::string text;
  std::vector<ExpectedMark> marks;  // the given text's marks moved, with the placements' own
};

// Copies the text between parts and records where each mark should land. The marks must be in
// ascending order of start, because next_mark only moves forward.
Applied apply_placements(std::string_view text, const std::vector<CriticMark>& marks,
                         const std::vector<Placement>& placements) {
  Applied applied;
  const std::vector<Part> parts = parts_of(placements);
  std::size_t from = 0;
  std::size_t next_mark = 0;
  // The given text's marks that begin before `until` land where the output stands now plus their distance.
  auto copy_up_to = [&](std::size_t until) {
    for (; next_mark < marks.size() && marks[next_mark].outer_start < until; ++next_mark) {
      const CriticMark& m = marks[next_mark];
      applied.marks.push_back(
          {m.kind, applied.text.size() + (m.outer_start - from), m.outer_end - m.outer_start});
    }
    applied.text.append(text.substr(from, until - from));
    from = until;
  };
  for (const Part& part : parts) {
    copy_up_to(part.position);
    const Placement& p = placements[part.placement];
    const std::size_t at = applied.text.size();
    // The comment is the tail of the part, so its start is counted back from the end. An opening
    // "{==" part has no comment and does not use this value.
    const std::size_t comment_at = at + part.text.size() - p.comment.size();
    switch (p.kind) {
      case PlacementKind::edit:
        applied.marks.push_back({CriticKind::Substitution, at, p.substitution.size()});
        applied.marks.push_back({CriticKind::Comment, comment_at, p.comment.size()});
        break;
      case PlacementKind::anchored_note:
        if (part.closing) {
          // The highlight was opened at its start: "{==" and the passage come before.
          applied.marks.push_back({CriticKind::Comment, comment_at, p.comment.size()});
        } else {
          // A passage of 5 bytes gives a highlight of 11. This holds because no other placement is
          // accepted strictly inside the passage.
          applied.marks.push_back({CriticKind::Highlight, at, 3 + (p.end - p.start) + 3});
        }
        break;
      case PlacementKind::positioned_note:
        applied.marks.push_back({CriticKind::Comment, at, p.comment.size()});
        break;
    }
    applied.text.append(part.text);
    // For an edit this skips the old passage; otherwise nothing is skipped.
    from = part.replaced_end;
  }
  copy_up_to(text.size());
  std::stable_sort(applied.marks.begin(), applied.marks.end());
  return applied;
}

// Number, kind, start and length of all marks must agree. This also catches a placement that
// changes how an older mark or an earlier placement is read.
bool verified(std::string_view text, const std::vector<CriticMark>& marks, const std::vector<Placement>& placements) {
  const Applied applied = apply_placements(text, marks, placements);
  const std::vector<CriticMark> read = parse_critic_marks(applied.text);
  if (read.size() != applied.marks.size()) return false;
  for (std::size_t i = 0; i < read.size(); ++i) {
    const ExpectedMark got{read[i].kind, read[i].outer_start, read[i].outer_end - read[i].outer_start};
    if (!(got == applied.marks[i])) return false;
  }
  return true;
}

// Whether an insertion "{++Q++}" at `position` would be read as one.
bool usable(std::string_view text, std::size_t position) {
  std::string probe;
  // The probe is 7 bytes long: three to open, one letter, three to close. The check below looks
  // for exactly that span.
  probe.reserve(text.size() + 7);
  probe.append(text.substr(0, position)).append("{++Q++}").append(text.substr(position));
  for (const CriticMark& mark : parse_critic_marks(probe)) {
    if (mark.kind == CriticKind::Insertion && mark.outer_start == position && mark.outer_end == position + 7) {
      return true;
    }
  }
  return false;
}

// Keeps the state shared by the items of one call: the accepted placements and the cursor where
// the next passage search begins. It holds only a view of the text, which must outlive it.
class Placer {
 public:
  Placer(std::string_view text, const std::optional<AiRange>& range)
      : text_(text), marks_(parse_critic_marks(text)), folded_(fold_text(text)) {
    // The range arrives in UTF-16 units, while everything here counts bytes. It only sets the
    // starting point for passages, which may still be found outside it.
    if (range) {
      range_start_ = utf16_to_byte_offset(text, range->start);
      range_end_ = utf16_to_byte_offset(text, range->end);
      cursor_ = *range_start_;
    }
  }

  AiPlaceOutcome place(const AiPlaceItem& item) {
    if (const auto* edit = std::get_if<AiEdit>(&item)) {
      // A new text must stay on one line, whereas an old passage may span a single line break.
      if (has_critic_token(edit->new_text) || edit->new_text.find_first_of("\r\n") != std::string::npos) {
        return AiPlaceOutcome::unsafe_text;
      }
      return place_passage(edit->old_text, [&](std::size_t s, std::size_t e) {
        // Matching works on folded text, so the passage found can differ from old_text; the
        // substitution quotes the scene's own bytes.
        const std::string_view found = text_.substr(s, e - s);
        Placement p{PlacementKind::edit, s, e, {}, ai_comment(edit->why)};
        p.substitution.append("{~~").append(found).append("~>").append(edit->new_text).append("~~}");
        return p;
      });
    }
    const AiNote& note = std::get<AiNote>(item);
    // An anchor of nothing but white space counts as no anchor, and the note goes by its position.
    if (note.anchor && !trim_white_space(*note.anchor).empty()) {
      return place_passage(*note.anchor, [&](std::size_t s, std::size_t e) {
        return Placement{PlacementKind::anchored_note, s, e, {}, ai_comment(note.text)};
      });
    }
    return place_at(note);
  }

  std::string text() const {
    if (placements_.empty()) return std::string(text_);
    return apply_placements(text_, marks_, placements_).text;
  }

 private:
  static bool unsafe_wanted(std::string_view wanted) { return has_critic_token(wanted) || has_blank_line(wanted); }

  template <class Build>
  AiPlaceOutcome place_passage(std::string_view wanted, const Build& build) {
    if (unsafe_wanted(wanted)) return AiPlaceOutcome::unsafe_text;
    const std::vector<TextSpan> matches = find_folded(folded_, fold_needle(wanted));
    if (matches.empty()) return AiPlaceOutcome::stale;
    // Matches from the cursor onwards come first, then the earlier ones: with matches at 10, 50
    // and 90 and the cursor at 60, the order is 90, 10, 50.
    std::vector<TextSpan> tried;
    for (const TextSpan& m : matches) {
      if (m.first >= cursor_) tried.push_back(m);
    }
    for (const TextSpan& m : matches) {
      if (m.first < cursor_) tried.push_back(m);
    }
    std::optional<AiPlaceOutcome> first_failure;
    for (const auto& [s, e] : tried) {
      const AiPlaceOutcome outcome = try_match(s, e, build);
      if (outcome == AiPlaceOutcome::placed) {
        // The next search starts behind this passage, so two items quoting the same phrase prefer
        // successive occurrences.
        cursor_ = e;
        return outcome;
      }
      if (!first_failure) first_failure = outcome;
    }
    // There was at least one match and each one failed, so a value is set; the reason given is
    // that of the match tried first.
    return *first_failure;
  }

  template <class Build>
  AiPlaceOutcome try_match(std::size_t s, std::size_t e, const Build& build) {
    // Spans are half-open, so [3, 8) and [8, 12) only touch. An empty span, as of a positioned
    // note, overlaps only when strictly inside.
    const auto overlaps = [&](std::size_t start, std::size_t end) { return start < e && s < end; };
    if (std::any_of(placements_.begin(), placements_.end(),
                    [&](const Placement& p) { return overlaps(p.start, p.end); })) {
      return AiPlaceOutcome::overlap;
    }
    const std::string_view found = text_.substr(s, e - s);
    // Checked again on the scene's bytes, since the earlier check saw only the wanted text.
    if (has_blank_line(found)) return AiPlaceOutcome::ambiguous;
    if (std::any_of(marks_.begin(), marks_.end(),
                    [&](const CriticMark& m) { return overlaps(m.outer_start, m.outer_end); })) {
      return AiPlaceOutcome::ambiguous;
    }
    if (has_critic_token(found)) return AiPlaceOutcome::unsafe_text;
    // Marks open at one end and close at the other, so both ends must accept markup.
    if (!usable(text_, s) || !usable(text_, e)) return AiPlaceOutcome::inside_markup;
    return add_verified(build(s, e));
  }

  AiPlaceOutcome place_at(const AiNote& note) {
    // Without a position the note goes to the end of the text. Line breaks before the position are
    // then stepped over backwards: at the end of "Hi.\n\n" it moves from 5 to 3.
    std::size_t position = note.at ? utf16_to_byte_offset(text_, *note.at) : text_.size();
    // Tests the position as asked, both ends included, before the steps below shift it.
    if (range_start_ && (position < *range_start_ || position > *range_end_)) return AiPlaceOutcome::stale;
    while (position > 0 && is_line_break(text_[position - 1])) --position;
    if (!settle(position)) return AiPlaceOutcome::inside_markup;
    // Only a position strictly inside a placed passage is refused; a note may stand at either
    // edge.
    if (std::any_of(placements_.begin(), placements_.end(),
                    [&](const Placement& p) { return p.start < position && position < p.end; })) {
      return AiPlaceOutcome::overlap;
    }
    if (!usable(text_, position)) return AiPlaceOutcome::inside_markup;
    return add_verified(Placement{PlacementKind::positioned_note, position, position, {}, ai_comment(note.text)});
  }

  // Moves a position out of the marks: past a mark it lies inside, past the
  // comment that follows a mark ending there. False when it cannot stand beside them.
  bool settle(std::size_t& position) const {
    // Each move goes forward to the end of a mark, and the bound guarantees an end. In
    // "{++a++}{>>b<<}" position 4 moves to 7, out of the insertion, then to 14, past its comment,
    // and is accepted there.
    for (std::size_t round = 0; round < 2 * marks_.size() + 1; ++round) {
      const auto inside = std::find_if(marks_.begin(), marks_.end(), [&](const CriticMark& m) {
        return m.outer_start < position && position < m.outer_end;
      });
      if (inside != marks_.end()) {
        position = inside->outer_end;
        continue;
      }
      const bool after_mark = std::any_of(marks_.begin(), marks_.end(), [&](const CriticMark& m) {
        return m.kind != CriticKind::Comment && m.outer_end == position;
      });
      if (!after_mark) return true;
      const auto comment = std::find_if(marks_.begin(), marks_.end(), [&](const CriticMark& m) {
        return m.kind == CriticKind::Comment && m.outer_start == position;
      });
      // A new comment here would directly follow a mark without one, the place where an edit's own
      // reason stands.
      if (comment == marks_.end()) return false;
      position = comment->outer_end;
    }
    return false;
  }

  AiPlaceOutcome add_verified(Placement placement) {
    // Added first, because the check covers the full set; taken back on failure, so the list holds
    // only placements that read back correctly together and the next match can be tried.
    placements_.push_back(std::move(placement));
    if (verified(text_, marks_, placements_)) return AiPlaceOutcome::placed;
    placements_.pop_back();
    return AiPlaceOutcome::inside_markup;
  }

  std::string_view text_;
  std::vector<CriticMark> marks_;
  FoldedText folded_;
  std::vector<Placement> placements_;
  std::size_t cursor_ = 0;
  // Both ends are set together or not at all, so testing the start is enough.
  std::optional<std::size_t> range_start_;
  std::optional<std::size_t> range_end_;
};

}  // namespace

std::string ai_comment(std::string_view text) {
  std::string line = collapse_white_space(text);
  // A "<<}" in the text would close the comment early. The replacement is 4 bytes long, and the
  // search continues behind it.
  for (std::size_t at = 0; (at = line.find("<<}", at)) != std::string::npos; at += 4) line.replace(at, 3, "<< }");
  if (line.empty()) return "{>>@ai:<<}";
  return "{>>@ai: " + line + "<<}";
}

PlacedEdits place_edits(std::string_view text, std::span<const AiPlaceItem> items,
                        const std::optional<AiRange>& range) {
  Placer placer(text, range);
  PlacedEdits placed;
  placed.outcomes.reserve(items.size());
  // Order matters: an earlier item takes its passage first, and a later one that overlaps it must
  // find another match or fail.
  for (const AiPlaceItem& item : items) placed.outcomes.push_back(placer.place(item));
  placed.text = placer.text();
  return placed;
}

}  // namespace vorin
