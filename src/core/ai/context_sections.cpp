/*
 * Writes the book as prompt text within a token budget. The whole book is estimated first and used
 * if it fits. Otherwise pieces are accepted one by one against a shared budget counter: header,
 * entry lines, scene summaries, then full scenes in the order the question's search ranks them.
 * Labels depend on which scenes were accepted, so summaries and blocks are kept as scene positions
 * and written in a last pass.
 */
#include "core/ai/context_sections.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/ai/ai_scene_text.hpp"
#include "core/ai/token_estimate.hpp"
#include "core/ai/view_retrieval.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/text/join_texts.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

// What the selected context is made of, in order: texts, and scenes whose
// summary line or block is written once the labels are known.
struct Piece {
  enum class Kind { text, summary, block } kind = Kind::text;
  std::string text;
  std::size_t scene = 0;
};

std::string header_text(const AiProjectView& view) {
  std::string out = "# " + view.title + "\n\n";
  if (view.logline) out += "Logline: " + *view.logline + "\n";
  if (view.synopsis) out += "Synopsis: " + *view.synopsis + "\n";
  out += "\n";
  return out;
}

std::string entry_block(const AiViewEntry& entry) {
  std::string out = "## " + entry.title + " (" + kind_label(view_entry_kind(entry)) + ", " + entry.id + ")\n";
  if (!entry.aliases.empty()) out += "Aliases: " + join_texts(entry.aliases, "; ") + "\n";
  if (entry.summary) out += *entry.summary + "\n";
  const std::string body = strip_marks(entry.body);
  if (!trim_white_space(body).empty()) out += "\n" + std::string(trim_white_space_end(body)) + "\n";
  out += "\n";
  return out;
}

std::string entry_line(const AiViewEntry& entry) {
  std::string out = "- " + entry.title + " (" + kind_label(view_entry_kind(entry)) + ")";
  if (entry.summary) out += ": " + *entry.summary;
  out += "\n";
  return out;
}

std::string label_text(std::size_t number) { return "S" + std::to_string(number); }

// Stands in for a label not yet known, with as many nines as the scene count has digits: 120
// scenes give "S999", none give "S9". Final numbers never exceed the scene count, so no real label
// is longer than this one.
std::string placeholder_label(std::size_t scenes) {
  return "S" + std::string(std::to_string(std::max<std::size_t>(scenes, 1)).size(), '9');
}

std::string scene_block(std::string_view label, const AiViewScene& scene, std::string_view stripped_text) {
  std::string out;
  // A size hint only: the heading's fixed characters and line breaks take 18 bytes, which leaves 6
  // for the label.
  out.reserve(stripped_text.size() + scene.title.size() + scene.id.size() + 24);
  out.append("## Scene ").append(label).append(": ").append(scene.title).append(" (").append(scene.id).append(")\n\n");
  out.append(trim_white_space_end(stripped_text)).append("\n\n");
  return out;
}

std::string summary_line(std::string_view label, const AiViewScene& scene, const SceneMemory& memory) {
  std::string out = "- ";
  out.append(label).append(" ").append(scene.title).append(": ").append(memory.summary).append("\n");
  return out;
}

// The scene texts as sent, each cut once.
std::vector<std::string> stripped_scene_texts(const AiProjectView& view) {
  std::vector<std::string> texts;
  texts.reserve(view.scenes.size());
  for (const auto& scene : view.scenes) texts.push_back(strip_marks(scene.text));
  return texts;
}

std::string whole_context(const AiProjectView& view, const std::vector<std::string>& stripped) {
  std::string out = header_text(view);
  for (const auto& entry : view.entries) out += entry_block(entry);
  for (std::size_t i = 0; i < view.scenes.size(); ++i) out += scene_block(label_text(i + 1), view.scenes[i], stripped[i]);
  return out;
}

// The estimate of whole_context's text, counted piece by piece.
std::uint32_t whole_context_tokens(const AiProjectView& view, const std::vector<std::string>& stripped) {
  // Must count the same pieces that whole_context writes, since the budget decision rests on it.
  // The counts are summed first and turned into tokens once at the end. Scene texts are counted in
  // place, without building their blocks; a change to scene_block's format needs the same change
  // in the literal below.
  TokenCount count = count_tokens(header_text(view));
  for (const auto& entry : view.entries) count += count_tokens(entry_block(entry));
  for (std::size_t i = 0; i < view.scenes.size(); ++i) {
    const AiViewScene& scene = view.scenes[i];
    count += count_tokens("## Scene :  ()\n\n\n\n");  // scene_block's fixed characters
    count += count_tokens(label_text(i + 1));
    count += count_tokens(scene.title);
    count += count_tokens(scene.id);
    count += count_tokens(trim_white_space_end(stripped[i]));
  }
  return count.tokens();
}

// The scan of a long book is shared out, as the MCP server's search is.
std::size_t scan_threads() { return std::min<std::size_t>(available_threads(), 16); }

// A text that does not fit is dropped and costs nothing, so a shorter one after it may still get
// in.
void try_add_text(TokenBudget& budget, std::vector<Piece>& pieces, std::string text) {
  if (budget_try_consume(budget, text)) pieces.push_back({Piece::Kind::text, std::move(text), 0});
}

}  // namespace

bool budget_try_consume(TokenBudget& budget, std::string_view piece) {
  // The sum is made in 64 bits because 32 could wrap: 4294967290 used plus 10 would become 4 and
  // pass the limit. A refused piece leaves `used` unchanged.
  const std::uint64_t after = std::uint64_t{budget.used} + estimate_tokens(piece);
  if (after > budget.limit) return false;
  budget.used = static_cast<std::uint32_t>(after);
  return true;
}

