#pragma once
// Small AI project views written by hand, and memories that still describe
// their scenes, for the tests of the prompts and the book context.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ai/ai_project_view.hpp"
#include "core/ai/scene_memory.hpp"
#include "core/ai/scene_memory_file.hpp"

namespace vorin::test {

// The bytes of a file under tests/data/ai.
inline std::string ai_test_data(const std::string& rel) {
  std::ifstream in(std::string(VORIN_TEST_DATA_DIR) + "/ai/" + rel, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline AiViewScene view_scene(std::string id, std::string title, std::string text) {
  return AiViewScene{std::move(id), std::move(title), std::move(text), {}, std::nullopt};
}

inline AiViewEntry view_entry(std::string id, std::string title, CodexKind kind, std::vector<std::string> aliases = {}) {
  AiViewEntry entry;
  entry.id = std::move(id);
  entry.title = std::move(title);
  entry.kind = kind;
  entry.aliases = std::move(aliases);
  return entry;
}

// A manuscript root holding the scenes in view order.
inline AiProjectView flat_view(std::vector<AiViewScene> scenes) {
  AiProjectView view;
  view.id = "book1";
  view.title = "Book";
  AiViewFolder root{"ms", "Manuscript", {}, std::nullopt};
  for (const auto& scene : scenes) root.children.push_back({false, scene.id});
  view.folders.push_back(root);
  view.scenes = std::move(scenes);
  return view;
}

// A memory made from the scene's current title and text.
inline SceneMemory usable_memory(const AiViewScene& scene, std::string summary) {
  SceneMemory memory;
  memory.id = scene.id;
  memory.hash = scene_content_hash(scene.title, scene.text);
  memory.summary = std::move(summary);
  return memory;
}

}  // namespace vorin::test
