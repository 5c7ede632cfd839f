#pragma once
// Building the ProjectView of a project folder through a file layer.

#include "base/result.hpp"
#include "core/files/project_fs.hpp"
#include "mcp/project_view.hpp"

namespace vorin::mcp {

// Fails (not a project) only when "vorin.yaml" cannot be read, is not UTF-8 or
// does not parse as project settings; everything else missing or malformed is
// skipped or defaulted. Every file is read as a regular file within the read
// cap (links, FIFOs and devices are left out); the documents are read on up to
// `threads` threads.
Result<ProjectView> load_project_view(ProjectFs& fs, const std::string& root, std::size_t threads = 1);

}  // namespace vorin::mcp
