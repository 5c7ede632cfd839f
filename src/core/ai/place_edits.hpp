#pragma once
// Writing the assistant's suggestions into a scene as review marks, never
// applying them: an edit becomes a substitution followed by a comment with
// its reason, a note a highlight with a comment (or a bare comment at its
// position). Every comment written begins "@ai:". Each item is placed only
// where the marks read back exactly as meant; the others say why not.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ai/ai_edit_records.hpp"
#include "core/ai/ai_place_item.hpp"
#include "core/ai/ai_range.hpp"

namespace vorin {

struct PlacedEdits {
  std::string text;                      // the given text when nothing was placed
  std::vector<AiPlaceOutcome> outcomes;  // one per item, in item order
};

// Writes nothing; `range` limits where positioned notes go and where the
// search for passages begins.
PlacedEdits place_edits(std::string_view text, std::span<const AiPlaceItem> items,
                        const std::optional<AiRange>& range);

// The comment the assistant writes for a text: "{>>@ai: " + the text on one
// line (every "<<}" written "<< }") + "<<}", or "{>>@ai:<<}" for an empty one.
std::string ai_comment(std::string_view text);

}  // namespace vorin
