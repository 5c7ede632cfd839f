#pragma once
// In-place edits of the project file's own blocks (`targets`, `fields`). Each
// gives the new file text, or none when the edit cannot be made line by line;
// the caller checks the result by reading it back (project_file_text_to_save).

#include <optional>
#include <string>
#include <string_view>

#include "core/project/project_config.hpp"

namespace vorin {

inline constexpr std::string_view kTargetsFallbackMessage =
    "vorin.yaml: targets line not editable in place, rewriting the file";
inline constexpr std::string_view kFieldsFallbackMessage =
    "vorin.yaml: fields not editable in place, rewriting the file";
inline constexpr std::string_view kBlockFallbackMessage =
    "vorin.yaml: not editable in place, rewriting the file";

std::optional<std::string> edit_targets_in_place(std::string_view text, const Targets& targets);

std::optional<std::string> edit_fields_in_place(std::string_view text, const FieldsMap& old_fields,
                                                const FieldsMap& new_fields);

}  // namespace vorin
