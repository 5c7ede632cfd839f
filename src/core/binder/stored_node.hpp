#pragma once
// StoredNode: one folder or document of the open project as the NodeStore
// holds it, with its record (DocData or FolderData).

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/binder/folder_file.hpp"
#include "core/documents/body_counts.hpp"
#include "core/documents/doc_meta.hpp"

namespace vorin {

// A document's record: its metadata, its body (the text after the front
// matter), the body's content hash and its counts.
struct DocData {
  DocMeta meta;
  std::string body;
  std::string hash;
  Counts counts;
  bool operator==(const DocData&) const = default;
};

// A folder's record: its folder file, and whether that record was made in
// memory rather than read from a "_folder.yaml".
struct FolderData {
  FolderFile file;
  bool made_up = false;
  bool operator==(const FolderData&) const = default;
};

struct StoredNode {
  std::string id;
  std::string path;
  std::optional<std::string> parent;
  std::vector<std::string> children;
  bool in_trash = false;
  std::variant<FolderData, DocData> data;

  bool is_folder() const { return std::holds_alternative<FolderData>(data); }
  const DocMeta& meta() const;
  DocMeta& meta();
  const DocData* doc() const { return std::get_if<DocData>(&data); }
  DocData* doc() { return std::get_if<DocData>(&data); }
  const FolderData* folder() const { return std::get_if<FolderData>(&data); }
  FolderData* folder() { return std::get_if<FolderData>(&data); }

  bool operator==(const StoredNode&) const = default;
};

}  // namespace vorin
