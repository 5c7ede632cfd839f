#pragma once
// Reading the codex keys of an entry's front matter into a CodexEntry.
// Reading never fails: every unusable value is dropped, some with a warning
// that the caller logs or discards.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/codex/codex_entry.hpp"
#include "core/documents/doc_meta.hpp"

namespace vorin {

// The entry of the document `id` at `path` (project-relative) whose folder
// says `kind`; `title` is the document's display title. Warnings are appended
// to `warnings`, each beginning with the path and ": ".
CodexEntry read_codex_front_matter(std::string_view id, std::string_view path, const CodexKindRef& kind,
                                   std::string_view title, const DocMeta& front_matter,
                                   std::vector<std::string>& warnings);

// The pieces, each taking the stored value (nullptr when the key is absent).
// The alias reader's warnings carry no path.
std::vector<Alias> read_alias_list(const PlainValue* value, std::vector<std::string>& warnings);
std::vector<FamilyLink> read_family_links(std::string_view path, const PlainValue* value,
                                          std::vector<std::string>& warnings);
std::optional<std::string> read_portrait_ref(const PlainValue* value);
// A list of exactly two finite numbers, each clamped to 0..1 and rounded to hundredths.
std::optional<std::pair<float, float>> read_portrait_focus(const PlainValue* value);
std::optional<EntryName> read_entry_name(const PlainValue* value);
std::optional<Ink> read_tint(const PlainValue* value);

// The words of a text (split at Unicode white space) joined with single spaces.
std::string join_words(std::string_view text);

}  // namespace vorin
