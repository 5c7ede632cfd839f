#pragma once
// The text of "collections.yaml": a lenient reader that keeps every entry it
// cannot understand, the one-line flow form each entry is written in, and the
// edit that changes only the lines of the entry that changed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/collections/collection_records.hpp"
#include "core/values/plain_value.hpp"

namespace vorin {

inline constexpr std::string_view kCollectionsFile = "collections.yaml";

// One readable entry: the collection, the collection as read, and what the
// reader kept of the entry that the record has no place for.
struct StoredCollection {
  Collection current;
  Collection as_read;
  std::vector<PlainValue> raw_scope;    // scope items that name no field
  std::optional<PlainValue> raw_color;  // a `color` that names no ink
  PlainMap other_keys;                  // entry keys the record does not declare
  PlainMap query_other_keys;            // query keys the record does not declare
  bool operator==(const StoredCollection&) const = default;
};

// One item of the file's list: a collection, or a value kept as it was read.
struct CollectionEntry {
  std::optional<StoredCollection> stored;
  PlainValue raw;  // when `stored` is none
  bool operator==(const CollectionEntry&) const = default;
};

StoredCollection stored_collection_new(const Collection& collection);

// A blank search text searches for nothing and is not written: it is held as none.
void drop_blank_search_text(SmartQuery& query);

// The entries of the file's text, logging one line per unreadable entry; or
// the reader's message when the whole text does not read.
Result<std::vector<CollectionEntry>, std::string> collections_read_text(std::string_view text, bool log = true);

// The current collections of the entries, in file order.
std::vector<Collection> collections_of_entries(const std::vector<CollectionEntry>& entries);

// "- { id: ..., name: ... }" and the line ending.
std::string render_collection_line(const CollectionEntry& entry, std::string_view eol);
// Every entry's line, in order.
std::string write_collections_text(const std::vector<CollectionEntry>& entries, std::string_view eol);

enum class CollectionChangeKind { Replaced, Appended, Removed };
struct CollectionChange {
  CollectionChangeKind kind = CollectionChangeKind::Replaced;
  std::size_t index = 0;  // the entry replaced or removed
};

// The current text with only the changed entry's lines edited; none when the
// text cannot be edited line by line. `entries` already holds the change.
std::optional<std::string> edit_collections_in_place(std::string_view text, std::string_view eol,
                                                     const std::vector<CollectionEntry>& entries,
                                                     const CollectionChange& change);

// The text to save: the in-place edit when it reads back as the full text
// does, else the full text (with a log line).
std::string collections_text_to_save(const std::optional<std::string>& current,
                                     const std::vector<CollectionEntry>& entries, const CollectionChange& change);

}  // namespace vorin
