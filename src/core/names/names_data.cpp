#include "core/names/names_data.hpp"

#include <cstdlib>

#include "base/log_line.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

extern const std::string_view kNamesDataText;

std::string_view names_data_text() { return kNamesDataText; }

Result<NamesData, JsonReadError> read_names_data(std::string_view text) { return read_json_text<NamesData>(text); }

const NamesData& names_data() {
  static const NamesData data = [] {
    auto read = read_names_data(kNamesDataText);
    if (!read) {
      log_line("names.v1.json parses: " + read.error().text());
      std::abort();
    }
    return std::move(*read);
  }();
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
