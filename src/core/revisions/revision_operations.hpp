#pragma once
// The revision commands' bodies on the open project: start a round, read the
// rounds, the marks of a text, a document against a round's baseline, and
// ending revising with a version made first.

#include <cstdint>
#include <string>

#include "base/result.hpp"
#include "core/history/diff_records.hpp"
#include "core/project/open_project.hpp"
#include "core/revisions/revision_records.hpp"

namespace vorin {

Result<RevisionStatus> revision_start(OpenProject& project);
Result<RevisionStatus> revision_status(OpenProject& project);
// The marks of `body`, the text as the editor holds it (no front matter).
Result<RevisionMarks> revision_marks(OpenProject& project, const std::string& id, const std::string& body);
// The saved document's body against its baseline of the round.
Result<Diff> revision_compare(OpenProject& project, const std::string& id, std::uint32_t round,
                              DiffGranularity granularity);
Result<RevisionEnded> revision_end(OpenProject& project);

}  // namespace vorin
