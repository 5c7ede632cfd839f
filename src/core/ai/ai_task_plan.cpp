/*
 * Turns a task into prompts: build_task_prompt sends each task type to its planner, and the
 * planner fills one shared AiTaskPlan with requests, word counts and the kinds of content to
 * declare. Synopsis makes a request per scene or folder and continuity one per scene, while the
 * other kinds make at most one. The planners look up ids, order them as the binder does and strip
 * marks from scene text, but take hashes and UTF-16 offsets from the stored text. Steps that need
 * the finished requests, such as memory_fresh, come after the planner returns, and the first error
 * discards the plan.
 */
#include "core/ai/ai_task_plan.hpp"

#include <algorithm>
#include <unordered_map>

#include "base/utf8.hpp"
#include "core/ai/ai_orders.hpp"
#include "core/ai/context_sections.hpp"
#include "core/ai/name_index.hpp"
#include "core/ai/ai_scene_text.hpp"
#include "core/ai/task_texts.hpp"
#include "core/ai/token_estimate.hpp"
#include "core/ai/view_folder_walk.hpp"
#include "core/counts/count_text.hpp"
#include "core/text/join_texts.hpp"
#include "core/values/content_hash.hpp"
#include "platform/unicode/trim.hpp"
#include "platform/unicode/utf16_offsets.hpp"

namespace vorin {

namespace {

constexpr std::string_view kRangeBackwards = "a range ends before it starts";
constexpr std::string_view kRangeWithOneScene = "a range goes with one scene";
constexpr std::string_view kBlankQuestion = "the question is blank";
// What an ask leaves of the context window besides the book: the answer and a margin.
constexpr std::uint64_t kAskAnswerRoom = 3000 + 512;

// Clamps instead of wrapping: 4294967296 gives 4294967295, where a bare cast would give 0.
std::uint32_t saturated(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFFu));
}

std::uint32_t words_of(std::string_view text) { return saturated(count_text(text).words); }

// The byte offset of the first character before which the UTF-16 count has
// reached the position; the text's length for a position at or past its end.
std::size_t utf16_to_byte_offset(std::string_view text, std::uint32_t position) {
  // The result never falls inside a character. With a four-byte emoji at the start, position 1
  // lies between its two UTF-16 units; the loop takes the whole emoji, units becomes 2 and the
  // offset is 4.
  std::uint64_t units = 0;
  std::size_t pos = 0;
  while (pos < text.size() && units < position) {
    char32_t c = 0;
    std::size_t len = decode_utf8(text, pos, c);
    // A length of 0 is taken as one byte and one unit; otherwise the loop would stand still.
    if (len == 0) len = 1;
    units += (len == 4) ? 2 : 1;
    pos += len;
  }
  return pos;
}

// Position of each scene in the view.
std::unordered_map<std::string_view, std::size_t> scene_positions(const AiProjectView& view) {
  // The keys point at the ids inside the view, so the map must not outlive it. If an id repeats,
  // emplace keeps the first position.
  std::unordered_map<std::string_view, std::size_t> positions;
  for (std::size_t i = 0; i < view.scenes.size(); ++i) positions.emplace(view.scenes[i].id, i);
  return positions;
}

std::string scene_task(std::string_view id, std::string_view title, std::string_view text) {
  std::string task = "Scene id: ";
  task.append(id).append("\nTitle: ").append(title).append("\n\n").append(text);
  return task;
}

void add_words(AiTaskPlan& plan, std::string_view text) {
  // The sum is made in 64 bits so that it clamps at the 32-bit limit and does not wrap before
  // saturated sees it.
  plan.words = saturated(std::uint64_t{plan.words} + words_of(text));
}

