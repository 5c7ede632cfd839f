/*
 * Holds the values that pass between the front end and the search, each with memberwise equality.
 * A SearchQuery carries a scope variant; its answer nests SearchHit in SearchDoc in SearchResults,
 * and HitRef points back at single hits for a replace. The json_form overloads, chosen by their
 * tag type, define the JSON field names, so renaming a C++ member leaves the JSON alone while
 * changing a string there alters the format.
 */
#pragma once
// The records of project search and replace: what the writer asks for, the
// hits found, the hits chosen for replacing and what a replace did.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_form.hpp"
#include "core/binder/binder_records.hpp"
#include "core/history/version_record.hpp"
#include "core/search/text_scope.hpp"

namespace vorin {

// Needs no fields, as its tag in SearchScope says everything. Being the first alternative, it is
// also what a default-constructed scope holds.
struct ScopeManuscript {
  bool operator==(const ScopeManuscript&) const = default;
};

// Selects the listed nodes and the documents anywhere below them; an id that names no node fails
// the search.
struct ScopeFolders {
  std::vector<std::string> ids;
  bool operator==(const ScopeFolders&) const = default;
};

constexpr auto json_form(JsonFormOf<ScopeFolders>) {
  return json_record("SearchScope::Folders", json_field("ids", &ScopeFolders::ids));
}

// The id is resolved to a document list when the search runs, through search_collection_docs.
struct ScopeCollection {
  std::string id;
  bool operator==(const ScopeCollection&) const = default;
};

constexpr auto json_form(JsonFormOf<ScopeCollection>) {
  return json_record("SearchScope::Collection", json_field("id", &ScopeCollection::id));
}

// The order and repeats of the ids do not matter; results keep binder order.
struct ScopeDocs {
  std::vector<std::string> ids;
  bool operator==(const ScopeDocs&) const = default;
};

constexpr auto json_form(JsonFormOf<ScopeDocs>) {
  return json_record("SearchScope::Docs", json_field("ids", &ScopeDocs::ids));
}

using SearchScope = std::variant<ScopeManuscript, ScopeFolders, ScopeCollection, ScopeDocs>;

// The tags pair with the variant's alternatives by position, so both lists must change together:
// "folders" is second here because ScopeFolders is second there.
constexpr auto json_form(JsonFormOf<SearchScope>) {
  return json_tagged<SearchScope>("SearchScope", "manuscript", "folders", "collection", "docs");
}

struct SearchQuery {
  std::string text;
  // False makes the text literal: "a.b" then matches only "a.b" and not "axb".
  bool regex = false;
  // True makes the search case-sensitive. The underscore is there because `case` is a C++ keyword;
  // the JSON name is plain "case".
  bool case_ = false;
  bool whole_word = false;
  std::vector<TextScope> fields;  // empty: the body alone
  // Left unset, this is the whole manuscript.
  SearchScope scope;
  bool operator==(const SearchQuery&) const = default;
};

constexpr auto json_form(JsonFormOf<SearchQuery>) {
  return json_record("SearchQuery", json_field("text", &SearchQuery::text), json_field("regex", &SearchQuery::regex),
                     json_field("case", &SearchQuery::case_), json_field("whole_word", &SearchQuery::whole_word),
                     json_field("fields", &SearchQuery::fields), json_field("scope", &SearchQuery::scope));
}

// One hit in one field: UTF-16 offsets for the front end, byte offsets for
// the replace step (not sent).
struct SearchHit {
  TextScope field = TextScope::Body;
  // The range is half-open: a hit on "cat" at the very start of a field has start 0 and end 3.
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  // The 1-based line on which the hit begins, even when the hit runs over several lines.
  std::uint32_t line = 1;
  // Up to 40 characters from the hit's first line, never reaching into the line above.
  std::string before;
  std::string text;
  // Up to 40 characters from the line on which the hit ends, without its line break.
  std::string after;
  // Set only when the search was given a replacement; an empty string therefore means deletion and
  // not absence.
  std::optional<std::string> replacement;
  // Equality compares these too, so two hits with the same JSON can still be unequal.
  std::size_t byte_start = 0;
  std::size_t byte_end = 0;
  bool operator==(const SearchHit&) const = default;
};

constexpr auto json_form(JsonFormOf<SearchHit>) {
  return json_record("SearchHit", json_field("field", &SearchHit::field), json_field("start", &SearchHit::start),
                     json_field("end", &SearchHit::end), json_field("line", &SearchHit::line),
                     json_field("before", &SearchHit::before), json_field("text", &SearchHit::text),
                     json_field("after", &SearchHit::after), json_field("replacement", &SearchHit::replacement));
}

struct SearchDoc {
  std::string id;
  std::string title;
  // The node's path in NFC, which can differ in bytes from the path held in the store.
  std::string path;
  std::vector<SearchHit> hits;
  bool operator==(const SearchDoc&) const = default;
};

constexpr auto json_form(JsonFormOf<SearchDoc>) {
  return json_record("SearchDoc", json_field("id", &SearchDoc::id), json_field("title", &SearchDoc::title),
                     json_field("path", &SearchDoc::path), json_field("hits", &SearchDoc::hits));
}

struct SearchResults {
  std::vector<SearchDoc> docs;
  // Counts hits, not documents: two documents with 3 and 4 hits give 7. After a cut it covers only
  // the hits kept.
  std::uint32_t total = 0;
  // True only when at least one hit beyond the limit was found; exactly as many hits as the limit
  // leaves it false.
  bool truncated = false;
  bool operator==(const SearchResults&) const = default;
};

constexpr auto json_form(JsonFormOf<SearchResults>) {
  return json_record("SearchResults", json_field("docs", &SearchResults::docs),
                     json_field("total", &SearchResults::total), json_field("truncated", &SearchResults::truncated));
}

// A hit of a preview that the writer chose to replace.
struct HitRef {
  std::string doc;
  TextScope field = TextScope::Body;
  // Offsets as the front end knows them from a SearchHit; the byte offsets are not part of that
  // JSON and so cannot come back.
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  bool operator==(const HitRef&) const = default;
};

constexpr auto json_form(JsonFormOf<HitRef>) {
  return json_record("HitRef", json_field("doc", &HitRef::doc), json_field("field", &HitRef::field),
                     json_field("start", &HitRef::start), json_field("end", &HitRef::end));
}

struct ReplaceResult {
  std::uint32_t replaced = 0;
  std::uint32_t skipped = 0;
  // This and `version` can be absent independently, so a reader has to test each.
  std::optional<Version> checkpoint;
  std::optional<Version> version;
  std::vector<DocChange> changed;
  BinderTree tree;
  bool operator==(const ReplaceResult&) const = default;
};

constexpr auto json_form(JsonFormOf<ReplaceResult>) {
  return json_record("ReplaceResult", json_field("replaced", &ReplaceResult::replaced),
                     json_field("skipped", &ReplaceResult::skipped),
                     json_field("checkpoint", &ReplaceResult::checkpoint),
                     json_field("version", &ReplaceResult::version), json_field("changed", &ReplaceResult::changed),
                     json_field("tree", &ReplaceResult::tree));
}

}  // namespace vorin
