#pragma once
// The install as `update_install` runs it: refused while a long job of this process runs or
// while nothing is ready, the refusals as the errors the front end shows.

#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/app/update_install.hpp"

namespace vorin {

// The status once the installer was asked (or failed to start); busy "a long job is still
// running", or invalid "no update is ready to install".
Result<UpdateStatus> install_update_now(UpdateService& service, const std::optional<std::string>& open_project,
                                        const InstallHooks& hooks);

}  // namespace vorin
