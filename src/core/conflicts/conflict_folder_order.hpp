#pragma once
// The folder-order view of a conflicted folder file: the folder's children as they
// stand, and the order each version of the folder file gives in terms of them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/conflicts/conflict_compare_records.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// The children of `folder` the binder would take in, sorted: each with its path,
// its id (none when its path is unsafe or it does not read) and its display title.
Result<std::vector<Child>> folder_children(const ProjectFiles& files, std::string_view folder);

// No text: missing; a text that is no folder file: invalid; else one entry per
// id of its `order`, found (with the title) when one child carries the id,
// missing when none does, ambiguous when several do.
ConflictOrder conflict_order_view(const std::optional<std::string>& text, const std::vector<Child>& children);

// Whether the two texts differ in anything but their `order` (a text that is no
// YAML mapping counts as absent).
bool folder_metadata_changed(const std::optional<std::string>& mine, const std::optional<std::string>& theirs);

}  // namespace vorin
