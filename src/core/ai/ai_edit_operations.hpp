#pragma once
// The assistant's suggestions in the open project: placing them into a scene
// as review marks, taking its notes out of scenes again, saving the text the
// writer settled on, and recording the project as a version. Every write
// goes through the apply of new bodies, which checks each body's base hash
// and, for writes tagged "ai", makes a checkpoint before and a version after.

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/ai/ai_edit_records.hpp"
#include "core/ai/ai_place_item.hpp"
#include "core/ai/ai_range.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// The origin every version of the assistant's carries.
inline constexpr std::string_view kAiOrigin = "ai";

// `conflict` (the id) when the document's body no longer has `base_hash`;
// nothing is written when no item could be placed.
Result<AiPlaced> ai_place(OpenProject& project, const std::string& doc, const std::string& base_hash,
                          const std::vector<AiPlaceItem>& items, const std::string& title,
                          const std::optional<AiRange>& range);

// The documents at or below each node (`not_found` for an id that is no
// node), without the assistant's notes; one write for all, none when no
// document held a note.
Result<AiUnmarked> ai_unmark(OpenProject& project, const std::vector<std::string>& ids, const std::string& title);

// Saves the body; with `accepted` as the assistant's version, without it
// as a plain save (no version).
Result<AiResolved> ai_resolve(OpenProject& project, const std::string& doc, const std::string& base_hash,
                              const std::string& body, bool accepted, const std::string& title);

// The project as a version of the assistant's (pending saves written first);
// none when nothing changed or there is no history.
Result<std::optional<Version>> ai_commit(OpenProject& project, const std::string& title);

}  // namespace vorin
