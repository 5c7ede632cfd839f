/*
 * Finds, reads and judges the stored memory of a scene, and writes one out as JSON text. The scene
 * id names the file, so it is checked before a path is built from it for reading. Whether a memory
 * still fits is decided by comparing its stored hash, then its shape, with the current title and
 * text.
 */
#include "core/ai/scene_memory_file.hpp"

#include "core/ai/text_shape.hpp"
#include "core/values/object_id.hpp"
#include "core/files/read_within_cap.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

Path scene_memory_dir(const Path& root) { return root / ".vorin" / "ai" / "scenes"; }

Path scene_memory_path(const Path& root, std::string_view scene_id) {
  return scene_memory_dir(root) / (std::string(scene_id) + ".json");
}

std::string scene_content_hash(std::string_view title, std::string_view text) {
  std::string whole;
  whole.reserve(title.size() + 1 + text.size());
  // The line feed marks where the title ends, so moving a letter from the title to the text
  // changes the hash.
  whole.append(title).push_back('\n');
  whole.append(text);
  return blake3_hex(whole);
}

// An equal hash settles it; otherwise a stored shape close to that of the current text gives
// `changed`. Without a shape, or with one that does not parse, the memory is stale.
MemoryFreshness memory_freshness(const SceneMemory& memory, std::string_view title, std::string_view text) {
  if (memory.hash == scene_content_hash(title, text)) return MemoryFreshness::fresh;
  if (memory.shape) {
    if (const auto stored = parse_shape_string(*memory.shape); stored && shapes_close(*stored, text_shape(title, text))) {
      return MemoryFreshness::changed;
    }
  }
  return MemoryFreshness::stale;
}

bool memory_usable(const SceneMemory& memory, std::string_view title, std::string_view text) {
  return memory_freshness(memory, title, text) != MemoryFreshness::stale;
}

std::optional<SceneMemory> read_ai_memory(ProjectFs& fs, const Path& root, std::string_view scene_id) {
  // An id that could name another path is never looked up.
  if (!is_safe_id(scene_id)) return std::nullopt;
  auto bytes = read_within_cap(fs, scene_memory_path(root, scene_id));
  if (!bytes) return std::nullopt;
  auto memory = read_json_text<SceneMemory>(*bytes);
  // The id inside must match the one asked for, so a file copied to another scene's name is not
  // taken for that scene's memory.
  if (!memory || memory->v != 1 || memory->id != scene_id) return std::nullopt;
  return std::move(memory).value();
}

// Goes by file names alone and opens nothing, so read_ai_memory can still return none for an id
// listed here. A folder that cannot be listed gives an empty set.
std::set<std::string> stored_memory_ids(ProjectFs& fs, const Path& root) {
  std::set<std::string> ids;
  auto entries = fs.list_dir(scene_memory_dir(root));
  if (!entries) return ids;
  for (const auto& entry : *entries) {
    std::string_view name = entry.name;
    if (!name.ends_with(".json")) continue;
    name.remove_suffix(5);
    if (is_safe_id(name)) ids.emplace(name);
  }
  return ids;
}

std::string scene_memory_json(const SceneMemory& memory) {
  std::string text = to_json_string(memory, JsonLayout::pretty);
  text.push_back('\n');
  return text;
}

}  // namespace vorin
