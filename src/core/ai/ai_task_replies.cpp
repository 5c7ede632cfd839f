/*
 * Turns the raw text of one model reply into a typed result, and joins such results afterwards.
 * read_task_reply picks a parser by the plan's kind and hands it callbacks that look names, quotes
 * or overlaps up in the project view, so the parsers need not know the view. An unreadable reply
 * comes back as nullopt, while single items a parser rejected are only counted in dropped.
 * merge_task_results then works on results that all came from one plan, and task_result_empty can
 * judge either a single result or the merged one.
 */
#include "core/ai/ai_task_replies.hpp"

#include <algorithm>

#include "core/ai/ai_citations.hpp"
#include "core/ai/ai_reply_readers.hpp"
#include "core/ai/ai_scene_text.hpp"
#include "core/ai/ai_task_prepare.hpp"
#include "core/ai/folded_text.hpp"
#include "core/ai/name_index.hpp"
#include "core/ai/place_edits.hpp"

namespace vorin {

namespace {

// Points into the scene's own string, so the view must outlive it. An id that names no scene, such
// as a folder's, gives empty text rather than an error.
std::string_view scene_text_of(const AiProjectView& view, std::string_view id) {
  const AiViewScene* scene = view_scene_by_id(view, id);
  return scene != nullptr ? std::string_view(scene->text) : std::string_view();
}

// The target's synopsis now: the scene's, else the folder's.
std::optional<std::string> current_synopsis(const AiProjectView& view, std::string_view id) {
  // Scenes are looked up first, so a folder is consulted only when no scene has the id.
  if (const AiViewScene* scene = view_scene_by_id(view, id)) return scene->synopsis;
  if (const AiViewFolder* folder = snapshot_entry_by_id(view, id)) return folder->synopsis;
  return std::nullopt;
}

// The pointer refers into view.entries and is null when no entry has the id.
const AiViewEntry* entry_by_id(const AiProjectView& view, std::string_view id) {
  const auto found =
      std::find_if(view.entries.begin(), view.entries.end(), [&](const AiViewEntry& e) { return e.id == id; });
  return found == view.entries.end() ? nullptr : &*found;
}

// The id of the view's entry a name stands for.
std::optional<std::string> resolved_entry_id(const NameIndex& index, std::string_view name) {
  AiMemoryRef ref = resolve_entry_name(index, name);
  // A name can resolve to an id that the index does not hold; such an id is treated as unresolved,
  // so callers get ids of the view's entries or nothing.
  if (!ref.id || !index.ids.contains(*ref.id)) return std::nullopt;
  return std::move(ref.id);
}

// Where the quoted words stand in the scene's stored text, outside its comments.
CiteQuoteFinder view_quote_finder(const AiProjectView& view) {
  // The finder keeps a reference to the view, so it must not be called after the view is gone.
  return [&view](std::string_view doc,
                 std::string_view quote) -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
    const AiViewScene* scene = view_scene_by_id(view, doc);
    if (scene == nullptr) return std::nullopt;
    const std::string_view text = scene->text;
    const std::vector<TextSpan> comments = comment_spans(text);
    for (const auto& found : find_folded(fold_text(text), fold_needle(quote))) {
      const auto start = found.first;
      const auto end = found.second;
      // Both spans are taken as half-open, so touching is not overlapping: with a comment at 10 to
      // 20, a match at 20 to 25 is accepted and one at 15 to 25 is passed over. The search then
      // goes on to the next match instead of giving up.
      const bool in_comment = std::any_of(comments.begin(), comments.end(), [&](const TextSpan& c) {
        return start < c.second && c.first < end;
      });
      if (in_comment) continue;
      // Matches are byte offsets into UTF-8 text, while the finder answers in UTF-16 units. After
      // a single "é", which takes two bytes, byte offset 2 becomes 1.
      return std::pair{static_cast<std::uint32_t>(utf16_length(text, start)),
                       static_cast<std::uint32_t>(utf16_length(text, end))};
    }
    return std::nullopt;
  };
}

// Notes an earlier run already placed in the document are not offered again.
AiDocItems doc_notes(const AiProjectView& view, const AiPlannedRequest& request, ReplyNotes notes) {
  const std::string_view text = scene_text_of(view, request.target);
  // Notes removed here are not added to the reply's dropped count, which covers only what the
  // parser left out.
  std::erase_if(notes.notes, [&](const AiPlaceItem& item) { return ai_item_text_found(text, item); });
  // A request without a base hash is passed on with an empty string in its place.
  return AiDocItems{request.target, request.base_hash.value_or(""), std::move(notes.notes)};
}

std::optional<TaskReply> read_edits(const AiProjectView& view, const AiPlannedRequest& request,
                                    std::string_view reply) {
  const std::string_view text = scene_text_of(view, request.target);
  // Places the whole list again on each call and looks only at the outcome at the back, so it
  // tells whether the newest edit collides with the ones before it. An empty outcome list counts
  // as no overlap.
  const LastEditOverlaps last_overlaps = [text](const std::vector<AiEdit>& edits) {
    const std::vector<AiPlaceItem> items(edits.begin(), edits.end());
    const PlacedEdits placed = place_edits(text, items, std::nullopt);
    return !placed.outcomes.empty() && placed.outcomes.back() == AiPlaceOutcome::overlap;
  };
  auto edits = parse_edit_list(reply, last_overlaps);
  if (!edits) return std::nullopt;
  return TaskReply{AiEditsResult{request.target, request.base_hash.value_or(""), std::move(edits->edits)},
                   edits->dropped};
}

}  // namespace

