#pragma once
// The revision rounds of an open project, kept in ".vorin/revisions": listing,
// creating a round with a baseline of every manuscript document, loading the
// states the marks need (through the project's cache) and removing rounds.
// Every operation expects the project lock held.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/project/project_state.hpp"
#include "core/revisions/revision_records.hpp"
#include "core/revisions/round_state.hpp"

namespace vorin {

struct ListedRound {
  RevisionRound round;
  std::string round_file;  // the round file's bytes
};

// The round folders of ".vorin/revisions" that hold a round file.
struct RoundFolders {
  std::vector<ListedRound> listed;       // folder and round file agree, ascending
  std::vector<std::uint32_t> unreadable;  // a round file that does not read as the folder's round, ascending
};

Result<RoundFolders> scan_revision_rounds(const ProjectFiles& files);
// The rounds whose folder and round file agree, ascending by number.
Result<std::vector<ListedRound>> list_revision_rounds(const ProjectFiles& files);
Result<RevisionStatus> revision_rounds_load(const ProjectFiles& files);
// Creates the next round, numbered past every listed and every unreadable
// round, and answers the status read after it.
Result<RevisionStatus> start_revision_round(ProjectState& state);
// The states of the last four listed rounds, ascending; refills the cache.
Result<std::vector<std::shared_ptr<const RoundState>>> revision_state_load(ProjectState& state);
// Removes one round folder, its round file first.
Status revision_file_remove(ProjectFiles& files, std::string_view round_dir);
// Removes a file, link or folder tree below ".vorin/revisions/"; a link is
// removed itself, never what it points to.
Status remove_revision_files(ProjectFiles& files, std::string_view path);

}  // namespace vorin
