#pragma once
// What the command layer needs of the open project. The project store owns
// `OpenProject` and defines these two operations; the layer only holds the
// handle in the open-project slot of `AppState`.

#include <filesystem>
#include <memory>

#include "core/error/result.hpp"

namespace vorin {

class OpenProject;

// The project's root folder, copied under the project lock.
std::filesystem::path project_root(const OpenProject& project);

// Closes a project taken out of the slot: clears its open flag, stops its
// watcher, writes pending statistics and takes the close checkpoint.
Status close_project_handle(std::shared_ptr<OpenProject> project);

}  // namespace vorin
