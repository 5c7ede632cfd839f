#pragma once
// A folder in a shared place (the runtime or temporary folder) that only we may write into.

#include <filesystem>

#include "base/result.hpp"

namespace vorin {

// Creates `folder` with mode 0700 when it is missing (its parent must exist), then checks
// with lstat that it is a folder, not a symbolic link, owned by our user, with mode 0700.
// Any other state is an error and nothing is changed.
Status ensure_private_folder(const std::filesystem::path& folder);

}  // namespace vorin
