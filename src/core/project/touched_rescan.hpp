#pragma once
// The rescan after a binder change the program made itself: only the folders the
// change touched are listed and read again, every other folder's nodes stay as
// they are. Why the result is the tree a full rescan would build is set out in
// docs/rescan-reuse.md. Runs under the project lock.

#include <string>
#include <unordered_map>
#include <vector>

#include "core/binder/folder_file.hpp"
#include "core/project/project_state.hpp"
#include "core/project/touched_listings.hpp"

namespace vorin {

// A folder file the change wrote and the record those bytes read as.
struct WrittenFolderFile {
  std::string bytes;
  FolderFile file;
};

struct TouchedFolders {
  std::vector<std::string> folder_ids;  // manuscript folders whose entries or folder file changed
  bool trash = false;                   // the top level of the trash changed
  std::vector<std::string> codex_kinds;  // tags of the codex kinds whose folders' entries changed
  // The bytes of the documents the change itself wrote, by path: a file that still
  // holds them keeps the record the change put in the store (parsed from those
  // bytes), and is not parsed again.
  std::unordered_map<std::string, std::string> written;
  // The same for folder files, by the folder's path: a folder file that still holds
  // the bytes written is not read as YAML again.
  std::unordered_map<std::string, WrittenFolderFile> written_folder_files;
  // Listings of touched folders the change started while it wrote their folder
  // files; a folder not listed there is listed by the rescan.
  TouchedListings* listings = nullptr;
};

// Brings the store up to date after the change; whenever the touched folders hold
// anything the change does not account for (or the last pass left work pending),
// runs the full rescan instead.
void project_rescan_touched(ProjectState& state, const TouchedFolders& touched);

}  // namespace vorin
