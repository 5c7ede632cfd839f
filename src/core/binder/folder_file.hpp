#pragma once
// The folder file "_folder.yaml": a folder's metadata, its other keys, then
// `order`, the ids of its children in binder order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/documents/doc_meta.hpp"
#include "platform/yaml/yaml_error.hpp"

namespace vorin {

struct FolderFile {
  DocMeta meta;
  std::vector<std::string> order;
  bool operator==(const FolderFile&) const = default;
};

Result<FolderFile, YamlError> read_folder_file(std::string_view bytes);
std::string write_folder_file(const FolderFile& folder);

// "order: [a, b]" without a line end.
std::string render_order_line(const std::vector<std::string>& ids);

// Replaces the one-line `order` list of a folder file; none when there is no
// such line, more than one, or its value is not a one-line list.
std::optional<std::string> edit_order_in_place(std::string_view text,
                                               const std::vector<std::string>& ids);

// The text edit_order_in_place makes, with the record read_folder_file gives for
// it where that is known without reading it again: the line is the top-level key
// (the rest of the file was read with a stand-in there) and the new list reads as
// the ids stand.
struct OrderEdit {
  std::string text;
  std::optional<FolderFile> record;
};
std::optional<OrderEdit> edit_order_in_place_with_record(std::string_view text, const std::vector<std::string>& ids);

// The folder's metadata edited in place (same `order` only), checked by reading
// it back; none when it cannot be done.
std::optional<std::string> edit_folder_meta_in_place(std::string_view bytes,
                                                     const FolderFile& old_folder,
                                                     const FolderFile& new_folder);

}  // namespace vorin
