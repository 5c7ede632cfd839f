#pragma once
// The import report as Markdown, in English or Indonesian ("id"; any other
// language code gives English).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/import/import_report.hpp"

namespace vorin {

std::string import_report_markdown(const ImportReport& report, std::string_view lang);

// The section title of an issue kind.
std::string_view import_report_text(std::string_view lang, ImportIssueKind kind);

// The label of a Scrivener feature key ("snapshots", ...); none for another key.
std::optional<std::string_view> pick_by_lang(std::string_view lang, std::string_view key);

// "3 scenes": the Indonesian word with "id", else the singular for exactly 1
// and the plural otherwise.
std::string report_count_line(std::string_view lang, std::uint32_t count, std::string_view singular,
                              std::string_view plural, std::string_view indonesian);

}  // namespace vorin
