#include "core/search/search_collection_scope.hpp"

#include "core/collections/collection_operations.hpp"

namespace vorin {

// The documents of a collection, in the order the collection gives them.
Result<std::vector<std::string>> search_collection_docs(ProjectState& state, std::string_view id) {
  return collection_eval_by_id(state, id);
}

}  // namespace vorin