// A folder's sections for its synopsis: child folders by their synopsis or, without
// one, by their own sections; scenes by synopsis, memory summary or text.
void append_folder_sections(const AiProjectView& view, const SceneMemoryMap& usable,
                            const std::unordered_map<std::string_view, std::size_t>& positions,
                            std::string_view folder_id, std::size_t depth, AiTaskPlan& plan, std::string& out) {
  // Ends the recursion even if folders contain one another. Anything deeper is left out without an
  // error.
  if (depth > kViewFolderDepthLimit) return;
  const AiViewFolder* folder = snapshot_entry_by_id(view, folder_id);
  if (folder == nullptr) return;
  for (const auto& child : folder->children) {
    if (child.is_folder) {
      const AiViewFolder* sub = snapshot_entry_by_id(view, child.id);
      // A synopsis of white space alone counts as none, so the folder's contents are used instead.
      const std::string_view synopsis = sub && sub->synopsis ? trim_white_space(*sub->synopsis) : "";
      if (!synopsis.empty()) {
        out.append("## ").append(sub->title).append("\n").append(synopsis).append("\n\n");
      } else {
        // The subfolder's sections join the same flat run of headings; its own title is not
        // written in this case.
        append_folder_sections(view, usable, positions, child.id, depth + 1, plan, out);
      }
      continue;
    }
    const auto found = positions.find(child.id);
    if (found == positions.end()) continue;
    const AiViewScene& scene = view.scenes[found->second];
    std::string text;
    if (const std::string_view synopsis = scene.synopsis ? trim_white_space(*scene.synopsis) : "";
        !synopsis.empty()) {
      text = synopsis;
    } else if (const auto memory = usable.find(scene.id); memory != usable.end()) {
      text = memory->second.summary;
    } else {
      text = trim_white_space_end(strip_marks(scene.text));
      // Only scene text adds to the word count, not a synopsis or summary standing in for it. A
      // folder with one scene that has a synopsis and one of 800 words without synopsis or memory
      // adds 800.
      add_words(plan, text);
    }
    out.append("## ").append(scene.title).append("\n").append(text).append("\n\n");
  }
}

