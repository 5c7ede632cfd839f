#pragma once
// Whether a project folder lies inside a folder kept by a sync service, by
// the known sync roots: the folders named by the environment variables
// `OneDrive`, `OneDriveConsumer` and `OneDriveCommercial`, then the process-
// wide extra list.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/profile.hpp"

namespace vorin {

// The process environment (the one lookup of the program, core/app/profile.hpp).
inline EnvLookup process_env_lookup() { return process_env(); }

// The known sync root (trimmed, as given) that contains the folder, or none.
// `sync_flag` is reserved and false in every caller.
std::optional<std::string> detect_sync_root(std::string_view project_folder, const EnvLookup& env,
                                            bool sync_flag = false);

// The known-root test over explicit candidates (environment values first, then extras).
std::optional<std::string> known_sync_root(std::string_view project_folder,
                                           const std::vector<std::string>& candidates);

// The extra sync roots: empty at start, cleared when a project opens or is created.
std::vector<std::string> sync_root_extras();
void clear_sync_root_extras();

}  // namespace vorin
