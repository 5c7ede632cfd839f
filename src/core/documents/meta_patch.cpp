/*
 * Changes metadata in place from a patch in which an absent field means the old value stays.
 */
#include "core/documents/meta_patch.hpp"

namespace vorin {

namespace {

void apply_text(std::optional<std::string>& field, const std::optional<std::optional<std::string>>& change) {
  // The outer optional says whether to change the field and the inner one is its new value, so an
  // empty inner one clears it.
  if (change) field = *change;
}

}  // namespace

void apply_patch_to_meta(DocMeta& meta, const MetaPatch& patch) {
  apply_text(meta.label, patch.label);
  apply_text(meta.status, patch.status);
  apply_text(meta.synopsis, patch.synopsis);
  if (patch.keywords) meta.keywords = *patch.keywords;
  if (patch.target) meta.target = *patch.target;
  if (patch.meta) {
    for (const auto& [key, value] : *patch.meta) {
      if (value.is_null()) {
        meta.meta.erase(key);
      } else {
        meta.meta[key] = value;
      }
    }
  }
  // An empty inner value leaves the kept key as it is, unlike the text fields.
  if (patch.compile && patch.compile->has_value()) {
    if (**patch.compile) {
      meta.kept.erase("compile");
    } else {
      meta.kept["compile"] = false;
    }
  }
}

}  // namespace vorin
