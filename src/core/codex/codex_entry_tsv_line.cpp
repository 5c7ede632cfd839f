/*
 * Joins an entry's fields by appending them in order; without aliases the tab after the title
 * still stands, so the last column is empty rather than missing.
 */
#include "core/codex/codex_entry_tsv_line.hpp"

namespace vorin {

std::string codex_entry_tsv_line(std::string_view id, std::string_view kind_label, std::string_view title,
                                 std::span<const std::string> alias_texts) {
  std::string line;
  line.append(id).append("\t").append(kind_label).append("\t").append(title).append("\t");
  for (std::size_t i = 0; i < alias_texts.size(); ++i) {
    if (i > 0) line += "; ";
    line += alias_texts[i];
  }
  line += '\n';
  return line;
}

}  // namespace vorin
