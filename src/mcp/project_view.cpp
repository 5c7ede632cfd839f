/*
 * Works out what the tools ask of scenes and entries beyond their stored fields. Beat and
 * plotlines are looked up in the `meta` mapping of a scene's front matter; a missing or wrongly
 * typed value gives none or an empty list, not an error.
 */
#include "mcp/project_view.hpp"

#include "mcp/view_document.hpp"

namespace vorin::mcp {
namespace {

// The pointer leads into the scene's cached JSON, so it must not outlive the scene.
const nlohmann::json* meta_value(const ViewScene& scene, const char* key) {
  const auto& front_matter = scene.front_matter();
  const auto meta = front_matter.find("meta");
  if (meta == front_matter.end() || !meta->is_object()) return nullptr;
  const auto value = meta->find(key);
  return value == meta->end() ? nullptr : &*value;
}

}  // namespace

const nlohmann::json& ViewScene::front_matter() const {
  // Once made, the JSON no longer follows changes to `front_matter_yaml`.
  if (!front_matter_) front_matter_ = front_matter_json(front_matter_yaml);
  return *front_matter_;
}

std::string entry_kind_name(const CodexEntry& entry) {
  if (entry.kind == CodexKind::Custom) return entry.custom_kind.value_or("custom");
  return std::string(codex_kind_word(entry.kind));
}

std::optional<std::string> view_scene_beat(const ViewScene& scene) {
  const auto* beat = meta_value(scene, "beat");
  if (beat == nullptr || !beat->is_string()) return std::nullopt;
  return beat->get<std::string>();
}

std::vector<std::string> view_scene_plotlines(const ViewScene& scene) {
  std::vector<std::string> names;
  const auto* plotlines = meta_value(scene, "plotlines");
  if (plotlines == nullptr || !plotlines->is_array()) return names;
  for (const auto& item : *plotlines) {
    // Other items are dropped and the order kept: ["A", 3, "B"] gives A, B.
    if (item.is_string()) names.push_back(item.get<std::string>());
  }
  return names;
}

}  // namespace vorin::mcp
