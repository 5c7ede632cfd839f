// Stand-ins for the project store's operations on an open project, until the
// store provides them. No `OpenProject` can exist before then, so neither is
// ever reached. Delete this file when the store defines them.

#include "commands/open_project_seam.hpp"

namespace vorin {

std::filesystem::path project_root(const OpenProject&) { return {}; }

Status close_project_handle(std::shared_ptr<OpenProject>) { return {}; }

}  // namespace vorin
