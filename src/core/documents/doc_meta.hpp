#pragma once
// DocMeta: the metadata of a document (its front matter) and, inside a folder
// file, of a folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/plain_value.hpp"

namespace vorin {

struct DocMeta {
  std::optional<std::string> id;
  std::optional<std::string> title;
  std::optional<std::string> label;
  std::optional<std::string> status;
  std::optional<std::string> synopsis;
  std::vector<std::string> keywords;
  std::optional<std::uint32_t> target;
  PlainMap meta;  // custom fields
  std::optional<std::string> trashed_from;
  PlainMap kept;  // every other top-level key

  bool operator==(const DocMeta&) const = default;
};

// The declared keys in their canonical order.
inline constexpr std::string_view kDocMetaKeys[] = {
    "id", "title", "label", "status", "synopsis", "keywords", "target", "meta", "trashed_from"};

bool is_doc_meta_key(std::string_view key);

}  // namespace vorin