// The plan supplies what is common to the task (its kind, citation labels and codex candidates),
// and the request supplies the target document and its hash. Both must belong to the view passed
// in, since targets and names are looked up there.
std::optional<TaskReply> read_task_reply(const AiProjectView& view, const AiTaskPlan& plan,
                                         const AiPlannedRequest& request, std::string_view reply) {
  switch (plan.kind) {
    case AiTaskKind::synopsis: {
      auto text = parse_synopsis_reply(reply);
      if (!text) return std::nullopt;
      // The present synopsis is stored beside the proposed one, together with the request's base
      // hash, so the item carries what it would replace.
      AiSynopsisItem item{request.target, std::move(*text), current_synopsis(view, request.target),
                          request.base_hash};
      return TaskReply{AiSynopsisResult{{std::move(item)}}, 0};
    }
    case AiTaskKind::continuity: {
      const NameIndex index = build_name_index(view.entries);
      // Maps a name used in the reply to the title of the entry it stands for, so a note refers to
      // the entry by its stored title even if the model used another form that resolves to it.
      const EntryNameOf entry_name_of = [&](std::string_view name) -> std::optional<std::string> {
        const auto id = resolved_entry_id(index, name);
        const AiViewEntry* entry = id ? entry_by_id(view, *id) : nullptr;
        if (entry == nullptr) return std::nullopt;
        return entry->title;
      };
      auto notes = parse_continuity_notes(reply, entry_name_of);
      if (!notes) return std::nullopt;
      // Copied before the notes are moved. The braced list below is evaluated left to right, so
      // reading the count there would read it from an object already moved from.
      const std::uint32_t dropped = notes->dropped;
      return TaskReply{AiNotesResult{{doc_notes(view, request, std::move(*notes))}}, dropped};
    }
    case AiTaskKind::feedback: {
      // A request without an end passes 0 to the parser.
      auto notes = parse_feedback_notes(reply, request.end.value_or(0));
      if (!notes) return std::nullopt;
      const std::uint32_t dropped = notes->dropped;
      return TaskReply{AiNotesResult{{doc_notes(view, request, std::move(*notes))}}, dropped};
    }
    case AiTaskKind::edit: return read_edits(view, request, reply);
    case AiTaskKind::ask: {
      const auto text = trim_nonempty_copy(reply);
      if (!text) return std::nullopt;
      // The answer is checked against the labels of the plan, and the quote finder searches the
      // stored scene text, so positions refer to the scene and not to the prompt.
      CheckedAnswer checked = check_citations(*text, plan.labels, view_quote_finder(view));
      return TaskReply{AiAnswerResult{std::move(checked.text), std::move(checked.cites)}, 0};
    }
    case AiTaskKind::codex: {
      std::vector<std::string> names;
      // The parser gets the candidate names in plan order, along with a lookup for names that
      // already belong to an entry.
      for (const AiCodexCandidate& candidate : plan.candidates) names.push_back(candidate.name);
      const NameIndex index = build_name_index(view.entries);
      const EntryIdOf entry_id_of = [&](std::string_view name) { return resolved_entry_id(index, name); };
      auto ideas = parse_codex_candidates(reply, names, entry_id_of);
      if (!ideas) return std::nullopt;
      return TaskReply{AiCodexResult{std::move(ideas->ideas)}, ideas->dropped};
    }
  }
  // Each enumerator has a case that returns, so only a kind outside the enum's named values gets
  // here.
  return std::nullopt;
}

bool task_result_empty(const AiTaskResult& result) {
  if (const auto* synopsis = std::get_if<AiSynopsisResult>(&result)) return synopsis->items.empty();
  if (const auto* notes = std::get_if<AiNotesResult>(&result)) {
    // A notes result with documents but no notes in them counts as empty, and so does one with no
    // documents, since all_of is true for an empty list.
    return std::all_of(notes->docs.begin(), notes->docs.end(), [](const AiDocItems& d) { return d.items.empty(); });
  }
  if (const auto* edits = std::get_if<AiEditsResult>(&result)) return edits->items.empty();
  if (const auto* codex = std::get_if<AiCodexResult>(&result)) return codex->ideas.empty();
  return false;
}

// The results must all hold the same alternative as the first one: std::get throws
// std::bad_variant_access on a mismatch. Three feedback results of one document each become one
// result with three documents, and an empty list gives nullopt.
std::optional<AiTaskResult> merge_task_results(const std::vector<AiTaskResult>& results) {
  if (results.empty()) return std::nullopt;
  AiTaskResult merged = results.front();
  for (std::size_t i = 1; i < results.size(); ++i) {
    if (auto* synopsis = std::get_if<AiSynopsisResult>(&merged)) {
      const auto& more = std::get<AiSynopsisResult>(results[i]).items;
      synopsis->items.insert(synopsis->items.end(), more.begin(), more.end());
    } else if (auto* notes = std::get_if<AiNotesResult>(&merged)) {
      const auto& more = std::get<AiNotesResult>(results[i]).docs;
      notes->docs.insert(notes->docs.end(), more.begin(), more.end());
    }
  }
  return merged;
}

}  // namespace vorin
