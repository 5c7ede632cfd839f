/*
 * Reads a model's raw answer into synopsis text, notes, edits or codex ideas. The list parsers
 * share one path: a block reader hands over the items it kept and a starting dropped count, the
 * parser converts or refuses each item, and std::nullopt comes back when the reader found nothing
 * readable. The synopsis is handled as plain text instead. Knowledge of the project, such as entry
 * names and edit overlaps, comes in only through callbacks, so these functions keep no state
 * between calls.
 */
#include "core/ai/ai_reply_readers.hpp"

#include <algorithm>

#include "core/ai/ai_reply_blocks.hpp"
#include "core/ai/name_index.hpp"
#include "core/ai/place_edits.hpp"
#include "core/counts/count_text.hpp"
#include "platform/unicode/collapse_white_space.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;

constexpr std::size_t synopsis_chars = 600;
// Compared with a strict "greater than", so a word cut needs at least 400 characters before the
// space.
constexpr std::size_t synopsis_word_cut_after = 399;
constexpr std::string_view fence = "```";

// The pointer refers into `object`, so it must not outlive that item. Null stands for both a
// missing member and one that is not a string.
const std::string* text_member(const json& object, std::string_view key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

constexpr std::size_t accepted_edit_cap = 12;
constexpr std::size_t codex_idea_cap = 30;

// The eleven CriticMarkup tokens; an edit holding one would break its marks.
bool holds_critic_token(std::string_view text) {
  static constexpr std::string_view tokens[] = {"{++", "{--", "{~~", "{==", "{>>", "++}",
                                                "--}", "~~}", "==}", "<<}", "~>"};
  for (const std::string_view token : tokens) {
    if (text.find(token) != std::string_view::npos) return true;
  }
  return false;
}

std::uint64_t words_of(std::string_view text) { return count_text(text).words; }

}  // namespace

std::optional<std::string> parse_synopsis_reply(std::string_view answer) {
  std::string_view text = trim_white_space(answer);
  // The length test keeps the two fences from sharing backticks: a lone "```" both starts and ends
  // with the fence, and the subtraction below would wrap.
  if (text.size() >= 2 * fence.size() && text.starts_with(fence) && text.ends_with(fence)) {
    text = text.substr(fence.size(), text.size() - 2 * fence.size());
    const std::size_t line_end = text.find('\n');
    // Removes the rest of the opening fence's line, such as a language tag. A block written on a
    // single line has no line break and keeps all its text.
    if (line_end != std::string_view::npos) text.remove_prefix(line_end + 1);
  }
  std::vector<std::size_t> starts;
  std::string line = collapse_white_space(text, InvalidUtf8::replaced, &starts);
  if (line.empty()) return std::nullopt;
  // `starts` is used as the byte offset of each character in `line`, so the limit counts
  // characters while the cut is made in bytes. Index 600 is the first character too many.
  if (starts.size() > synopsis_chars) {
    std::size_t cut = starts[synopsis_chars];
    // A space at the cut means the 600 characters kept already end with a whole word.
    if (line[cut] != ' ') {
      const std::size_t space = line.rfind(' ', cut - 1);
      if (space != std::string::npos) {
        // Turns the byte offset of the space into a character count. With 450 characters before it
        // the text ends there; with 399 or fewer the word is split at 600 characters, so that one
        // very long word can't shorten the synopsis too much.
        const std::size_t chars_before = static_cast<std::size_t>(
            std::lower_bound(starts.begin(), starts.end(), space) - starts.begin());
        if (chars_before > synopsis_word_cut_after) cut = space;
      }
    }
    line.resize(cut);
    line.resize(trim_white_space_end(line).size());
  }
  return line;
}

std::optional<ReplyNotes> parse_feedback_notes(std::string_view answer, std::uint32_t end) {
  auto items = read_note_items(answer, feedback_note_cap);
  if (!items) return std::nullopt;
  ReplyNotes result{{}, items->dropped};
  for (const json& item : items->kept) {
    AiNote note;
    const std::string* quote = text_member(item, "quote");
    if (quote && !quote->empty()) note.anchor = *quote;
    // The dereference relies on read_note_items keeping only items whose "note" is a string.
    note.text = *text_member(item, "note");
    // A note gets either an anchor or a position, not both; an empty quote counts as no quote.
    if (!note.anchor) note.at = end;
    result.notes.emplace_back(std::move(note));
  }
  return result;
}

