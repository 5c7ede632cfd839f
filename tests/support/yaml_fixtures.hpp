#pragma once
// Records read from small YAML fixtures (a failed read fails the test).

#include <string>

#include "core/documents/doc_meta.hpp"
#include "core/project/project_config.hpp"

namespace vorin::test {

// A project file of "id: p1", "title: T" and the given lines.
ProjectConfig project_config_of(const std::string& yaml);

// The front matter of a document whose fenced block holds the given lines.
DocMeta front_matter_of(const std::string& yaml);

}  // namespace vorin::test
