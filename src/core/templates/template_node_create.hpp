#pragma once
// Creating a folder or document in the binder, a document optionally from a
// scene template: the template is read and filled under the project lock and
// its text handed to the binder's creation.

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/documents/meta_patch.hpp"
#include "core/editing/binder_operations.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// `template_ref` names a scene template the new document starts from (its front matter under the
// node's own fields, its body filled with the title and today's date); none: an empty node.
Result<CreatedNode> node_create(OpenProject& project, std::string parent, NodeKind kind, std::string title,
                                std::optional<std::uint32_t> index, std::optional<std::string> template_ref,
                                std::optional<MetaPatch> meta);

}  // namespace vorin
