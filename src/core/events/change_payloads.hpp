#pragma once
// Payloads of project events that only this layer defines: a file changed
// outside the program, and the codex entries whose mentions changed.

#include <string>
#include <variant>
#include <vector>

#include "platform/json/json_form.hpp"

namespace vorin {

struct DocModified {
  std::string id;
  std::string hash;  // the new content hash of the body
};
struct DocRemoved {
  std::string id;
};
struct TreeChanged {};

constexpr auto json_form(JsonFormOf<DocModified>) {
  return json_record("ExternalChange::DocModified", json_field("id", &DocModified::id),
                     json_field("hash", &DocModified::hash));
}
constexpr auto json_form(JsonFormOf<DocRemoved>) {
  return json_record("ExternalChange::DocRemoved", json_field("id", &DocRemoved::id));
}
constexpr auto json_form(JsonFormOf<TreeChanged>) { return json_record<TreeChanged>("ExternalChange::TreeChanged"); }

// "vorin://external-change", tagged on "kind".
using ExternalChange = std::variant<DocModified, DocRemoved, TreeChanged>;

constexpr auto json_form(JsonFormOf<ExternalChange>) {
  return json_tagged<ExternalChange>("ExternalChange", "doc_modified", "doc_removed", "tree_changed");
}

// "vorin://mentions-updated": entry ids, ascending, each once.
struct MentionsUpdated {
  std::vector<std::string> entries;
};

constexpr auto json_form(JsonFormOf<MentionsUpdated>) {
  return json_record("MentionsUpdated", json_field("entries", &MentionsUpdated::entries));
}

}  // namespace vorin
