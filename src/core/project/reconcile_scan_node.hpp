#pragma once
// One node of a rescan pass as the walk finds it: its place in the tree, what
// reading its file gave, and the id the pass settles on. Nodes refer to each
// other by their index in the pass's list.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/binder/folder_file.hpp"
#include "core/binder/node_store.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

struct ScanNode {
  std::optional<std::size_t> parent;
  std::string path;
  std::vector<std::size_t> children;
  bool is_folder = false;
  bool in_trash = false;
  bool stale = false;
  bool dropped = false;  // a document that did not read and had no earlier version
  bool made_up = false;  // a Codex kind root or the research root
  // Document: the whole text as read, its record and whether its front matter has an id line.
  std::string text;
  DocData doc;
  bool has_id_line = false;
  // Folder: the folder file's text and record.
  std::optional<FolderFile> folder_file;
  std::string id;
  // The stamp of the document (or of the folder file) as listed, and as found on
  // the file read; `vouched` when that read may be remembered for the next pass.
  std::optional<FileStamp> listed_stamp;
  std::optional<FileStamp> read_stamp;
  bool vouched = false;
  bool reused = false;     // the record came from the last pass, not from a read
  bool rewritten = false;  // its file was written by this pass
};

// The last component of a project-relative path.
inline std::string_view scan_last_component(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace vorin
