#pragma once
// What an import reader hands the import writer: the binder trees of the
// source, its research files, pictures, issues and tag lists.

#include <optional>
#include <string>
#include <vector>

#include "core/documents/doc_meta.hpp"
#include "core/import/import_issue.hpp"
#include "core/project/project_config.hpp"

namespace vorin {

// One binder item of the source: a document (`body` is its Markdown, where
// pictures are picture placeholders) or a folder with its `children`.
struct ImportedNode {
  ImportedNode() = default;
  ImportedNode(const ImportedNode&) = default;
  ImportedNode(ImportedNode&&) noexcept = default;
  ImportedNode& operator=(const ImportedNode&) = default;
  ImportedNode& operator=(ImportedNode&&) noexcept = default;
  // Takes the subtree apart without recursion: a source can nest very deep.
  ~ImportedNode();

  std::string title;
  DocMeta meta;  // its id, title and trashed_from are replaced when written
  std::string body;
  std::vector<ImportedNode> children;
  bool is_document = true;
};

// A picture for "_assets/": its asset file name and content.
struct ImportedPicture {
  std::string name;
  std::string data;
};

// A file for the research folder; `extension` without its dot.
struct ImportedResearchFile {
  std::string title;
  std::string data;
  std::optional<std::string> extension;
};

struct ImportedTree {
  std::vector<ImportedNode> manuscript;
  std::vector<ImportedNode> trash;
  std::vector<ImportedResearchFile> research;
  std::vector<ImportedPicture> pictures;
  ImportIssues issues;
  // The project file's label and status lists, as written into "vorin.yaml":
  // an entry kept from the new project's own list, or a new one without colour.
  std::optional<std::vector<LenientTag>> labels;
  std::optional<std::vector<LenientTag>> statuses;
};

struct ImportedCounts {
  std::uint32_t docs = 0;
  std::uint32_t folders = 0;
};

// Documents and folders of the nodes, through all levels (an explicit stack:
// a source can nest very deep).
ImportedCounts count_imported_nodes(const std::vector<ImportedNode>& nodes);

}  // namespace vorin