const AiViewEntry* entry_by_id(const AiProjectView& view, std::string_view id) {
  for (const auto& entry : view.entries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

// The codex as the continuity check reads it; none without entries.
std::optional<std::string> entries_block(const AiProjectView& view) {
  if (view.entries.empty()) return std::nullopt;
  std::vector<const AiViewEntry*> sorted;
  for (const auto& entry : view.entries) sorted.push_back(&entry);
  // Pointers are sorted, so the view keeps its order and no entry is copied. Entries that compare
  // equal stay in the view's order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const AiViewEntry* a, const AiViewEntry* b) { return entry_id_less(*a, *b); });
  std::string out;
  for (const AiViewEntry* entry : sorted) {
    out.append("### ").append(entry->id).append("\t").append(kind_label(view_entry_kind(*entry)));
    out.append("\t").append(entry->title).append("\n");
    // Disabled aliases follow the active ones in the same list, with nothing to mark which is
    // which.
    std::vector<std::string> names = entry->aliases;
    names.insert(names.end(), entry->disabled_aliases.begin(), entry->disabled_aliases.end());
    out.append("Aliases: ").append(join_texts(names, "; ")).append("\n");
    for (const auto& [name, value] : entry->fields) out.append("Field ").append(name).append(": ").append(value).append("\n");
    out.append("Summary: ").append(entry->summary ? trim_white_space(*entry->summary) : "").append("\n");
    out.append(trim_white_space_end(strip_marks(entry->body))).append("\n\n");
  }
  return out;
}

// An id takes precedence over a name, and an id without an entry in the view is given as it
// stands, so the reference is not lost. A reference with neither adds nothing.
std::vector<std::string> reference_names(const AiProjectView& view, const std::vector<AiMemoryRef>& refs) {
  std::vector<std::string> names;
  for (const auto& ref : refs) {
    if (ref.id) {
      const AiViewEntry* entry = entry_by_id(view, *ref.id);
      names.push_back(entry ? entry->title : *ref.id);
    } else if (ref.name) {
      names.push_back(*ref.name);
    }
  }
  return names;
}

// What an earlier scene's memory established; none when it gives nothing.
std::optional<std::string> earlier_scene_line(const AiProjectView& view, const AiViewScene& scene,
                                              const SceneMemory& memory) {
  std::vector<std::string> parts;
  if (auto who = reference_names(view, memory.who); !who.empty()) parts.push_back("who " + join_texts(who, ", "));
  if (auto where = reference_names(view, memory.where); !where.empty()) {
    parts.push_back("where " + join_texts(where, ", "));
  }
  if (memory.when) {
    if (const std::string_view when = trim_white_space(*memory.when); !when.empty()) {
      parts.push_back("when " + std::string(when));
    }
  }
  if (!memory.changes.empty()) parts.push_back("changes " + join_texts(memory.changes, " "));
  if (parts.empty()) return std::nullopt;
  // For a scene titled Storm with one place, Harbour, and a time of dusk, this gives "- Storm:
  // where Harbour; when dusk".
  return "- " + scene.title + ": " + join_texts(parts, "; ") + "\n";
}

void count_entries(const AiProjectView& view, AiTaskPlan& plan) {
  plan.entries = saturated(view.entries.size());
  plan.lore = saturated(static_cast<std::uint64_t>(std::count_if(
      view.entries.begin(), view.entries.end(), [](const AiViewEntry& e) { return e.kind == CodexKind::Lore; })));
}

// Reads plan.lore, so count_entries must have run on the plan first; before that the count is 0
// and lore would go undeclared.
void add_lore_send(AiTaskPlan& plan) {
  if (plan.lore > 0) plan.sends.push_back(AiSend::lore_entries);
}

Status plan_synopsis(const AiProjectView& view, const AiTaskSynopsis& task, const AiPlanInputs& inputs,
                     AiTaskPlan& plan) {
  const auto positions = scene_positions(view);
  bool folder_summarised = false;
  for (const auto& id : ids_in_binder_order(view, task.ids)) {
    if (const auto found = positions.find(id); found != positions.end()) {
      const AiViewScene& scene = view.scenes[found->second];
      const std::string text = strip_marks(scene.text);
      add_words(plan, text);
      // The hash is of the stored body with its marks, not of the stripped text in the prompt, so
      // it can only be compared with a hash of the stored body. Folder requests carry none, as
      // their text is drawn from several items.
      plan.requests.push_back({id, make_prompt(plan.kind, inputs.model, std::nullopt, scene_task(id, scene.title, text)),
                               content_hash(scene.text), std::nullopt});
    } else if (const AiViewFolder* folder = snapshot_entry_by_id(view, id)) {
      std::string text = "Folder: " + folder->title + "\n\n";
      append_folder_sections(view, inputs.usable, positions, id, 0, plan, text);
      plan.requests.push_back({id, make_prompt(plan.kind, inputs.model, std::nullopt, std::move(text)), std::nullopt,
                               std::nullopt});
      folder_summarised = true;
    } else {
      // One unknown id fails the whole task; requests already added are lost with the plan.
      return AppError::not_found(id);
    }
  }
  plan.sends = {AiSend::scene_titles, AiSend::scene_text};
  // Declared for a folder even if its sections turned out to hold scene text alone.
  if (folder_summarised) plan.sends.push_back(AiSend::synopses);
  return {};
}

Status plan_continuity(const AiProjectView& view, const AiTaskContinuity& task, const AiPlanInputs& inputs,
                       AiTaskPlan& plan) {
  const auto positions = scene_positions(view);
  // Folders are opened into their scenes here, and a scene named both directly and through its
  // folder is checked once.
  OrderedIdSet scenes;
  for (const auto& id : ids_in_binder_order(view, task.ids)) {
    if (positions.count(id) != 0) {
      scenes.insert(id);
    } else if (snapshot_entry_by_id(view, id) != nullptr) {
      for (const auto& scene : folder_scene_ids(view, id)) scenes.insert(scene);
    } else {
      return AppError::not_found(id);
    }
  }
  // Counts the ids as given, before repeats are dropped, so one scene listed twice with a range is
  // refused. A single folder passes if it opens into exactly one scene, and the range then applies
  // to that scene.
  if (task.range && (task.ids.size() > 1 || scenes.order.size() != 1)) {
    return AppError::invalid(std::string(kRangeWithOneScene));
  }
  // Built once ahead of the loop because each request carries the same entries.
  const std::optional<std::string> context = entries_block(view);
  bool memories_used = false;
  for (const auto& id : scenes.order) {
    const SceneTaskText sent = TRY(scene_text_for_task(view, id, task.range));
    add_words(plan, sent.text);
    const std::size_t position = positions.at(id);
    const AiViewScene& scene = view.scenes[position];
    std::string text = scene_task(id, scene.title, sent.text);
    std::string lines;
    // The order of view.scenes decides what is earlier. The scene at position 3 gets lines from
    // positions 0 to 2 where a usable memory exists, including scenes that were not asked about;
    // the scene at position 0 gets none.
    for (std::size_t i = 0; i < position; ++i) {
      const auto memory = inputs.usable.find(view.scenes[i].id);
      if (memory == inputs.usable.end()) continue;
      if (auto line = earlier_scene_line(view, view.scenes[i], memory->second)) lines += *line;
    }
    if (!lines.empty()) {
      text.append("\n\nEarlier scenes:\n").append(lines);
      memories_used = true;
    }
    plan.requests.push_back({id, make_prompt(plan.kind, inputs.model, context, std::move(text)), sent.base_hash,
                             sent.end});
  }
  count_entries(view, plan);
  plan.sends = {AiSend::scene_titles, AiSend::scene_text, AiSend::codex_entries};
  add_lore_send(plan);
  // Lines drawn from scene memories are declared as synopses, and only if at least one request
  // contains such a line.
  if (memories_used) plan.sends.push_back(AiSend::synopses);
  return {};
}

// Serves feedback and edit alike: the caller supplies the optional wish with its label, and
// plan.kind, already set, selects the prompt and whether the word limit applies.
Status plan_scene_note(const AiProjectView& view, std::string_view id, const std::optional<AiRange>& range,
                       const std::optional<std::string>& wish, std::string_view wish_label,
                       const AiPlanInputs& inputs, AiTaskPlan& plan) {
  const SceneTaskText sent = TRY(scene_text_for_task(view, id, range));
  plan.words = words_of(sent.text);
  // The scene pointer needs no check here, because scene_text_for_task has already returned an
  // error for an unknown id.
  std::string text = "Title: " + view_scene_by_id(view, id)->title + "\n\n" + sent.text;
  if (wish) {
    // A blank wish is dropped along with its label, as if none had been given.
    if (const std::string_view trimmed = trim_white_space(*wish); !trimmed.empty()) {
      text.append("\n\n").append(wish_label).append(trimmed);
    }
  }
  plan.requests.push_back({std::string(id), make_prompt(plan.kind, inputs.model, std::nullopt, std::move(text)),
                           sent.base_hash, sent.end});
  // Counts the text sent, so a short range of a long scene can pass. 2000 words are allowed and
  // 2001 set the flag; the request is planned either way.
  if (plan.kind == AiTaskKind::edit) plan.edit_too_long = plan.words > kEditWordLimit;
  plan.sends = {AiSend::scene_titles, AiSend::scene_text};
  return {};
}

Status plan_ask(const AiProjectView& view, const AiTaskAsk& task, const AiPlanInputs& inputs, AiTaskPlan& plan) {
  const std::string_view question = trim_white_space(task.question);
  if (question.empty()) return AppError::invalid(std::string(kBlankQuestion));
  std::string text = "Question: " + std::string(question);
  const std::uint64_t fixed = std::uint64_t{estimate_tokens(task_system_text(AiTaskKind::ask))} +
                              estimate_tokens(text) + kAskAnswerRoom;
  // The book gets what is left after the system text, the question and the answer room. With a
  // window of 8192 and 688 tokens of system text and question, fixed is 688 + 3512 = 4200 and the
  // budget 3992. The comparison guards an unsigned subtraction: a window of 4000 gives 0, not a
  // huge number.
  const std::uint32_t budget = inputs.context_window > fixed ? saturated(inputs.context_window - fixed) : 0;
  ContextSections sections = build_context_sections(view, inputs.usable, budget, question);
  const auto positions = scene_positions(view);
  for (const auto& id : sections.full_ids) {
    if (const auto found = positions.find(id); found != positions.end()) {
      add_words(plan, strip_marks(view.scenes[found->second].text));
    }
  }
  plan.labels = std::move(sections.labels);
  plan.requests.push_back({"", make_prompt(plan.kind, inputs.model, std::move(sections.text), std::move(text)),
                           std::nullopt, std::nullopt});
  count_entries(view, plan);
  // These four are declared whatever the sections came to hold, so a small budget does not narrow
  // what consent must cover.
  plan.sends = {AiSend::scene_titles, AiSend::scene_text, AiSend::synopses, AiSend::codex_entries};
  add_lore_send(plan);
  return {};
}

Status plan_codex(const AiProjectView& view, const AiPlanInputs& inputs, AiTaskPlan& plan) {
  // Looks at all memories and not just the usable ones, so outdated memories keep this flag off
  // even when they yield no candidates.
  plan.memory_needed = inputs.all.empty();
  // Only memories that still describe their scenes name candidates.
  plan.candidates = collect_codex_candidates(view, inputs.usable, inputs.dismissed);
  // No candidates means a plan without requests, which is a success and not an error;
  // task_plan_fits accepts it.
  if (!plan.candidates.empty()) {
    std::string text;
    for (const auto& candidate : plan.candidates) {
      text.append(candidate.name).append("\t").append(std::to_string(candidate.scenes)).append("\t");
      text.append(candidate.snippet).append("\n");
    }
    plan.requests.push_back({"", make_prompt(plan.kind, inputs.model, entry_roster(view), std::move(text)),
                             std::nullopt, std::nullopt});
  }
  count_entries(view, plan);
  plan.sends = {AiSend::scene_text, AiSend::synopses, AiSend::codex_entries};
  add_lore_send(plan);
  return {};
}

}  // namespace

Result<SceneTaskText> scene_text_for_task(const AiProjectView& view, std::string_view id,
                                          const std::optional<AiRange>& range) {
  const AiViewScene* scene = view_scene_by_id(view, id);
  if (scene == nullptr) return AppError::not_found(std::string(id));
  SceneTaskText out;
  std::size_t end_byte = scene->text.size();
  if (range) {
    // A range whose start equals its end is accepted.
    if (range->end < range->start) return AppError::invalid(std::string(kRangeBackwards));
    const std::size_t from = utf16_to_byte_offset(scene->text, range->start);
    end_byte = utf16_to_byte_offset(scene->text, range->end);
    out.text = strip_marks_range(scene->text, from, end_byte);
  } else {
    out.text = strip_marks(scene->text);
  }
  // Covers the whole stored body even when a range is sent, so a change outside the range alters
  // the hash too.
  out.base_hash = content_hash(scene->text);
  // Measured back from the byte offset instead of copied from the range, because the offset may
  // have been cut to the text's end or moved past a character. For a text of 10 units and a range
  // ending at 50 this gives 10.
  out.end = saturated(utf16_length(std::string_view(scene->text).substr(0, end_byte)));
  return out;
}

std::vector<std::string> ids_in_binder_order(const AiProjectView& view, const std::vector<std::string>& ids) {
  OrderedIdSet placed;
  if (!view.folders.empty()) collect_related_entries(view, view.folders.front().id, placed, 0);
  // Gives a place to scenes that the walk from the first folder did not reach; those already
  // placed keep their position.
  for (const auto& scene : view.scenes) placed.insert(scene.id);
  // The keys point into placed.order, so nothing may be inserted into placed from here on.
  std::unordered_map<std::string_view, std::size_t> position;
  for (std::size_t i = 0; i < placed.order.size(); ++i) position.emplace(placed.order[i], i);

  const std::vector<std::string> distinct = dedup_strings(ids);
  std::vector<std::pair<std::size_t, const std::string*>> keyed;
  for (const auto& id : distinct) {
    const auto found = position.find(id);
    // Unknown ids share the rank just past the last placed one, for example 5 when ranks 0 to 4
    // are taken, and the stable sort keeps them in sequence. They stay in the result so that the
    // planners can report them as not found.
    keyed.emplace_back(found == position.end() ? placed.order.size() : found->second, &id);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  out.reserve(keyed.size());
  for (const auto& [rank, id] : keyed) out.push_back(*id);
  return out;
}

Result<AiTaskPlan> build_task_prompt(const AiProjectView& view, const AiTask& task, const AiPlanInputs& inputs) {
  AiTaskPlan plan;
  // Must be set before the visit, since the planners read plan.kind to build their prompts.
  plan.kind = ai_task_kind(task);
  const Status planned = std::visit(
      [&](const auto& variant) -> Status {
        using T = std::decay_t<decltype(variant)>;
        // A task type that matches none of these branches would run off the end of the lambda
        // without a Status, so a new type needs its own branch.
        if constexpr (std::is_same_v<T, AiTaskSynopsis>) return plan_synopsis(view, variant, inputs, plan);
        if constexpr (std::is_same_v<T, AiTaskContinuity>) return plan_continuity(view, variant, inputs, plan);
        if constexpr (std::is_same_v<T, AiTaskFeedback>) {
          return plan_scene_note(view, variant.id, variant.range, variant.focus, "Focus: ", inputs, plan);
        }
        if constexpr (std::is_same_v<T, AiTaskEdit>) {
          return plan_scene_note(view, variant.id, variant.range, variant.instruction, "Instruction: ", inputs, plan);
        }
        if constexpr (std::is_same_v<T, AiTaskAsk>) return plan_ask(view, variant, inputs, plan);
        if constexpr (std::is_same_v<T, AiTaskCodex>) return plan_codex(view, inputs, plan);
      },
      task);
  if (!planned) return planned.error();
  // The planners append in no fixed order. Sorting puts the values in enum order and brings
  // repeats together, which unique needs because it drops only neighbours.
  std::sort(plan.sends.begin(), plan.sends.end());
  plan.sends.erase(std::unique(plan.sends.begin(), plan.sends.end()), plan.sends.end());
  // The check for an empty plan is needed because all_of is true for no elements. Ask and codex
  // requests have an empty target, so their plans are never fresh; one target without a usable
  // memory is enough to make the whole plan not fresh.
  plan.memory_fresh = !plan.requests.empty() && std::all_of(plan.requests.begin(), plan.requests.end(), [&](const auto& r) {
    return !r.target.empty() && inputs.usable.count(r.target) != 0;
  });
  return plan;
}

}  // namespace vorin
