/*
 * Adds one issue at the end of a reader's list, so issues keep the order they were found in.
 */
#include "core/import/import_issue.hpp"

namespace vorin {

void push_import_issue(ImportIssues& issues, ImportIssueKind kind, std::string_view item,
                       std::optional<std::string> detail) {
  issues.push_back(ImportIssue{kind, std::string(item), std::move(detail)});
}

}  // namespace vorin
