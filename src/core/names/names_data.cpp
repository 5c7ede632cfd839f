/*
 * Gives access to the carried names text and its parsed form, and maps a kind of name part to its
 * list. Other texts go through a reader that returns its error and doesn't stop the process.
 */
#include "core/names/names_data.hpp"

#include "core/names/carried_json.hpp"

namespace vorin {

extern const std::string_view kNamesDataText;

std::string_view names_data_text() { return kNamesDataText; }

Result<NamesData, JsonReadError> read_names_data(std::string_view text) { return read_json_text<NamesData>(text); }

const NamesData& names_data() {
  // Concurrent first callers wait here until one of them has finished parsing.
  static const NamesData data = read_carried_json<NamesData>(kNamesDataText, "names.v1.json");
  return data;
}

const std::vector<Name>& names_list_for(const Culture& culture, NamePartKind kind) {
  switch (kind) {
    case NamePartKind::Family: return culture.family;
    case NamePartKind::Single: return culture.single;
    case NamePartKind::Given:
    case NamePartKind::Patronym: break;
  }
  return culture.given;
}

}  // namespace vorin
