#pragma once
// One codex entry as a line of the assistant's prompts.

#include <span>
#include <string>
#include <string_view>

namespace vorin {

// The id, the kind label, the title and the alias texts joined with "; ",
// separated by tabs and ended by a line break.
std::string codex_entry_tsv_line(std::string_view id, std::string_view kind_label, std::string_view title,
                                 std::span<const std::string> alias_texts);

}  // namespace vorin
