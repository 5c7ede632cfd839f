#pragma once
// The kinds of project text a request may carry off the machine: the unit of
// consent. Declared order is the order plans and consents list them in.

#include <cstdint>

#include "base/json_form.hpp"

namespace vorin {

enum class AiSend : std::uint8_t { scene_titles, scene_text, synopses, codex_entries, lore_entries };

constexpr auto json_form(JsonFormOf<AiSend>) {
  return json_enum<AiSend>("scene_titles", "scene_text", "synopses", "codex_entries", "lore_entries");
}

}  // namespace vorin