AiPlaceItem continuity_item_note(const json& item, const EntryNameOf& entry_name_of) {
  std::vector<std::string> names;
  const auto entries = item.find("entries");
  if (entries != item.end() && entries->is_array()) {
    for (const json& entry : *entries) {
      if (!entry.is_string()) continue;
      auto name = entry_name_of(entry.get_ref<const std::string&>());
      // Duplicates are compared by the resolved title, so two names the model used for one entry
      // appear once. Names that resolve to nothing are left out.
      if (name && std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(std::move(*name));
    }
  }
  AiNote note;
  const std::string* problem = text_member(item, "problem");
  note.text = problem ? std::string(trim_white_space(*problem)) : std::string();
  if (!names.empty()) {
    note.text += " (";
    // With the problem "Eye colour changes" and the entries Mara and Tom, the text becomes "Eye
    // colour changes (Mara; Tom)".
    for (std::size_t i = 0; i < names.size(); ++i) note.text += (i == 0 ? "" : "; ") + names[i];
    note.text += ")";
  }
  if (const std::string* quote = text_member(item, "quote")) note.anchor = std::string(trim_white_space(*quote));
  return note;
}

std::optional<ReplyNotes> parse_continuity_notes(std::string_view answer, const EntryNameOf& entry_name_of) {
  auto items = read_problem_items(answer, continuity_note_cap);
  if (!items) return std::nullopt;
  ReplyNotes result{{}, items->dropped};
  for (const json& item : items->kept) result.notes.push_back(continuity_item_note(item, entry_name_of));
  return result;
}

// Accepts edits in the order of the answer, so of two overlapping edits the earlier one stays. The
// reader is given no cap because the limit applies to accepted edits, not to items read.
std::optional<ReplyEdits> parse_edit_list(std::string_view answer, const LastEditOverlaps& last_overlaps) {
  auto items = read_edit_items(answer, no_item_cap);
  if (!items) return std::nullopt;
  ReplyEdits result{{}, items->dropped};
  std::vector<AiEdit> accepted;
  for (const json& item : items->kept) {
    AiEdit edit{*text_member(item, "old"), *text_member(item, "new"), *text_member(item, "why")};
    // Leaves short passages room to grow: an `old` of 5 words allows up to 30 words in `new`, and
    // 31 are refused.
    const bool too_long = words_of(edit.new_text) > 2 * words_of(edit.old_text) + 20;
    const bool unsafe = holds_critic_token(edit.old_text) || holds_critic_token(edit.new_text) ||
                        edit.new_text.find_first_of("\n\r") != std::string::npos;
    if (too_long || unsafe) {
      ++result.dropped;
      continue;
    }
    // The callback judges the last edit in the list against those before it, so the edit has to be
    // added first and taken out again when it overlaps.
    accepted.push_back(edit);
    if (last_overlaps(accepted)) {
      accepted.pop_back();
      ++result.dropped;
      continue;
    }
    // A valid edit beyond the cap is discarded without being counted. The loop goes on, so later
    // items that fail a test still add to `dropped`.
    if (accepted.size() > accepted_edit_cap) {
      accepted.pop_back();
      continue;
    }
  }
  for (AiEdit& edit : accepted) result.edits.emplace_back(std::move(edit));
  return result;
}

std::optional<ReplyIdeas> parse_codex_candidates(std::string_view answer, const std::vector<std::string>& candidates,
                                                 const EntryIdOf& entry_id_of) {
  auto items = read_idea_items(answer, no_item_cap);
  if (!items) return std::nullopt;
  // Kept in the same order as `candidates`, so an index found here also selects the original
  // spelling used for the idea.
  std::vector<std::string> folded_candidates;
  folded_candidates.reserve(candidates.size());
  for (const std::string& name : candidates) folded_candidates.push_back(fold_name(name));
  ReplyIdeas result{{}, items->dropped};
  std::vector<std::size_t> taken;
  for (const json& item : items->kept) {
    const auto candidate = std::find(folded_candidates.begin(), folded_candidates.end(),
                                     fold_name(*text_member(item, "name")));
    if (candidate == folded_candidates.end()) {
      ++result.dropped;
      continue;
    }
    const auto index = static_cast<std::size_t>(candidate - folded_candidates.begin());
    AiCodexIdea idea{candidates[index], static_cast<CodexKind>(*parse_codex_kind_name(*text_member(item, "kind"))),
                     std::nullopt};
    const std::string* of = text_member(item, "of");
    if (of && !of->empty()) {
      // Replaces the owner's name with its entry id. An idea without an owner stays valid, while
      // one whose owner can't be resolved is counted as dropped.
      idea.of = entry_id_of(*of);
      if (!idea.of) {
        ++result.dropped;
        continue;
      }
    }
    // Repeats and ideas past the cap are skipped without being counted. A candidate is marked as
    // taken only on acceptance, so an idea refused for its owner leaves the name free for a later
    // one.
    if (std::find(taken.begin(), taken.end(), index) != taken.end() || result.ideas.size() >= codex_idea_cap) continue;
    taken.push_back(index);
    result.ideas.push_back(std::move(idea));
  }
  return result;
}

bool ai_item_text_found(std::string_view text, const AiPlaceItem& item) {
  const auto* note = std::get_if<AiNote>(&item);
  if (!note || !note->anchor) return false;
  // Has to match the placed markup byte for byte, so any difference in the quote or the comment
  // text means not found. The anchor is trimmed here because feedback notes store their quote
  // untrimmed.
  const std::string marks = "{==" + std::string(trim_white_space(*note->anchor)) + "==}" + ai_comment(note->text);
  return text.find(marks) != std::string_view::npos;
}

}  // namespace vorin
