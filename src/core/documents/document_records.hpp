/*
 * Plain value records, each beside the json_form that maps its members to JSON keys, with
 * WriteResult as a tagged choice of three. The defaulted comparisons take in a new member by
 * themselves, but json_form does not: a member left out there is compared and never sent. Key
 * names are string literals, so renaming a member leaves the JSON unchanged, while changing a
 * literal changes what the front end sees.
 */
#pragma once
// The document and asset records the front end receives and sends: DocMeta
// (its JSON form), DocRead, MetaPatch, WriteResult with SyncSaveStamp,
// AssetInfo and AssetAdded.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/documents/body_counts.hpp"
#include "core/documents/doc_meta.hpp"
#include "base/json_form.hpp"

namespace vorin {

// Nine keys, all written (kept keys are not).
constexpr auto json_form(JsonFormOf<DocMeta>) {
  return json_record("DocMeta", json_field("id", &DocMeta::id), json_field("title", &DocMeta::title),
                     json_field("label", &DocMeta::label), json_field("status", &DocMeta::status),
                     json_field("synopsis", &DocMeta::synopsis), json_field("keywords", &DocMeta::keywords),
                     json_field("target", &DocMeta::target), json_field("meta", &DocMeta::meta),
                     json_field("trashed_from", &DocMeta::trashed_from));
}

struct DocRead {
  DocMeta meta;
  std::string body;
  std::string hash;
  bool operator==(const DocRead&) const = default;
};

constexpr auto json_form(JsonFormOf<DocRead>) {
  return json_record("DocRead", json_field("meta", &DocRead::meta), json_field("body", &DocRead::body),
                     json_field("hash", &DocRead::hash));
}

// Three-state keys: absent, null, or a value; `keywords` and `meta`: absent
// (or null) or a value.
struct MetaPatch {
  // In the nested optionals the outer level says whether the key was given and the inner one
  // whether it was null: no outer value is absent, an outer value holding none is null. Testing
  // the outer level alone would mix up null with a value. The patch has no id, title or
  // trashed_from, so it cannot carry a change to them.
  std::optional<std::optional<std::string>> label;
  std::optional<std::optional<std::string>> status;
  std::optional<std::optional<std::string>> synopsis;
  // One level is enough here, because null counts as absent. An empty list is still a value and
  // differs from an absent one.
  std::optional<std::vector<std::string>> keywords;
  std::optional<std::optional<std::uint32_t>> target;
  std::optional<PlainMap> meta;
  // DocMeta has no such member; front_matter_edit.cpp treats `compile` as one of the kept keys.
  std::optional<std::optional<bool>> compile;
  bool operator==(const MetaPatch&) const = default;
};

constexpr auto json_form(JsonFormOf<MetaPatch>) {
  // The two single-level optionals, keywords and meta, are marked to drop out when absent; the
  // three-state keys are not.
  return json_record("MetaPatch", json_field("label", &MetaPatch::label), json_field("status", &MetaPatch::status),
                     json_field("synopsis", &MetaPatch::synopsis),
                     json_field("keywords", &MetaPatch::keywords).omit_when_absent(),
                     json_field("target", &MetaPatch::target),
                     json_field("meta", &MetaPatch::meta).omit_when_absent(),
                     json_field("compile", &MetaPatch::compile));
}

// Two stamps are equal when both members match, so generation 5 of one instance differs from
// generation 5 of another.
struct SyncSaveStamp {
  std::string instance;
  std::uint64_t generation = 0;
  bool operator==(const SyncSaveStamp&) const = default;
};

constexpr auto json_form(JsonFormOf<SyncSaveStamp>) {
  return json_record("SyncSaveStamp", json_field("instance", &SyncSaveStamp::instance),
                     json_field("generation", &SyncSaveStamp::generation));
}

// Carries no data and has no json_form of its own: the "busy" tag in WriteResult is the whole
// message.
struct WriteBusy {
  bool operator==(const WriteBusy&) const = default;
};

struct WriteWritten {
  std::string hash;
  Counts counts;
  // Without a stamp the key is left out of the JSON, so a reader must not expect it after a
  // successful write.
  std::optional<SyncSaveStamp> sync_save;
  bool operator==(const WriteWritten&) const = default;
};

constexpr auto json_form(JsonFormOf<WriteWritten>) {
  return json_record("WriteResult::Written", json_field("hash", &WriteWritten::hash),
                     json_field("counts", &WriteWritten::counts),
                     json_field("sync_save", &WriteWritten::sync_save).omit_when_absent());
}

// Holds two strings and no counts or stamp, so code that handles a WriteResult must pick the
// alternative before it asks for those.
struct WriteConflict {
  std::string theirs_hash;
  std::string saved_to;
  bool operator==(const WriteConflict&) const = default;
};

constexpr auto json_form(JsonFormOf<WriteConflict>) {
  return json_record("WriteResult::Conflict", json_field("theirs_hash", &WriteConflict::theirs_hash),
                     json_field("saved_to", &WriteConflict::saved_to));
}

using WriteResult = std::variant<WriteBusy, WriteWritten, WriteConflict>;

// The tags stand in the order of the variant's alternatives. Reordering WriteResult without
// reordering them would label one outcome as another.
constexpr auto json_form(JsonFormOf<WriteResult>) {
  return json_tagged<WriteResult>("WriteResult", "busy", "written", "conflict");
}

// Sizes and counts are 32-bit, so a producer has to check that a length fits: 4294967295 is the
// largest that does. The zero defaults keep a record that is filled in part from holding undefined
// numbers.
struct AssetInfo {
  std::string path;
  std::uint32_t bytes = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string format;
  std::uint32_t refs = 0;
  bool operator==(const AssetInfo&) const = default;
};

constexpr auto json_form(JsonFormOf<AssetInfo>) {
  return json_record("AssetInfo", json_field("path", &AssetInfo::path), json_field("bytes", &AssetInfo::bytes),
                     json_field("width", &AssetInfo::width), json_field("height", &AssetInfo::height),
                     json_field("format", &AssetInfo::format), json_field("refs", &AssetInfo::refs));
}

struct AssetAdded {
  AssetInfo asset;
  // The three flags are independent and start false, so code that builds the record sets just
  // those that apply.
  bool deduped = false;
  bool converted = false;
  bool large = false;
  bool operator==(const AssetAdded&) const = default;
};

constexpr auto json_form(JsonFormOf<AssetAdded>) {
  return json_record("AssetAdded", json_field("asset", &AssetAdded::asset), json_field("deduped", &AssetAdded::deduped),
                     json_field("converted", &AssetAdded::converted), json_field("large", &AssetAdded::large));
}

}  // namespace vorin
