#pragma once
// The documents of a saved collection, as the collection scope of a search
// takes them. A collection's own query searches, so the collections define this
// (core/collections/search_collection_scope.cpp) and the search never names them.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

Result<std::vector<std::string>> search_collection_docs(ProjectState& state, std::string_view id);

}  // namespace vorin
