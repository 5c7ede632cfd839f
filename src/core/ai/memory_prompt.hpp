#pragma once
// The texts of a memory build's requests: the system prompt every request carries
// and the message that hands the model one scene.

#include <string>
#include <string_view>

#include "core/ai/ai_project_view.hpp"

namespace vorin {

std::string_view memory_system_prompt();

// "Scene id: …", "Title: …", a blank line, then the scene's text with its review marks cut out.
std::string memory_scene_message(const AiViewScene& scene);

}  // namespace vorin
