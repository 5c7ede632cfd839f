#pragma once
// The names sync tools give the copies they make of a file they could not
// merge, recognised from the name alone. Walks of the project pass such names
// over; the sync conflicts feature reads the original's name from them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorin {

// Which sync tool's form a copy's name takes.
enum class CopyNameForm { Syncthing, Dropbox };

struct ConflictCopyName {
  CopyNameForm form = CopyNameForm::Syncthing;
  std::string original;  // the original's file name
  bool operator==(const ConflictCopyName&) const = default;
};

// The Syncthing form ("Notes.sync-conflict-20240501-101500-ABCD123.md") and
// the Dropbox form ("Notes (Laptop's conflicted copy 2024-05-01).md",
// optionally followed by " (2)"), tried in that order on a file name; none
// for any other name. Pure and cheap: listings call it for every name.
std::optional<ConflictCopyName> conflict_copy_original(std::string_view file_name);
bool is_conflict_copy_name(std::string_view file_name);

// The candidate originals of the OneDrive form (stem "-" suffix, extension):
// for each "-" of the stem whose suffix is 1 to 15 of A-Z, 0-9 and "-", not
// beginning with "-" and holding a letter, the stem before it and the extension.
// Only the folder can tell whether such a name is a copy.
std::vector<std::string> onedrive_candidates(std::string_view file_name);

// (stem, extension with its "."): split at the last "." unless that is the first character.
std::pair<std::string_view, std::string_view> split_stem_extension(std::string_view file_name);

}  // namespace vorin
