#pragma once
// The relationships of one part of a written DOCX package, numbered "rId1",
// "rId2", … in the order they are added.

#include <string>
#include <string_view>
#include <vector>

namespace vorin {

struct DocxRelationship {
  std::string id;
  std::string type;    // the last piece of the relationship type's address ("hyperlink", "image", …)
  std::string target;  // as it goes into the attribute, unescaped
  bool external = false;
};

struct DocxRelationships {
  std::vector<DocxRelationship> items;
};

// Adds a relationship and answers its id.
std::string docx_add_relationship(DocxRelationships& rels, std::string_view type, std::string target,
                                  bool external = false);

// The whole ".rels" part.
std::string render_docx_relationships(const DocxRelationships& rels);

// A link address as a relationship target: characters that no address may
// hold (space, controls, quotes, angle brackets, …) are percent-encoded.
std::string docx_link_target(std::string_view url);

}  // namespace vorin
