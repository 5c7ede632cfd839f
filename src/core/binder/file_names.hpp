#pragma once
// File names of binder nodes and project files: stems made from titles,
// short slugs, free names in a folder, and the split of a node's file name.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorin {

// The longest stem, in bytes, that names are made from: a file name's 255
// bytes less the longest suffix the project gives a stem (89 bytes): an "_"
// after a reserved device name and one after a name the walks skip (2), "-N"
// for a clash (up to 6 digits, 7), a conflict copy's "." id slug (32) "."
// seconds (19) ".theirs" (60) with its own "-N" (7), ".md" (3) and the
// ".vorin-tmp" of an atomic write (10); with room left for a ".json" sidecar.
inline constexpr std::size_t kMaxStemBytes = 160;

// The stem cut to at most 80 characters and kMaxStemBytes bytes, at the end
// of a grapheme cluster where one ends within that, else of a character.
std::string_view capped_stem(std::string_view stem);

// A file-name stem for a title (never empty, at most 80 characters and
// kMaxStemBytes bytes plus an inserted "_"): NFC, the characters
// < > : " / \ | ? *, control characters and format characters (Cf) dropped
// (but for the joiners and tags inside an emoji), white space runs made one space, leading dots, "~" and spaces and
// trailing dots and spaces removed, "untitled" when nothing is left, "_" after a reserved
// device name ("Aux" gives "Aux_").
std::string file_stem_from_title(std::string_view title);

// As file_stem_from_title, but "file" where that gives "untitled" for a
// title that is not itself "untitled" (in any ASCII case, blanks trimmed).
std::string file_stem_or_file(std::string_view title);

// The title's ASCII letters, digits, "-" and "_", at most 32; "x" when none.
std::string title_slug(std::string_view title);

// A file name as free_file_name compares names: NFC, full lower case.
std::string folded_file_name(std::string_view name);

// The first of stem + extension, stem-2 + extension, stem-3 + extension, ...
// that no name in the folder takes, comparing NFC and full lower case, and
// that the project's walks take (walk_filter.hpp: a folder when `extension`
// is empty) when they take names of that extension (".md", or none). A stem whose name the walks would skip as hidden, as a
// sync-conflict copy, as a folder file or as a temporary file is changed
// first: its leading ".", "~" and spaces dropped, ".sync-conflict-" made
// "-sync-conflict-", " (" made "(", then "_" appended, as far as needed.
// `extension` carries its leading dot, or is empty.
std::string free_file_name(std::string_view stem, std::string_view extension,
                           const std::vector<std::string>& names_in_folder);

// True when the extension of the path's last component is one of the
// document, spreadsheet, book, picture, sound and video kinds the research
// area opens (doc, docx, odt, ... mkv, avi; ASCII case ignored).
bool has_listed_extension(std::string_view path);

// The name without a final ".md".
std::string_view strip_md_suffix(std::string_view name);

// The parent, "/" and the name; the name alone when the parent is empty.
std::string join_rel_path(std::string_view parent, std::string_view name);

// The text before the last "/" and after it; ("", path) without a "/".
std::pair<std::string_view, std::string_view> split_parent(std::string_view path);

// (stem, extension) of a binder node's file name, from its stored relative
// path: a document's extension is ".md" and its stem the name without a
// final ".md"; a folder's stem is the whole name and its extension empty.
std::pair<std::string, std::string> split_node_file_name(std::string_view rel_path, bool is_folder);

}  // namespace vorin
