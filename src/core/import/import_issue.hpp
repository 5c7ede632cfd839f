#pragma once
// ImportIssue: one thing an import reader wants the writer to look at. The
// order of the kinds is the order of the import report's sections.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_form.hpp"

namespace vorin {

enum class ImportIssueKind {
  skipped,
  unreadable,
  malformed,
  encoding,
  image_missing,
  image_unsupported,
  too_large,
  text_with_children,
  wiki_links,
  unsupported,
};

inline constexpr ImportIssueKind kImportIssueKinds[] = {
    ImportIssueKind::skipped,       ImportIssueKind::unreadable,         ImportIssueKind::malformed,
    ImportIssueKind::encoding,      ImportIssueKind::image_missing,      ImportIssueKind::image_unsupported,
    ImportIssueKind::too_large,     ImportIssueKind::text_with_children, ImportIssueKind::wiki_links,
    ImportIssueKind::unsupported,
};

constexpr auto json_form(JsonFormOf<ImportIssueKind>) {
  return json_enum<ImportIssueKind>("skipped", "unreadable", "malformed", "encoding", "image_missing",
                                    "image_unsupported", "too_large", "text_with_children", "wiki_links",
                                    "unsupported");
}

struct ImportIssue {
  ImportIssueKind kind = ImportIssueKind::skipped;
  std::string item;
  std::optional<std::string> detail;
  bool operator==(const ImportIssue&) const = default;
};

constexpr auto json_form(JsonFormOf<ImportIssue>) {
  return json_record("ImportIssue", json_field("kind", &ImportIssue::kind), json_field("item", &ImportIssue::item),
                     json_field("detail", &ImportIssue::detail));
}

using ImportIssues = std::vector<ImportIssue>;

// Appends {kind, item, detail} at the end of the list.
void push_import_issue(ImportIssues& issues, ImportIssueKind kind, std::string_view item,
                       std::optional<std::string> detail = std::nullopt);

}  // namespace vorin
