/*
 * Runs a query over the project: the matcher is built first, then the scope is turned into
 * document ids, then each document's fields are scanned until the hit limit is passed. Hits gather
 * per document and are given titles and paths in one step at the end. Binder order comes from the
 * manuscript id list, which the scope filters only thin out and never reorder.
 */
#include "core/search/search_project.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/binder/node_store.hpp"
#include "core/search/search_collection_scope.hpp"
#include "core/search/search_matcher.hpp"
#include "core/search/search_text_field.hpp"
#include "platform/unicode/normalization.hpp"

namespace vorin {
namespace {

// Checks presence alone and stops at the first missing id; a node in the trash passes here.
Status require_nodes(const ProjectState& state, const std::vector<std::string>& ids) {
  for (const std::string& id : ids) {
    if (!state.store.nodes.contains(id)) return AppError::not_found(id);
  }
  return {};
}

// A root counts as below itself, so a document id listed among the folders selects that document.
bool is_below_any(const NodeStore& store, const std::string& id, const std::vector<std::string>& roots) {
  return std::any_of(roots.begin(), roots.end(),
                     [&](const std::string& root) { return root == id || store_is_within(store, id, root); });
}

// `all` gives the order and `listed` only the membership: [a, b, c] with [c, a, c] listed gives
// [a, c]. Listed ids that `all` lacks have no effect.
std::vector<std::string> keep_listed(std::vector<std::string> all, const std::vector<std::string>& listed) {
  const std::unordered_set<std::string> wanted(listed.begin(), listed.end());
  std::erase_if(all, [&](const std::string& id) { return !wanted.contains(id); });
  return all;
}

}  // namespace

Result<std::vector<std::string>> search_scope_docs(ProjectState& state, const SearchQuery& query) {
  std::vector<std::string> all = store_manuscript_doc_ids(state.store);
  // Trashed documents go before any scope is looked at, so naming one explicitly still does not
  // search it.
  std::erase_if(all, [&](const std::string& id) { return state.store.nodes.at(id).in_trash; });
  if (std::holds_alternative<ScopeManuscript>(query.scope)) return all;
  if (const auto* folders = std::get_if<ScopeFolders>(&query.scope)) {
    TRY(require_nodes(state, folders->ids));
    std::erase_if(all, [&](const std::string& id) { return !is_below_any(state.store, id, folders->ids); });
    return all;
  }
  if (const auto* docs = std::get_if<ScopeDocs>(&query.scope)) {
    TRY(require_nodes(state, docs->ids));
    return keep_listed(std::move(all), docs->ids);
  }
  // The three other alternatives have returned by now, so std::get cannot throw for a scope that
  // holds a value.
  const auto& collection = std::get<ScopeCollection>(query.scope);
  const std::vector<std::string> listed = TRY(search_collection_docs(state, collection.id));
  return keep_listed(std::move(all), listed);
}

std::optional<std::string> doc_field_text(const ProjectState& state, std::string_view id, TextScope field) {
  const auto found = state.store.nodes.find(std::string(id));
  if (found == state.store.nodes.end()) return std::nullopt;
  const StoredNode& node = found->second;
  const DocData* doc = node.doc();
  if (doc == nullptr) return std::nullopt;
  switch (field) {
    case TextScope::Title:
      return node_display_title(node);
    case TextScope::Synopsis:
      return doc->meta.synopsis;
    case TextScope::Body:
      return doc->body;
  }
  return std::nullopt;
}

std::vector<TextScope> query_fields(const SearchQuery& query) {
  std::vector<TextScope> fields;
  // Walking the fixed order instead of the query's list sorts the fields and drops repeats: {Body,
  // Title, Body} gives Title, Body.
  for (const TextScope field : {TextScope::Title, TextScope::Synopsis, TextScope::Body}) {
    if (std::find(query.fields.begin(), query.fields.end(), field) != query.fields.end()) fields.push_back(field);
  }
  if (fields.empty()) fields.push_back(TextScope::Body);
  return fields;
}

std::vector<SearchDoc> collect_search_docs(const ProjectState& state, std::vector<DocFieldHits> found,
                                           std::uint32_t& total) {
  std::vector<SearchDoc> docs;
  docs.reserve(found.size());
  for (DocFieldHits& entry : found) {
    const auto node = state.store.nodes.find(entry.id);
    // A document without a node is left out together with its hits, so `total` agrees with the
    // records returned.
    if (node == state.store.nodes.end()) continue;
    // The count has to be taken before the hits are moved into the record below.
    total += static_cast<std::uint32_t>(entry.hits.size());
    docs.push_back(SearchDoc{entry.id, node_display_title(node->second), to_nfc(node->second.path),
                             std::move(entry.hits)});
  }
  return docs;
}

Result<SearchResults> search_project(ProjectState& state, const SearchQuery& query,
                                     const std::optional<std::string>& replacement, std::optional<std::size_t> limit) {
  SearchResults results;
  const std::optional<SearchMatcher> matcher = TRY(build_search_matcher(query));
  // An empty query text ends with empty results before its scope is resolved, so unknown scope ids
  // go unreported in that case.
  if (!matcher) return results;
  const std::vector<std::string> ids = TRY(search_scope_docs(state, query));
  const std::vector<TextScope> fields = query_fields(query);
  std::vector<DocFieldHits> found;
  std::size_t sum = 0;
  for (const std::string& id : ids) {
    DocFieldHits doc{id, {}};
    for (const TextScope field : fields) {
      const std::optional<std::string> text = doc_field_text(state, id, field);
      if (!text) continue;
      // `sum` never exceeds the limit, because surplus hits are cut before they are added; the
      // subtraction cannot wrap.
      const std::optional<std::size_t> room = limit ? std::optional<std::size_t>(*limit - sum) : std::nullopt;
      // Asks for one hit more than fits, to tell a full result from a cut one. With limit 1000 and
      // 990 hits so far, room is 10 and 11 are requested: 11 back means cut to 10 and truncated,
      // 10 back means the search goes on. With room 0 a single further hit sets the flag.
      std::vector<SearchHit> hits =
          TRY(search_text_field(*matcher, *text, field, replacement, room ? std::optional(*room + 1) : std::nullopt));
      if (room && hits.size() > *room) {
        hits.resize(*room);
        results.truncated = true;
      }
      sum += hits.size();
      std::move(hits.begin(), hits.end(), std::back_inserter(doc.hits));
      if (results.truncated) break;
    }
    if (!doc.hits.empty()) found.push_back(std::move(doc));
    if (results.truncated) break;
  }
  results.docs = collect_search_docs(state, std::move(found), results.total);
  return results;
}

}  // namespace vorin
