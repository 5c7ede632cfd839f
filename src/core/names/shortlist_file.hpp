#pragma once
// The text of the names shortlist file (.vorin/names-shortlist.yaml): one
// generated name per list item, written as "- " and a one-line flow mapping.
// The file stays editable by hand, so edits work on its plain-list view: the
// raw bytes cut into a header and items, every untouched line kept byte for
// byte; text is decoded (lossily) only to read an item.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/names/generated_name.hpp"

namespace vorin {

inline constexpr std::string_view kShortlistPath = ".vorin/names-shortlist.yaml";

// "- { display: Satō Kōji, culture: ja, ... }" and a line feed; a part
// without a native form leaves the key out.
std::string shortlist_item_line(const GeneratedName& name);

struct ShortlistItem {
  std::string text;                    // its lines with their line endings, as in the file
  std::optional<std::string> display;  // none when the item does not read as a name
};

struct ShortlistView {
  std::string header;  // blank and comment lines before the first item
  std::vector<ShortlistItem> items;
};

// The plain-list view of the file's bytes, or none when a line is neither a
// header line, an item start ("-" or "- ...") nor an item's continuation
// (empty, or starting with a space, a tab or "#").
std::optional<ShortlistView> shortlist_view(std::string_view bytes);

// The names of the file in file order, each display once. Text that is not a
// YAML list is read line by line; items that are not names are skipped. Both
// are logged, never errors.
std::vector<GeneratedName> read_shortlist(std::string_view bytes);

// Appends a piece so that it starts on a line of its own.
void append_on_new_line(std::string& text, std::string_view piece);

// The names without a display that repeats an earlier one.
std::vector<GeneratedName> without_repeated_displays(std::vector<GeneratedName> names);

}  // namespace vorin
