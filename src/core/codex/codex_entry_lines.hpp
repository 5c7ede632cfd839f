#pragma once
// One key of a codex entry's front matter: the value kept for it, and the
// YAML line it is written as.

#include <string>
#include <string_view>

#include "core/documents/doc_meta.hpp"

namespace vorin {

// The value the front matter keeps for the key (one of the keys no record
// field holds), or null.
const PlainValue* kept_key_value(const DocMeta& meta, std::string_view key);

// "key: value" as the entry writers emit it, without the line's end.
std::string entry_key_line(std::string_view key, const PlainValue& value);

}  // namespace vorin
