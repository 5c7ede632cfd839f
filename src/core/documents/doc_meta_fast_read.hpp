#pragma once
// A quick reader for the common shape of front matter: one "key: value" per
// line with plain or quoted scalars, one-line flow collections (a codex entry's
// aliases, name and family links), a one-line keyword list and a flat `meta`
// block (front_matter_line_value.hpp). It answers none for anything else, and the full YAML reader takes over; where it
// answers, the record is exactly what the full reader gives.

#include <optional>
#include <string_view>

#include "core/documents/doc_meta.hpp"

namespace vorin {

std::optional<DocMeta> read_doc_meta_fast(std::string_view yaml);

}  // namespace vorin
