#pragma once
// Searching the documents of the open project: the documents of a query's
// scope, the texts of their fields, and the hits in document, field and text
// order up to a limit. Runs under the project lock; changes nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/project/project_state.hpp"
#include "core/search/search_records.hpp"

namespace vorin {

// The hit limit of a search and of a replace preview.
inline constexpr std::size_t kSearchHitLimit = 1000;

// The ids of the manuscript documents the scope names, in binder order.
// `not_found` for a listed id that names no node.
Result<std::vector<std::string>> search_scope_docs(ProjectState& state, const SearchQuery& query);

// The text of one field of a document; none for an unknown id or a folder,
// and for a synopsis that is not set. The title field gives the display title.
std::optional<std::string> doc_field_text(const ProjectState& state, std::string_view id, TextScope field);

// The fields a query searches, in field order (the body alone when it lists none).
std::vector<TextScope> query_fields(const SearchQuery& query);

// The hits found in one document, per field in field order.
struct DocFieldHits {
  std::string id;
  std::vector<SearchHit> hits;
};

// The search records of the documents with hits, in the order given; adds
// their hit counts to `total`.
std::vector<SearchDoc> collect_search_docs(const ProjectState& state, std::vector<DocFieldHits> found,
                                           std::uint32_t& total);

// The search with a replacement (each hit's expanded text) or none, and a hit
// limit (none: every hit). `invalid` for a pattern that does not compile or
// that runs into the engine's limits.
Result<SearchResults> search_project(ProjectState& state, const SearchQuery& query,
                                     const std::optional<std::string>& replacement, std::optional<std::size_t> limit);

}  // namespace vorin
