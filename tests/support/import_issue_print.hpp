/*
 * Lets GoogleTest print import issues through PrintTo, which it finds by argument-dependent
 * lookup, so the overloads must stay in the namespace of the issue types. Kinds are printed as
 * numbers.
 */
#pragma once
// Readable test failures for import issues.

#include <ostream>

#include "core/import/import_issue.hpp"
#include "core/import/rtf_reader.hpp"

namespace vorin {

inline void PrintTo(const ImportIssue& issue, std::ostream* out) {
  *out << "{" << static_cast<int>(issue.kind) << ", \"" << issue.item << "\", "
       << (issue.detail ? "\"" + *issue.detail + "\"" : std::string("none")) << "}";
}

inline void PrintTo(const RtfIssue& issue, std::ostream* out) {
  *out << "{" << static_cast<int>(issue.kind) << ", \"" << issue.message << "\"}";
}

}  // namespace vorin
