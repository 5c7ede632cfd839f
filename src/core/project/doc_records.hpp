#pragma once
// What the document commands answer: a document's metadata as the front end
// sees it (no kept keys), a document read, and the outcome of a save.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/project/body_counts.hpp"
#include "core/project/plain_value.hpp"
#include "platform/json/json_form.hpp"

namespace vorin {

struct DocMetaView {
  std::string id;
  std::string title;
  std::optional<std::string> label;
  std::optional<std::string> status;
  std::optional<std::string> synopsis;
  std::vector<std::string> keywords;
  std::optional<std::uint32_t> target;
  PlainMap meta;
  std::optional<std::string> trashed_from;
  bool operator==(const DocMetaView&) const = default;
};

constexpr auto json_form(JsonFormOf<DocMetaView>) {
  return json_record("DocMeta", json_field("id", &DocMetaView::id), json_field("title", &DocMetaView::title),
                     json_field("label", &DocMetaView::label), json_field("status", &DocMetaView::status),
                     json_field("synopsis", &DocMetaView::synopsis),
                     json_field("keywords", &DocMetaView::keywords), json_field("target", &DocMetaView::target),
                     json_field("meta", &DocMetaView::meta),
                     json_field("trashed_from", &DocMetaView::trashed_from));
}

struct DocRead {
  DocMetaView meta;
  std::string body;
  std::string hash;
  bool operator==(const DocRead&) const = default;
};

constexpr auto json_form(JsonFormOf<DocRead>) {
  return json_record("DocRead", json_field("meta", &DocRead::meta), json_field("body", &DocRead::body),
                     json_field("hash", &DocRead::hash));
}

// The stamp a save reports for a project in a synced folder.
struct SyncSaveStamp {
  std::string instance;
  std::uint64_t generation = 0;
  bool operator==(const SyncSaveStamp&) const = default;
};

constexpr auto json_form(JsonFormOf<SyncSaveStamp>) {
  return json_record("SyncSaveStamp", json_field("instance", &SyncSaveStamp::instance),
                     json_field("generation", &SyncSaveStamp::generation));
}

// The file is held by another program; nothing was written.
struct WriteBusy {
  bool operator==(const WriteBusy&) const = default;
};

struct WriteWritten {
  std::string hash;
  Counts counts;
  std::optional<SyncSaveStamp> sync_save;
  bool operator==(const WriteWritten&) const = default;
};

constexpr auto json_form(JsonFormOf<WriteWritten>) {
  return json_record("WriteResult::Written", json_field("hash", &WriteWritten::hash),
                     json_field("counts", &WriteWritten::counts),
                     json_field("sync_save", &WriteWritten::sync_save).omit_when_absent());
}

// The file changed on disk since the editor read it; the body was not written.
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

constexpr auto json_form(JsonFormOf<WriteResult>) {
  return json_tagged<WriteResult>("WriteResult", "busy", "written", "conflict");
}

}  // namespace vorin
