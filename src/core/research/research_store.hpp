#pragma once
// Storing files in the research folder: an incoming file that is already
// there (same bytes) is recognised and not stored twice; a new one is written
// directly in "research" under the first free name. All of these run under
// the project lock.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

// The path of a research file holding exactly `bytes`; none when there is
// none. Only files of the same length are read, each at most once while its
// length and modification time stay (the state's research hash cache); a file
// that cannot be read is passed over.
Result<std::optional<std::string>> research_file_scan(ProjectState& state, std::string_view bytes);

// Writes "research/<free name for stem and extension>" (the folder made when
// missing) as the program's own write; a file without an extension is named
// by its stem alone.
Result<std::string> research_create_file(ProjectState& state, std::string_view stem, std::string_view extension,
                                         std::string_view content);

// Stores an incoming file named `name` and answers where its content lies.
// With `note_text` the file is kept as a research note made from that text
// (with a front matter carrying a fresh id where it has none, or one another
// object uses); `bytes` then only serve to recognise a duplicate.
Result<std::string> research_store_file(ProjectState& state, std::string_view name, std::string_view bytes,
                                        const std::optional<std::string>& note_text);

}  // namespace vorin
