#include "core/search/search_collection_scope.hpp"

namespace vorin {

// Collections are evaluated by the collections feature; until it answers here,
// no collection is known.
Result<std::vector<std::string>> search_collection_docs(ProjectState&, std::string_view id) {
  return AppError::not_found("collection " + std::string(id));
}

}  // namespace vorin
