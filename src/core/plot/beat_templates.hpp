#pragma once
// The beat-sheet templates the program carries.

#include <optional>
#include <string_view>
#include <vector>

#include "core/project/plot_config.hpp"

namespace vorin {

// "three-act", "save-the-cat", "heros-journey", "seven-point", in that order.
std::vector<std::string_view> beat_template_ids();

// A copy of the template's beats in their listed order (no names), or none.
std::optional<std::vector<BeatDef>> find_beat_template(std::string_view id);

}  // namespace vorin
