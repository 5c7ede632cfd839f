#pragma once
// Nodes of an imported tree, for tests that hand an import a tree of their own.

#include <string>
#include <vector>

#include "core/import/imported_tree.hpp"

namespace vorin::test {

inline ImportedNode imported_doc(std::string title, std::string body) {
  ImportedNode node;
  node.title = std::move(title);
  node.body = std::move(body);
  return node;
}

inline ImportedNode imported_folder(std::string title, std::vector<ImportedNode> children) {
  ImportedNode node;
  node.title = std::move(title);
  node.children = std::move(children);
  node.is_document = false;
  return node;
}

}  // namespace vorin::test
