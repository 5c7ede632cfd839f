#pragma once
// The research operations on the open project: listing, adding files sent as
// data or picked on the machine, creating notes, and finding one file on disk.
// Each takes the project lock itself, only for the steps that need it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/project/open_project.hpp"
#include "core/research/research_classify.hpp"
#include "core/research/research_records.hpp"

namespace vorin {

// research_import takes at most this many paths at once.
inline constexpr std::size_t kMaxResearchImportPaths = 50;

Result<ResearchListing> research_list(OpenProject& project);

// `data` is base64 or a data URL; `name` may carry a folder part ("/" or "\"),
// which is dropped. With `instance`, the open project must be the one the
// front end opened under that instance.
Result<ResearchAdded> research_add(OpenProject& project, std::string_view name, std::string_view data,
                                   const std::optional<std::string>& instance);

// Absolute paths on the machine; each is read without the project lock, and a
// file that is missing, a folder, empty, too large, unreadable or of another
// kind is answered as a skip.
Result<ResearchAdded> research_import(OpenProject& project, const std::vector<std::string>& paths);

// Stores the files in order (skips are reported, not stored), then answers
// the stored items and the listing.
Result<ResearchAdded> research_add_files(OpenProject& project, const std::optional<std::string>& instance,
                                         std::vector<IncomingResearchFile> files);

// A new empty note titled `title` (spaces squashed, at most 200 characters).
Result<ResearchCreated> research_note_create(OpenProject& project, std::string_view title);

// The absolute path of the listed research file `path`, reached without a
// symbolic link inside the project.
Result<Path> research_locate_file(OpenProject& project, std::string_view path);

}  // namespace vorin
