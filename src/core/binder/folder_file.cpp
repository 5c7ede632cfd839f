#include "core/binder/folder_file.hpp"

#include "core/documents/doc_meta_yaml.hpp"
#include "core/documents/front_matter_edit.hpp"
#include "core/project/plain_value_yaml.hpp"
#include "core/yaml_edit/yaml_lines.hpp"
#include "base/utf8.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {

Result<FolderFile, YamlError> read_folder_file(std::string_view bytes) {
  auto node = read_yaml(bytes);
  if (!node.ok()) return std::move(node).error();
  const YamlNode& root = node.value();
  FolderFile folder;
  if (root.is_scalar() && resolve_scalar(root).type == YamlScalarType::Null) return folder;
  if (!root.is_mapping())
    return yaml_record_error("invalid type: expected struct FolderFile", root);
  std::vector<const YamlEntry*> rest;
  bool have_order = false;
  for (const auto& e : root.entries) {
    if (!(e.key.is_scalar() && e.key.text == "order")) {
      rest.push_back(&e);
      continue;
    }
    if (have_order) return yaml_record_error("duplicate field `order`", e.key);
    have_order = true;
    const YamlNode& v = e.value;
    if (v.is_scalar() && resolve_scalar(v).type == YamlScalarType::Null) continue;
    if (!v.is_sequence()) return yaml_record_error("order: invalid type, expected a sequence", v);
    for (const auto& item : v.items) {
      if (!item.is_scalar() || resolve_scalar(item).type == YamlScalarType::Null)
        return yaml_record_error("order: invalid type, expected a string", item);
      folder.order.push_back(item.text);
    }
  }
  auto meta = read_doc_meta_entries(rest);
  if (!meta.ok()) return std::move(meta).error();
  folder.meta = std::move(meta).value();
  return folder;
}

std::string render_order_line(const std::vector<std::string>& ids) {
  return yaml_flow_entry("order", PlainValue(ids));
}

std::string write_folder_file(const FolderFile& folder) {
  std::string out = write_doc_meta_yaml(folder.meta);
  out += render_order_line(folder.order);
  out += '\n';
  return out;
}

std::optional<std::string> edit_order_in_place(std::string_view text,
                                               const std::vector<std::string>& ids) {
  YamlLines lines = cut_yaml_lines(text);
  bool replaced = false;
  for (auto& line : lines) {
    std::string_view t = line_text(line);
    if (!t.starts_with("order:")) continue;
    std::string_view value = trim_white(t.substr(6));
    if (replaced || !value.starts_with('[') || !value.ends_with(']')) return std::nullopt;
    line = render_order_line(ids) + std::string(line_end_of(line));
    replaced = true;
  }
  if (!replaced) return std::nullopt;
  return join_yaml_lines(lines);
}

std::optional<std::string> edit_folder_meta_in_place(std::string_view bytes,
                                                     const FolderFile& old_folder,
                                                     const FolderFile& new_folder) {
  if (old_folder.order != new_folder.order) return std::nullopt;
  if (!is_valid_utf8(bytes)) return std::nullopt;
  std::string_view eol = bytes.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  auto text = edit_front_matter_in_place_std(bytes, eol, old_folder.meta, new_folder.meta);
  if (!text) return std::nullopt;
  auto back = read_folder_file(*text);
  if (!back.ok() || back.value() != new_folder) return std::nullopt;
  return text;
}

}  // namespace vorin
