#pragma once
// The recovery store: unsaved text kept as a plain file in ".vorin/recovery",
// under the first free name made from a title, the document id and the time.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// Writes the body as given (no front matter), logs where it went and answers
// the copy's project-relative path in NFC. The id need not name a node.
Result<std::string> recovery_copy_save(ProjectFiles& files, std::string_view id, std::string_view title,
                                       std::string_view body, std::int64_t seconds);

// The first free "<base>.md" (numbered when taken) in `folder`, created first,
// and the body written there; answers the copy's path.
Result<std::string> safety_copy_write(ProjectFiles& files, std::string_view folder, std::string_view base,
                                      std::string_view bytes);

}  // namespace vorin
