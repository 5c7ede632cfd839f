#pragma once
// Editing single keys of a codex entry's front matter in the file's own text,
// so that comments, unknown keys, quoting and line ends stay as the writer left them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

struct EntryKeyEdit {
  std::string key;
  std::optional<std::string> line;  // the new "key: value" text; none removes the key
};

// The whole document with the edits applied one after the other, new keys
// placed by the codex key order; none when an edit cannot be made in place
// (no front matter, a key over several lines or standing twice) or when the
// edited front matter does not read back as the old one with exactly these
// changes. The caller then writes the front matter whole.
std::optional<std::string> edit_entry_keys_in_place(std::string_view text, const std::vector<EntryKeyEdit>& edits);

}  // namespace vorin
