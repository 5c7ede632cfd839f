/*
 * Holds the data an import hands back: counts, issues and where the report was saved, with the
 * JSON forms that name the fields for the front end. The Markdown report is rendered from the same
 * ImportReport, and ImportResult joins it to the snapshot of the project.
 */
#pragma once
// ImportReport: what an import made, as answered to the front end and
// rendered into ".vorin/import-report.md"; ImportResult: the answer of the
// import command.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/json_form.hpp"
#include "core/import/import_issue.hpp"
#include "core/project/project_snapshot.hpp"

namespace vorin {

enum class ImportKind { scrivener, markdown };

// The names are matched to the enumerators by position, so both lists must keep one order.
constexpr auto json_form(JsonFormOf<ImportKind>) { return json_enum<ImportKind>("scrivener", "markdown"); }

inline constexpr std::string_view kImportReportPath = ".vorin/import-report.md";

struct ImportReport {
  ImportKind kind = ImportKind::markdown;
  std::string source;
  std::string title;
  // The Markdown report counts these as scenes.
  std::uint32_t docs = 0;
  std::uint32_t folders = 0;
  std::uint32_t images = 0;
  std::uint32_t trashed = 0;
  std::uint32_t research_files = 0;
  ImportIssues issues;
  // A path relative to the project folder, filled in from the start.
  std::string saved_to{kImportReportPath};
  bool operator==(const ImportReport&) const = default;
};

// A new field of the struct reaches the JSON only when it is added here too.
constexpr auto json_form(JsonFormOf<ImportReport>) {
  return json_record("ImportReport", json_field("kind", &ImportReport::kind),
                     json_field("source", &ImportReport::source), json_field("title", &ImportReport::title),
                     json_field("docs", &ImportReport::docs), json_field("folders", &ImportReport::folders),
                     json_field("images", &ImportReport::images), json_field("trashed", &ImportReport::trashed),
                     json_field("research_files", &ImportReport::research_files),
                     json_field("issues", &ImportReport::issues), json_field("saved_to", &ImportReport::saved_to));
}

struct ImportResult {
  ProjectSnapshot snapshot;
  ImportReport report;
};

constexpr auto json_form(JsonFormOf<ImportResult>) {
  return json_record("ImportResult", json_field("snapshot", &ImportResult::snapshot),
                     json_field("report", &ImportResult::report));
}

}  // namespace vorin
