/*
 * Turns the raw text of a model's answer into a SceneMemory, and deletes memory files that no
 * known scene owns. Parsing is lenient about every field but the summary: the helpers drop values
 * of the wrong type and resolve names through the NameIndex, while a missing summary rejects the
 * whole answer. The scene's own data then completes the record. Orphan removal shares nothing with
 * parsing; it goes by file name, two id sets and file age.
 */
#include "core/ai/memory_answer.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/ai/scene_memory_file.hpp"
#include "core/ai/text_shape.hpp"
#include "core/values/object_id.hpp"
#include "platform/json/json_io.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr std::size_t kSummaryChars = 1000;
constexpr std::size_t kSummaryBackOff = 200;
constexpr auto kOrphanAge = std::chrono::seconds(599);

// A lone string counts as a list of one, so "who": "Ana" reads like "who": ["Ana"]. Missing keys,
// non-strings and blank strings add nothing; order and repeats stay.
std::vector<std::string> string_list(const nlohmann::json& object, const char* key) {
  std::vector<std::string> items;
  const auto found = object.find(key);
  if (found == object.end()) return items;
  auto add = [&](const nlohmann::json& value) {
    if (!value.is_string()) return;
    const std::string_view text = trim_white_space(value.get_ref<const std::string&>());
    if (!text.empty()) items.emplace_back(text);
  };
  if (found->is_array()) {
    for (const auto& item : *found) add(item);
  } else {
    add(*found);
  }
  return items;
}

std::vector<AiMemoryRef> read_name_list(const nlohmann::json& object, const char* key, const NameIndex& names) {
  std::vector<AiMemoryRef> refs;
  for (const auto& text : string_list(object, key)) {
    AiMemoryRef ref = resolve_entry_name(names, text);
    // Duplicates are judged after resolving, so two texts that resolve to equal refs leave one, at
    // the place of the first.
    if (std::find(refs.begin(), refs.end(), ref) == refs.end()) refs.push_back(std::move(ref));
  }
  return refs;
}

std::optional<std::string> trimmed_string(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  const std::string_view text = trim_white_space(found->get_ref<const std::string&>());
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace

std::string cut_memory_summary(std::string_view summary) {
  summary = trim_white_space(summary);
  // Byte offsets of the first characters, to count in characters.
  std::vector<std::size_t> starts;
  // Stops after 1,001 starts: the extra one proves the text is too long and marks where the cut
  // may fall.
  for (std::size_t pos = 0; pos < summary.size() && starts.size() <= kSummaryChars;) {
    starts.push_back(pos);
    char32_t c = 0;
    pos += decode_utf8(summary, pos, c);
  }
  if (starts.size() <= kSummaryChars) return std::string(summary);
  std::size_t end = starts[kSummaryChars];  // just after the first 1,000 characters
  char32_t next = 0;
  decode_utf8(summary, end, next);
  // White space right after the limit means that no word is split there. Otherwise the search goes
  // from index 999 down to 800: a space at 950 keeps 950 characters, and none in that range leaves
  // the hard cut at 1,000.
  if (!is_white_space(next)) {
    for (std::size_t i = kSummaryChars; i-- > kSummaryChars - kSummaryBackOff;) {
      char32_t c = 0;
      decode_utf8(summary, starts[i], c);
      if (is_white_space(c)) {
        end = starts[i];
        break;
      }
    }
  }
  return std::string(trim_white_space_end(summary.substr(0, end)));
}

std::optional<SceneMemory> parse_memory_answer(std::string_view answer, const AiViewScene& scene,
                                               const AiModelRef& model, std::string built, const AiTokens& tokens,
                                               const NameIndex& names) {
  // Taking the outermost braces skips prose or a code fence around the object.
  const std::size_t open = answer.find('{');
  const std::size_t close = answer.rfind('}');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  auto parsed = parse_json_text(answer.substr(open, close - open + 1));
  if (!parsed.ok() || !parsed.value().is_object()) return std::nullopt;
  const nlohmann::json& object = parsed.value();

  SceneMemory memory;
  if (const auto found = object.find("summary"); found != object.end() && found->is_string()) {
    memory.summary = cut_memory_summary(found->get_ref<const std::string&>());
  }
  if (memory.summary.empty()) return std::nullopt;
  memory.who = read_name_list(object, "who", names);
  memory.where = read_name_list(object, "where", names);
  memory.when = trimmed_string(object, "when");
  memory.changes = string_list(object, "changes");

  // The set merges the scene's own entries with those the answer resolved to an id, leaving the
  // ids sorted and unique. Refs without an id stay only in who and where.
  std::set<std::string> entries(scene.entries.begin(), scene.entries.end());
  for (const auto* refs : {&memory.who, &memory.where}) {
    for (const auto& ref : *refs) {
      if (ref.id) entries.insert(*ref.id);
    }
  }
  memory.entries.assign(entries.begin(), entries.end());
  memory.id = scene.id;
  // Hash and shape come from the same view scene the request was made from, so the memory
  // describes what the model read even if the scene was edited meanwhile.
  memory.hash = scene_content_hash(scene.title, scene.text);
  memory.provider = model.provider;
  memory.model = model.model;
  memory.built = std::move(built);
  memory.tokens = tokens;
  memory.shape = shape_string(text_shape(scene.title, scene.text));
  return memory;
}

void remove_orphan_memories(ProjectFs& fs, const Path& root, const std::set<std::string>& view_ids,
                            const std::set<std::string>& live_ids, std::chrono::system_clock::time_point now) {
  const Path folder = scene_memory_dir(root);
  auto entries = fs.list_dir(folder);
  if (!entries.ok()) return;
  for (const FsEntry& entry : entries.value()) {
    if (!entry.is_file || !entry.name.ends_with(".json")) continue;
    const std::string id = entry.name.substr(0, entry.name.size() - 5);
    if (!is_safe_id(id) || view_ids.contains(id) || live_ids.contains(id)) continue;
    // An unknown or future change time keeps the file. The age is cut to whole seconds, so 599.9
    // seconds counts as 599 and stays, while 600 goes.
    if (!entry.modified || *entry.modified > now ||
        std::chrono::duration_cast<std::chrono::seconds>(now - *entry.modified) <= kOrphanAge) {
      continue;
    }
    if (auto removed = fs.remove_file(folder / entry.name); removed.ok()) {
      log_line("memory build: removed an orphan memory file");
    } else {
      log_line("memory build: orphan not removed: " + removed.error().text);
    }
  }
}

}  // namespace vorin
