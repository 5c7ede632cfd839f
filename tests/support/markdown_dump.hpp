#pragma once
// A compact text form of a Markdown tree for test expectations:
// "type@line:col-line:col" per node, children in brackets, literals quoted.

#include <string>

#include "platform/markdown/markdown_node.hpp"

namespace vorin::testing {

std::string dump_markdown(const MdNode& node, bool with_positions = true);

}  // namespace vorin::testing
