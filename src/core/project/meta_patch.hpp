#pragma once
// MetaPatch: a change to a document's or folder's metadata, key by key. Three
// states for the single values (absent: unchanged, null: removed, a value:
// set); a list of keywords or a map of custom fields replaces or merges.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/project/doc_meta.hpp"
#include "core/project/plain_value.hpp"
#include "platform/json/json_form.hpp"

namespace vorin {

struct MetaPatch {
  std::optional<std::optional<std::string>> label;
  std::optional<std::optional<std::string>> status;
  std::optional<std::optional<std::string>> synopsis;
  std::optional<std::vector<std::string>> keywords;
  std::optional<std::optional<std::uint32_t>> target;
  std::optional<PlainMap> meta;
  std::optional<std::optional<bool>> compile;
  bool operator==(const MetaPatch&) const = default;
};

constexpr auto json_form(JsonFormOf<MetaPatch>) {
  return json_record("MetaPatch", json_field("label", &MetaPatch::label),
                     json_field("status", &MetaPatch::status), json_field("synopsis", &MetaPatch::synopsis),
                     json_field("keywords", &MetaPatch::keywords).omit_when_absent(),
                     json_field("target", &MetaPatch::target), json_field("meta", &MetaPatch::meta).omit_when_absent(),
                     json_field("compile", &MetaPatch::compile));
}

// Applies the patch: custom fields in byte order of their names, a null field
// removed; `compile` false keeps `compile: false`, true removes the key.
// Nothing is trimmed or checked.
void apply_patch_to_meta(DocMeta& meta, const MetaPatch& patch);

}  // namespace vorin
