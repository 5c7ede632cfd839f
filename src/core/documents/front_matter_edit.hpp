#pragma once
// Editing a front matter in place: only the lines of the keys that changed are
// rewritten, so comments, blank lines, key order, quoting and line ends stay.
// Every operation answers none when the change cannot be made that way; the
// caller then renders the whole front matter.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/doc_meta.hpp"
#include "core/yaml_edit/yaml_lines.hpp"

namespace vorin {

// Where an inserted key goes, for documents and folder files.
inline constexpr std::string_view kStandardKeyOrder[] = {
    "id", "title", "label", "status", "synopsis", "keywords", "target", "meta", "trashed_from"};
// For documents that are codex entries.
inline constexpr std::string_view kCodexKeyOrder[] = {
    "id",   "title",  "kind",  "aliases", "summary",  "tint",     "portrait", "portrait_focus", "link",
    "name", "family", "meta",  "label",   "status",   "synopsis", "keywords", "target",         "trashed_from"};

// "key: value" on one line (collections in flow form, or, with
// `block_collections`, as the whole-file writer writes kept keys); none when
// the value needs several lines.
std::optional<std::string> render_entry_line(std::string_view key, const PlainValue& value,
                                             bool block_collections = false);

struct MetaEntry {
  std::string key;
  std::size_t first = 0;  // line index in the given lines
  std::size_t count = 1;
};
// The entries of a `meta` block's lines at the given indent.
std::vector<MetaEntry> meta_entries(const YamlLines& lines, std::size_t begin, std::size_t end,
                                    std::size_t indent);

std::optional<std::string> edit_front_matter_in_place(std::string_view yaml, std::string_view eol,
                                                      const DocMeta& old_meta, const DocMeta& new_meta,
                                                      std::span<const std::string_view> key_order);
std::optional<std::string> edit_front_matter_in_place_std(std::string_view yaml, std::string_view eol,
                                                          const DocMeta& old_meta, const DocMeta& new_meta);

// The whole document text with its front matter edited in place, checked by
// reading it back; none when it cannot be done or does not read back as `new_meta`.
std::optional<std::string> edit_meta_in_text(std::string_view text, const DocMeta& old_meta,
                                             const DocMeta& new_meta,
                                             std::span<const std::string_view> key_order);
std::optional<std::string> edit_meta_in_text_std(std::string_view text, const DocMeta& old_meta,
                                                 const DocMeta& new_meta);

}  // namespace vorin
