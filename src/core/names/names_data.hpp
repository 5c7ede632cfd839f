#pragma once
// The names data the program carries (names.v1.json, made from
// resources/names at build time), parsed once on first use and shared
// read-only afterwards.

#include <string_view>

#include "base/result.hpp"
#include "core/names/names_records.hpp"
#include "platform/json/json_read_error.hpp"

namespace vorin {

// The carried text.
std::string_view names_data_text();

// Reads a names data text; each list keeps the order of the text.
Result<NamesData, JsonReadError> read_names_data(std::string_view text);

// The carried data. A text that does not parse is a fault of the build: the
// process stops with "names.v1.json parses" and the reader's message.
const NamesData& names_data();

// The list a part of this kind is drawn from: patronyms are made from given names.
const std::vector<Name>& names_list_for(const Culture& culture, NamePartKind kind);

}  // namespace vorin
