#pragma once
// Applying a MetaPatch (document_records.hpp) to a document's or folder's
// metadata.

#include "core/documents/doc_meta.hpp"
#include "core/documents/document_records.hpp"

namespace vorin {

// Applies the patch: custom fields in byte order of their names, a null field
// removed; `compile` false keeps `compile: false`, true removes the key.
// Nothing is trimmed or checked.
void apply_patch_to_meta(DocMeta& meta, const MetaPatch& patch);

}  // namespace vorin
