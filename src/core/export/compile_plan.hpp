#pragma once
// Which documents of a compile's scope go into the book, grouped into parts
// and chapters as the binder holds them.

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/binder/binder_records.hpp"
#include "core/export/compile_input.hpp"

namespace vorin {

struct CompilePlan {
  std::vector<PlannedDivision> divisions;
  uint32_t excluded = 0;  // documents of the scope left out
};

// The document's compile flag is off, or it is a VN script (type "vn").
bool compile_doc_excluded(const BinderNode& doc);

// `collection_ids`: the collection's document ids, for a collection scope.
Result<CompilePlan> compile_plan_build(const BinderNode& manuscript, const CompileScope& scope,
                                       const std::vector<std::string>& collection_ids);

std::vector<std::string> compile_plan_doc_ids(const std::vector<PlannedDivision>& plan);

}  // namespace vorin