std::string build_whole_context(const AiProjectView& view) { return whole_context(view, stripped_scene_texts(view)); }

ContextSections build_context_sections(const AiProjectView& view, const SceneMemoryMap& memories,
                                       std::uint32_t budget, std::string_view question) {
  const std::vector<std::string> stripped = stripped_scene_texts(view);
  // The whole book is estimated first, and written only when it fits.
  if (const std::uint32_t estimate = whole_context_tokens(view, stripped); estimate <= budget) {
    ContextSections out{whole_context(view, stripped), {}, {}, estimate, true};
    for (const auto& scene : view.scenes) out.full_ids.push_back(scene.id);
    // In the whole book S<n> is the n-th scene of the view, so the labels and the full ids are the
    // same list.
    out.labels = out.full_ids;
    return out;
  }

  TokenBudget counter{0, budget};
  std::vector<Piece> pieces;
  const std::string placeholder = placeholder_label(view.scenes.size());

  try_add_text(counter, pieces, header_text(view));
  // The heading is paid for before its lines; if it does not fit, the entire section is left out.
  if (!view.entries.empty() && budget_try_consume(counter, "## Entries\n")) {
    pieces.push_back({Piece::Kind::text, "## Entries\n", 0});
    for (const auto& entry : view.entries) try_add_text(counter, pieces, entry_line(entry));
    try_add_text(counter, pieces, "\n");
  }
  std::vector<const SceneMemory*> scene_memories;
  if (budget_try_consume(counter, "## Scene summaries\n")) {
    pieces.push_back({Piece::Kind::text, "## Scene summaries\n", 0});
    for (std::size_t i = 0; i < view.scenes.size(); ++i) {
      const auto memory = memories.find(view.scenes[i].id);
      if (memory == memories.end()) continue;
      // Counted with the placeholder, because the scene's number is not known until the full
      // scenes have been chosen. Only the position is stored.
      if (budget_try_consume(counter, summary_line(placeholder, view.scenes[i], memory->second))) {
        pieces.push_back({Piece::Kind::summary, {}, i});
      }
    }
    try_add_text(counter, pieces, "\n");
  }

  // Takes in every remembered scene, also those whose summary line did not fit above, so their
  // memories still help the search find them.
  for (const auto& scene : view.scenes) {
    if (auto memory = memories.find(scene.id); memory != memories.end()) scene_memories.push_back(&memory->second);
  }
  std::unordered_map<std::string_view, std::size_t> scene_position;
  for (std::size_t i = 0; i < view.scenes.size(); ++i) scene_position.emplace(view.scenes[i].id, i);

  ContextSections out;
  if (!question.empty()) {  // an empty question has no token, so no hit
    // The index would be queried once: one pass counting only the question's terms answers the same.
    const auto hits = scan_retrieval_corpus(view_retrieval_corpus(view, scene_memories), question,
                                            std::set<PassageKind>{PassageKind::scene, PassageKind::memory},
                                            view.scenes.size() + scene_memories.size(), scan_threads());
    std::unordered_set<std::size_t> met;
    for (const auto& hit : hits) {
      const auto found = scene_position.find(hit.id);
      // A scene may be hit through its text and through its memory; only the first hit counts. It
      // is marked as met before the budget is tried, and a second try could not succeed anyway,
      // since the remaining budget never grows.
      if (found == scene_position.end() || !met.insert(found->second).second) continue;
      const std::size_t i = found->second;
      // A block that is too large does not end the loop. With 500 tokens left, a block of 800 is
      // passed over and a following one of 300 is still taken.
      if (budget_try_consume(counter, scene_block(placeholder, view.scenes[i], stripped[i]))) {
        pieces.push_back({Piece::Kind::block, {}, i});
        out.full_ids.push_back(view.scenes[i].id);
      }
    }
  }

  std::vector<std::size_t> labelled;
  for (const auto& piece : pieces) {
    if (piece.kind != Piece::Kind::text) labelled.push_back(piece.scene);
  }
  // Sorting numbers the scenes in book order even though blocks stand in order of relevance, and
  // removing duplicates gives a scene with both summary and block one label. Summaries for
  // positions 2 and 5 with blocks for 5 and 0 give {0, 2, 5}, so position 5 is S3 in both places.
  std::sort(labelled.begin(), labelled.end());
  labelled.erase(std::unique(labelled.begin(), labelled.end()), labelled.end());
  std::unordered_map<std::size_t, std::size_t> label_of;
  for (std::size_t k = 0; k < labelled.size(); ++k) {
    label_of.emplace(labelled[k], k + 1);
    out.labels.push_back(view.scenes[labelled[k]].id);
  }

  for (const auto& piece : pieces) {
    switch (piece.kind) {
      case Piece::Kind::text:
        out.text += piece.text;
        break;
      case Piece::Kind::summary: {
        const auto& scene = view.scenes[piece.scene];
        // Both lookups must succeed: a summary piece is made only for a scene with a memory, and
        // every piece that is not text was given a label above.
        out.text += summary_line(label_text(label_of.at(piece.scene)), scene, memories.find(scene.id)->second);
        break;
      }
      case Piece::Kind::block:
        out.text += scene_block(label_text(label_of.at(piece.scene)), view.scenes[piece.scene], stripped[piece.scene]);
        break;
    }
  }
  // Estimated again from the finished text, because the counter worked piece by piece with
  // placeholder labels and may differ from it.
  out.tokens = estimate_tokens(out.text);
  out.whole = false;
  return out;
}

}  // namespace vorin
