#pragma once
// Making several codex entries in one command: each entry's text prepared
// from its template, read back (on several threads where the quick reader
// cannot), written in order and put into the store; the folders written into
// settled once, and the tree brought up to date once.

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/codex/codex_entry_records.hpp"
#include "core/names/generated_name.hpp"

namespace vorin {

struct ProjectState;

struct NewCodexEntry {
  CodexKindRef kind;
  std::string title;
  std::vector<Alias> aliases;
  std::optional<std::string> template_ref;  // none: the kind's own template; "": no template
  std::optional<GeneratedName> name;
  std::vector<FamilyLink> family;
  std::optional<std::string> id;  // none: a new id
};

// Under the caller's lock: writes the new entries' files one after the other,
// puts each into the store, flushes the folders written into once after the
// last and brings the tree up to date once (also when an entry failed midway,
// for those made before it); gives the new ids.
Result<std::vector<std::string>> create_codex_entries(ProjectState& state, const std::vector<NewCodexEntry>& requests);

}  // namespace vorin
