#pragma once
// Turning a model's answer into the items of a task result: a synopsis text,
// feedback notes, continuity notes. Nothing here fails: an answer with nothing
// readable gives none, items that fail their test are counted in `dropped`.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ai/ai_place_item.hpp"
#include "core/ai/ai_result_records.hpp"

namespace vorin {

struct ReplyNotes {
  std::vector<AiPlaceItem> notes;
  std::uint32_t dropped = 0;
};

// The synopsis: a fenced block's inside, made one line, at most 600
// characters (cut at a word boundary when one lies past the 400th).
std::optional<std::string> parse_synopsis_reply(std::string_view answer);

// At most 8 notes; a note without a quote goes at `end` (the end of the
// selection or of the scene).
std::optional<ReplyNotes> parse_feedback_notes(std::string_view answer, std::uint32_t end);

// The name of the codex entry a name given by the model stands for (its title
// as the project holds it), or none when it names no entry.
using EntryNameOf = std::function<std::optional<std::string>(std::string_view name)>;

// One continuity answer item as a note: the trimmed problem followed by the
// names of the entries involved (each once, in order of first mention) in
// parentheses; the trimmed quote as its anchor; never a position.
AiPlaceItem continuity_item_note(const nlohmann::json& item, const EntryNameOf& entry_name_of);

// At most 12 notes, one per valid item.
std::optional<ReplyNotes> parse_continuity_notes(std::string_view answer, const EntryNameOf& entry_name_of);

struct ReplyEdits {
  std::vector<AiPlaceItem> edits;
  std::uint32_t dropped = 0;
};

// Whether the last of these edits, placed in that order into the scene's
// current text (without writing), overlaps an earlier one.
using LastEditOverlaps = std::function<bool(const std::vector<AiEdit>& edits)>;

// At most 12 edits. Refused (and counted): a `new` of more than twice the
// words of `old` plus 20; a CriticMarkup token in `old`, or in `new`, or a
// line break in `new`; an edit overlapping one accepted before it.
std::optional<ReplyEdits> parse_edit_list(std::string_view answer, const LastEditOverlaps& last_overlaps);

struct ReplyIdeas {
  std::vector<AiCodexIdea> ideas;
  std::uint32_t dropped = 0;
};

// The id of the entry a name given by the model resolves to, or none.
using EntryIdOf = std::function<std::optional<std::string>(std::string_view name)>;

// At most 30 ideas, one per candidate, named as the candidate is listed
// (names compared trimmed, in form C, lower-cased); an idea naming no
// candidate, or belonging to a name that is no entry, is counted.
std::optional<ReplyIdeas> parse_codex_candidates(std::string_view answer, const std::vector<std::string>& candidates,
                                                 const EntryIdOf& entry_id_of);


// Whether the highlight and comment a note with an anchor is placed as already
// stand in the text (an earlier run placed it).
bool ai_item_text_found(std::string_view text, const AiPlaceItem& item);

}  // namespace vorin
